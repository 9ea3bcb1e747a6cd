/*
 * Lets Lua set the source label and timings and call ResetLabel; Play is not bound, so scripts
 * restart the scroll through ResetLabel after changing the text.
 */
#include "platform/lua/Bind.h"
#include "ui/LuaBindings.h"
#include "ui/UIScrollLabel.h"

namespace lua = platform::lua;

void ui_lua::BindUIScrollLabel(lua::LuaState& s) {
  lua::Class<UIScrollLabel>(s, "UIScrollLabel")
      .Base<platform::Behaviour>()
      .Field("originLb", &UIScrollLabel::originLb)
      .Field("START_DELAY", &UIScrollLabel::START_DELAY)
      .Field("SPEED_PER_UNIT", &UIScrollLabel::SPEED_PER_UNIT)
      .Field("END_DELAY", &UIScrollLabel::END_DELAY)
      .Method("ResetLabel", &UIScrollLabel::ResetLabel);
}
