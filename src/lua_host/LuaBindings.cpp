/*
 * Queues the binding functions that a Lua state runs while it is being made. RegisterSystemLua is
 * the single entry point: it walks the layers from settings upwards, and the host's own step
 * registers the network classes before the managers whose members use them.
 */
#include "lua_host/LuaBindings.h"
#include "lua_host/net/LuaBindings.h"

#include "assets/LuaBindings.h"
#include "engine_utils/LuaBindings.h"
#include "platform/lua/Bind.h"
#include "platform/render/RendererLua.h"
#include "settings/LuaBindings.h"

void RegisterLuaHostLua() {
  using namespace lua_host_lua;
  RegisterNetLua();  // JsonData and the client, which NetworkManager's members take
  platform::lua::Registry::AddOnce({BindManagers, BindUtil, BindTimerManager, BindByteBuffer, BindAppConst,
                                    BindLuaHelper, BindLuaBehaviour, BindNetworkManager});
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
