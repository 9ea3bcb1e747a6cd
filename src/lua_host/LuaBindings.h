#pragma once
// What Lua sees of the Lua host (namespace Corvane): the managers (NetworkManager
// with the game-server connection's classes of lua_host/net), the bridge
// Corvane.Util, TimerManager and TimerInfo, ByteBuffer, AppConst, LuaHelper
// and LuaBehaviour; and the one call that registers every binding of the
// system's layers up to here.

namespace platform::lua {
class LuaState;
}

// Adds the Lua host's bindings to every Lua state created afterwards. Call it
// before the state is made; calling it again adds nothing.
void RegisterLuaHostLua();

// The channel SDK's bindings (SDK_lua.cpp); once, like the others.
void RegisterSDKLua();
// The input handler's bindings (InputEventHandler_lua.cpp), with the
// physics' hit record they hand over.
void RegisterInputLua();
// The panel and effect managers' bindings (PanelManager_lua.cpp).
void RegisterPanelsLua();

namespace Corvane {
// The bindings of settings, assets, engine_utils and the Lua host, in that
// order (the framework has nothing scripts see). The Lua manager calls it
// before it makes its state; layers above register their own.
void RegisterSystemLua();
}  // namespace Corvane

namespace lua_host_lua {
void BindManagers(platform::lua::LuaState& state);  // the managers, LuaManager and GameManager
void BindUtil(platform::lua::LuaState& state);
void BindTimerManager(platform::lua::LuaState& state);  // with TimerInfo
void BindByteBuffer(platform::lua::LuaState& state);
void BindAppConst(platform::lua::LuaState& state);
void BindLuaHelper(platform::lua::LuaState& state);
void BindLuaBehaviour(platform::lua::LuaState& state);
void BindNetworkManager(platform::lua::LuaState& state);  // NetworkManager_lua.cpp
}  // namespace lua_host_lua
