#include "platform/lua/Modules.h"

#include "platform/lua/pb/Pb.h"

// Debian's Lua 5.1 module libraries. Their own headers lack C linkage
// guards (and lua-cjson's omits the safe variant), so the openers are
// declared here.
extern "C" {
int luaopen_cjson(lua_State* L);
int luaopen_cjson_safe(lua_State* L);
int luaopen_lpeg(lua_State* L);
int luaopen_socket_core(lua_State* L);
}

namespace platform::lua {

namespace {

// Opens one module as require would (its name as the argument) and records
// it in _LOADED (package.loaded) at `loaded`.
void Open(lua_State* L, int loaded, const char* name, lua_CFunction opener) {
  lua_pushcfunction(L, opener);
  lua_pushstring(L, name);
  lua_call(L, 1, 1);
  if (lua_isnil(L, -1)) {
    // An opener that returns nothing has registered itself under its name.
    lua_pop(L, 1);
    lua_getfield(L, loaded, name);
  }
  lua_setfield(L, loaded, name);
}

int OpenAll(lua_State* L) {
  lua_getfield(L, LUA_REGISTRYINDEX, "_LOADED");
  int loaded = lua_gettop(L);
  Open(L, loaded, "pb", luaopen_pb);
  Open(L, loaded, "lpeg", luaopen_lpeg);
  Open(L, loaded, "bit", luaopen_bit);
  Open(L, loaded, "socket.core", luaopen_socket_core);
  Open(L, loaded, "cjson", luaopen_cjson);
  Open(L, loaded, "cjson.safe", luaopen_cjson_safe);
  return 0;
}

}  // namespace

void OpenNativeModules(LuaState& state) {
  lua_State* L = state.L();
  // Opened under protection: a failing opener becomes a LuaException, not a
  // panic.
  lua_pushcfunction(L, OpenAll);
  state.PCall(0, 0);
}

}  // namespace platform::lua
