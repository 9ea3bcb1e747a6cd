/*
 * Registers the HTML label component with the Lua state: scripts set its text and template label,
 * then call Refresh to lay them out.
 */
#include "platform/lua/Bind.h"
#include "ui/LuaBindings.h"
#include "ui/LumoHtmlLabel.h"

namespace lua = platform::lua;

void ui_lua::BindLumoHtmlLabel(lua::LuaState& s) {
  lua::Class<LumoHtmlLabel>(s, "LumoHtmlLabel")
      .Base<platform::Behaviour>()
      .Field("text", &LumoHtmlLabel::text)
      .Field("label", &LumoHtmlLabel::label)
      .Method("Refresh", &LumoHtmlLabel::Refresh)
      .Static("SetMonoObjectActive", &LumoHtmlLabel::SetMonoObjectActive);
}
