/*
 * Opens the component's click registration to Lua scripts; its lifecycle callbacks and its button
 * table are not bound here.
 */
#include "lua_host/LuaBehaviour.h"
#include "lua_host/LuaBindings.h"
#include "platform/lua/Bind.h"

namespace lua = platform::lua;
using Corvane::LuaBehaviour;

void lua_host_lua::BindLuaBehaviour(lua::LuaState& s) {
  lua::Class<LuaBehaviour>(s, "Corvane.LuaBehaviour")
      .Method("AddClick", &LuaBehaviour::AddClick)
      .Method("RemoveClick", &LuaBehaviour::RemoveClick)
      .Method("ClearClick", &LuaBehaviour::ClearClick);
}
