/*
 * Lets scripts set the scale and the six values; a new scale shows at the next SetRadar.
 */
#include "platform/lua/Bind.h"
#include "ui/LuaBindings.h"
#include "ui/Radar.h"

namespace lua = platform::lua;

void ui_lua::BindRadar(lua::LuaState& s) {
  lua::Class<Radar>(s, "Radar")
      .Base<platform::Behaviour>()
      .Field("scale", &Radar::scale)
      .Method("SetRadar", &Radar::SetRadar);
}
