#include "lua_host/net/LuaBindings.h"
#include "lua_host/net/NetEventArgs.h"
#include "platform/lua/Bind.h"

namespace lua = platform::lua;

void net_lua::BindNetEventArgs(lua::LuaState& s) {
  using Quellnet::NetEventArgs;
  lua::Class<NetEventArgs>(s, "Quellnet.NetEventArgs")
      .Constructor<std::string, std::string>()
      .Field("evtKey", &NetEventArgs::evtKey)
      .Field("arg", &NetEventArgs::arg);
}
