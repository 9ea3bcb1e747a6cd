#pragma once
// Test-only probes into a Lua state: run code and read back the error it
// raised, or the value of an expression as text, number or truth, and the
// height of its stack.

#include <string>
#include <string_view>

#include "platform/lua/LuaState.h"

namespace platform::lua::testing {

// The Lua error text the code raises, or "<no error>".
inline std::string ErrorOf(LuaState& state, std::string_view code) {
  try {
    state.DoString(code);
  } catch (const LuaException& e) {
    return e.what();
  }
  return "<no error>";
}

// tostring(expr).
inline std::string Text(LuaState& state, std::string_view expr) {
  state.DoString("__probe = tostring(" + std::string(expr) + ")");
  lua_State* L = state.L();
  lua_getglobal(L, "__probe");
  std::string v = lua_tostring(L, -1);
  lua_pop(L, 1);
  return v;
}

inline double Number(LuaState& state, std::string_view expr) {
  state.DoString("__probe = " + std::string(expr));
  lua_State* L = state.L();
  lua_getglobal(L, "__probe");
  double v = lua_tonumber(L, -1);
  lua_pop(L, 1);
  return v;
}

// Whether expr is neither nil nor false.
inline bool IsTrue(LuaState& state, std::string_view expr) {
  state.DoString("__probe = (" + std::string(expr) + ") and true or false");
  lua_State* L = state.L();
  lua_getglobal(L, "__probe");
  bool v = lua_toboolean(L, -1) != 0;
  lua_pop(L, 1);
  return v;
}

// How many values the state's main stack holds: calls from C++ leave it as
// they found it.
inline int StackTop(const LuaState& state) { return lua_gettop(state.L()); }

}  // namespace platform::lua::testing
