#pragma once
// What the map scenes add to the client, installed once at start-up by the
// client's services (and by tests): the component classes bundled maps and
// templates hold, the Lua bindings, and the engine assets a map relies on
// (the layer "OcclusionTran" and the shader "Custom/Other/HalfTrans").

namespace platform::lua {
class LuaState;
}

// The project layer the occlusion copies and the controller's ray use.
inline constexpr int kOcclusionTranLayer = 9;

// "TransparentControl" (saved: height, destTransparent, fadeInTime,
// halfVct), "TransparentProp", with the render and physics components a map
// holds. Calling again is harmless.
void RegisterScenesComponents();
// Lua sees com.game.scene.SceneParser (with its SCENE_TYPE and
// ExtraObj_TYPE, and the two callback factories), com.game.scene.GridNodeVo,
// TransparentControl, TransparentProp, AreaMapGridMaker and its
// LineSection, and the engine classes they hand over. Call before the Lua
// state is made; a second call adds nothing.
void RegisterScenesLua();
// Names the occlusion layer and declares the half-transparent shader
// ("_Color", "_MainTex"), then registers the components.
void InstallMapServices();

namespace scenes_lua {
void BindSceneParser(platform::lua::LuaState& state);         // with GridNodeVo
void BindTransparentControl(platform::lua::LuaState& state);  // with TransparentProp
void BindAreaMapGridMaker(platform::lua::LuaState& state);    // with LineSection
}  // namespace scenes_lua
