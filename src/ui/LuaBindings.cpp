/*
 * Queues the UI binders for Lua states created later, after the toolkit's and the camera's own
 * bindings; the registry's AddOnce makes a repeated call harmless.
 */
#include "ui/LuaBindings.h"

#include "platform/lua/Bind.h"
#include "platform/render/Camera.h"
#include "platform/toolkit/Toolkit.h"

void RegisterUiLua() {
  using namespace ui_lua;
  platform::toolkit::RegisterToolkitLua();
  // The model views and the followers hold cameras.
  platform::render::RegisterCameraLua();
  platform::lua::Registry::AddOnce({BindParaseHtml, BindLumoHtmlLabel, BindLumoLinkText, BindValueTweener,
                                    BindUIScrollLabel, BindRadar, BindRenderModelTools, BindUIFollowTarget,
                                    BindUIFollowWorldObject, BindUIInputField});
}
