#pragma once
// The native Lua modules the game's scripts require: "pb", "lpeg", "bit",
// "socket.core", "cjson" and "cjson.safe" (origins in README.md).

#include "platform/lua/LuaState.h"

namespace platform::lua {

// Opens them all into `state`, so that `require` finds each under its name
// without searching. Throws LuaException when one fails to open.
void OpenNativeModules(LuaState& state);

}  // namespace platform::lua
