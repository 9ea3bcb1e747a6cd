#include "lua_host/LuaBindings.h"
#include "lua_host/net/LuaBindings.h"

#include "assets/LuaBindings.h"
#include "engine_utils/LuaBindings.h"
#include "platform/lua/Bind.h"
#include "platform/render/RendererLua.h"
#include "settings/LuaBindings.h"

void RegisterLuaHostLua() {
  RegisterNetLua();  // JsonData and the client, which NetworkManager's members take
  static const bool registered = [] {
    platform::lua::Registry::Add([](platform::lua::LuaState& s) {
      lua_host_lua::BindManagers(s);
      lua_host_lua::BindUtil(s);
      lua_host_lua::BindTimerManager(s);
      lua_host_lua::BindByteBuffer(s);
      lua_host_lua::BindAppConst(s);
      lua_host_lua::BindLuaHelper(s);
      lua_host_lua::BindLuaBehaviour(s);
      lua_host_lua::BindNetworkManager(s);
    });
    return true;
  }();
  (void)registered;
}

void Corvane::RegisterSystemLua() {
  RegisterSettingsLua();
  RegisterAssetsLua();
  RegisterEngineUtilsLua();
  RegisterLuaHostLua();
  RegisterSDKLua();
  RegisterInputLua();
  RegisterPanelsLua();
  platform::render::RegisterRendererLua();
}
