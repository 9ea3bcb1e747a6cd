#include "settings/LuaBindings.h"

#include "platform/lua/Bind.h"

namespace {
void BindSettings(platform::lua::LuaState& s) {
  settings_lua::BindGameConsts(s);
  settings_lua::BindGameDefine(s);
  settings_lua::BindChannel(s);
}
}  // namespace

void RegisterSettingsLua() { platform::lua::Registry::AddOnce(BindSettings); }
