#pragma once
// What Lua sees of the game-server connection: the JSON object (`JsonData`),
// `Quellnet.NetEventArgs` and `Quellnet.PomeloClient`.

#include <functional>
#include <memory>

#include "lua_host/net/PomeloClient.h"
#include "platform/json/Json.h"

namespace platform::lua {
class LuaRef;
class LuaState;
}  // namespace platform::lua

// Adds the bindings to every Lua state created afterwards; once.
void RegisterNetLua();

namespace net_lua {
void BindJsonData(platform::lua::LuaState& state);
void BindNetEventArgs(platform::lua::LuaState& state);
void BindPomeloClient(platform::lua::LuaState& state);

// The JSON object a Lua value holds, or nullptr when it holds none.
std::shared_ptr<platform::JsonData> JsonDataOf(const platform::lua::LuaRef& value);

// A Lua callback taking the JSON object as Lua holds it, as the connection's
// callbacks take it (a copy Lua may keep), and a body Lua may leave out.
using LuaJsonAction = std::function<void(std::shared_ptr<platform::JsonData>)>;
Quellnet::JsonAction Adapt(LuaJsonAction f);
const platform::JsonData& Body(const std::shared_ptr<platform::JsonData>& msg);
}  // namespace net_lua
