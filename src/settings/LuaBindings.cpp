#include "settings/LuaBindings.h"

#include "platform/lua/Bind.h"

void RegisterSettingsLua() {
  static const bool registered = [] {
    platform::lua::Registry::Add([](platform::lua::LuaState& s) {
      settings_lua::BindGameConsts(s);
      settings_lua::BindGameDefine(s);
      settings_lua::BindChannel(s);
    });
    return true;
  }();
  (void)registered;
}
