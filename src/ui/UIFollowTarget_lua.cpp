/*
 * Registers the two follow components with Lua, both on top of platform::Behaviour. UIFollowTarget
 * is set up through its fields, whereas UIFollowWorldObject is started by a call.
 */
#include "platform/lua/Bind.h"
#include "ui/LuaBindings.h"
#include "ui/UIFollowTarget.h"
#include "ui/UIFollowWorldObject.h"

namespace lua = platform::lua;

// Visibility is exposed read-only because Follow alone decides it. OnVisibilityChange hands its
// argument back unchanged: the conversion of the Lua function to the callback type is the whole
// point.
void ui_lua::BindUIFollowTarget(lua::LuaState& s) {
  lua::Class<UIFollowTarget>(s, "UIFollowTarget")
      .Base<platform::Behaviour>()
      .Field("onChange", &UIFollowTarget::onChange)
      .Field("target", &UIFollowTarget::target)
      .Field("gameCamera", &UIFollowTarget::gameCamera)
      .Field("uiCamera", &UIFollowTarget::uiCamera)
      .Field("disableIfInvisible", &UIFollowTarget::disableIfInvisible)
      .Field("destroyWithTarget", &UIFollowTarget::destroyWithTarget)
      .Field("offset", &UIFollowTarget::offset)
      .ReadOnly("isVisible", [](const UIFollowTarget& f) { return f.isVisible(); })
      // The callback type, made from a Lua function.
      .Static("OnVisibilityChange", [](UIFollowTarget::OnVisibilityChange f) { return f; });
}

void ui_lua::BindUIFollowWorldObject(lua::LuaState& s) {
  using platform::GameObject;
  using platform::render::Camera;
  // The lambdas pick the C++ overload by argument count. The form without x and y leaves the
  // offset of an earlier call in place.
  lua::Class<UIFollowWorldObject>(s, "UIFollowWorldObject")
      .Base<platform::Behaviour>()
      .Method("StartFollow", [](UIFollowWorldObject& f, GameObject* target, Camera* world,
                                Camera* ui) { f.StartFollow(target, world, ui); })
      .Method("StartFollow", [](UIFollowWorldObject& f, GameObject* target, Camera* world, Camera* ui, float x,
                                float y) { f.StartFollow(target, world, ui, x, y); });
}
