#include <any>
#include <string_view>

#include "lua_host/LuaBindings.h"
#include "lua_host/Util.h"
#include "platform/lua/Bind.h"

namespace lua = platform::lua;
using Corvane::Util;

void lua_host_lua::BindUtil(lua::LuaState& s) {
  // CallMethod takes two to five arguments and CallMethodResult two or
  // three: any other count is a Lua error. Arguments pass as they came.
  using std::any, std::string_view;
  lua::Class<Util>(s, "Corvane.Util")
      .Constructor<>()
      .Static("CallMethod", [](string_view m, string_view f) { Util::CallMethod(m, f); })
      .Static("CallMethod", [](string_view m, string_view f, const any& a) { Util::CallMethod(m, f, a); })
      .Static("CallMethod", [](string_view m, string_view f, const any& a, const any& b) { Util::CallMethod(m, f, a, b); })
      .Static("CallMethod", [](string_view m, string_view f, const any& a, const any& b, const any& c) {
        Util::CallMethod(m, f, a, b, c);
      })
      .Static("CallMethodResult", [](string_view m, string_view f) { return Util::CallMethodResult(m, f); })
      .Static("CallMethodResult", [](string_view m, string_view f, const any& a) { return Util::CallMethodResult(m, f, a); })
      .Static("GetMethod", &Util::GetMethod)
      .Static("ClearMemory", &Util::ClearMemory)
      .StaticReadOnly("DataPath", &Util::DataPath);
}
