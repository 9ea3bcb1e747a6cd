#include "lua_host/LuaBindings.h"

#include "assets/LuaBindings.h"
#include "engine_utils/LuaBindings.h"
#include "platform/lua/Bind.h"
#include "settings/LuaBindings.h"

namespace {
void BindLuaHost(platform::lua::LuaState& s) {
  lua_host_lua::BindManagers(s);
  lua_host_lua::BindUtil(s);
  lua_host_lua::BindTimerManager(s);
  lua_host_lua::BindByteBuffer(s);
  lua_host_lua::BindAppConst(s);
  lua_host_lua::BindLuaHelper(s);
  lua_host_lua::BindLuaBehaviour(s);
}
}  // namespace

void RegisterLuaHostLua() { platform::lua::Registry::AddOnce(BindLuaHost); }

void Corvane::RegisterSystemLua() {
  RegisterSettingsLua();
  RegisterAssetsLua();
  RegisterEngineUtilsLua();
  RegisterLuaHostLua();
}
