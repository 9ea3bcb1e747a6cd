#pragma once
// What Lua sees of the game-server connection: the JSON object (`JsonData`),
// `Quellnet.NetEventArgs` and `Quellnet.PomeloClient`.

#include <memory>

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
}  // namespace net_lua
