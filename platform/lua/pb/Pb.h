#pragma once
// The "pb" Lua module: protobuf messages to and from Lua tables, for message
// types loaded at run time from serialized FileDescriptorSets. Interface and
// mapping: README.md beside this file.

#include <lua.hpp>

// Pushes the module table. Each call makes an independent set of loaded
// types, released with the module's functions.
extern "C" int luaopen_pb(lua_State* L);
