#include "engine_utils/LuaBindings.h"

#include "platform/lua/Bind.h"

void RegisterEngineUtilsLua() {
  static const bool registered = [] {
    platform::lua::Registry::Add([](platform::lua::LuaState& s) { engine_utils_lua::BindLocalVarManager(s); });
    platform::lua::Registry::Add([](platform::lua::LuaState& s) { engine_utils_lua::BindTools(s); });
    return true;
  }();
  (void)registered;
}
