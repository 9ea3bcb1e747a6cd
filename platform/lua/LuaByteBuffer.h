#pragma once
// A byte string as scripts hand it to C++ and get it back: a Lua string
// (zeros included) on the Lua side, the bytes here. Its conversion is in
// Convert.h; this header needs nothing of Lua, so plain code can hold one.

#include <string>

namespace platform::lua {

struct LuaByteBuffer {
  std::string buffer;
};

}  // namespace platform::lua
