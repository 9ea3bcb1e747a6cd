#include "platform/core/GameObject.h"
#include "platform/lua/Bind.h"
#include "scenes/Scenes.h"
#include "scenes/TransparentControl.h"

namespace lua = platform::lua;

// Both bind as themselves, whether or not the engine's Component classes are bound.
void scenes_lua::BindTransparentControl(lua::LuaState& s) {
  lua::Class<TransparentProp>(s, "TransparentProp")
      .ReadOnly("gameObject", [](const TransparentProp& p) { return p.gameObject(); })
      .Method("SetEnable", &TransparentProp::SetEnable);
  lua::Class<TransparentControl>(s, "TransparentControl")
      .Property("enabled", &TransparentControl::enabled, &TransparentControl::set_enabled)
      .ReadOnly("gameObject", [](const TransparentControl& c) { return c.gameObject(); })
      .Field("checkCamera", &TransparentControl::checkCamera)
      .Field("targetObject", &TransparentControl::targetObject)
      .Field("height", &TransparentControl::height)
      .Field("destTransparent", &TransparentControl::destTransparent)
      .Field("fadeInTime", &TransparentControl::fadeInTime)
      .Field("halfVct", &TransparentControl::halfVct)
      .Method("UpdateTransparentObject", &TransparentControl::UpdateTransparentObject)
      .Method("UpdateRayCastHit", &TransparentControl::UpdateRayCastHit)
      .Method("RemoveUnuseTransparent", &TransparentControl::RemoveUnuseTransparent)
      .Method("Reset", &TransparentControl::Reset);
}
