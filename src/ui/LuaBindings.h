#pragma once
// What Lua sees of the rich-text and animated UI components: the HTML-subset
// parser (com.engine.ParaseHtml, com.engine.HtmlData), LumoHtmlLabel,
// LumoLinkText, UIScrollLabel and the tweens ROvazo.ValueTweener (with its
// base type ROvazo.BaseTweener, ROvazo.EN_TweenerPlayMode and the callback
// type EventValueChange), and the chart and model view Radar (scale,
// SetRadar) and RenderModelTools (tex, texWidth, texHeight, ca, cache);
// of the layout and input helpers, UIFollowTarget
// (with its callback type OnVisibilityChange), UIFollowWorldObject.StartFollow
// and UIInputField's AddPatterns and ClearPatterns.

namespace platform::lua {
class LuaState;
}

// Adds these bindings to every Lua state created afterwards; calling it
// again adds nothing.
void RegisterUiLua();

namespace ui_lua {
void BindParaseHtml(platform::lua::LuaState& state);
void BindLumoHtmlLabel(platform::lua::LuaState& state);
void BindLumoLinkText(platform::lua::LuaState& state);
void BindValueTweener(platform::lua::LuaState& state);
void BindUIScrollLabel(platform::lua::LuaState& state);
void BindRadar(platform::lua::LuaState& state);
void BindRenderModelTools(platform::lua::LuaState& state);
void BindUIFollowTarget(platform::lua::LuaState& state);
void BindUIFollowWorldObject(platform::lua::LuaState& state);
void BindUIInputField(platform::lua::LuaState& state);
}  // namespace ui_lua
