#include "settings/LuaBindings.h"

#include "platform/lua/Bind.h"

void RegisterSettingsLua() {
  using namespace settings_lua;
  platform::lua::Registry::AddOnce({BindGameConsts, BindGameDefine, BindChannel});
}
