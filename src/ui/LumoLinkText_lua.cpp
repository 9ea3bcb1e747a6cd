/*
 * Registers the link label with Lua. Assigning the fields changes nothing on screen by itself:
 * scripts fill them in first, then call SetLinkText, which reads them and builds the links.
 */
#include "platform/lua/Bind.h"
#include "ui/LuaBindings.h"
#include "ui/LumoLinkText.h"

namespace lua = platform::lua;

void ui_lua::BindLumoLinkText(lua::LuaState& s) {
  lua::Class<LumoLinkText>(s, "LumoLinkText")
      .Base<platform::Behaviour>()
      .Field("text", &LumoLinkText::text)
      .Field("clickEvent", &LumoLinkText::clickEvent)
      .Field("clickEvents", &LumoLinkText::clickEvents)
      .Field("label", &LumoLinkText::label)
      .Field("isUnderLine", &LumoLinkText::isUnderLine)
      .Field("linkColor", &LumoLinkText::linkColor)
      .Field("addHeight", &LumoLinkText::addHeight)
      .Method("SetLinkText", &LumoLinkText::SetLinkText);
}
