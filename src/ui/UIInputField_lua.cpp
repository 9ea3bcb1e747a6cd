/*
 * Makes the input field known to Lua scripts, with the two calls that change its pattern list.
 */
#include "platform/lua/Bind.h"
#include "ui/LuaBindings.h"
#include "ui/UIInputField.h"

namespace lua = platform::lua;

void ui_lua::BindUIInputField(lua::LuaState& s) {
  lua::Class<UIInputField>(s, "UIInputField")
      .Base<platform::toolkit::InputField>()
      .Method("AddPatterns", &UIInputField::AddPatterns)
      .Method("ClearPatterns", &UIInputField::ClearPatterns);
}
