/*
 * Binds the static helpers and the class object that GetType hands to scripts. SystemType gets a
 * text form and no members, so a script can print or compare one but not look inside it.
 */
#include "lua_host/EffectManager.h"
#include "lua_host/LuaBindings.h"
#include "lua_host/LuaHelper.h"
#include "lua_host/NetworkManager.h"
#include "lua_host/PanelManager.h"
#include "platform/lua/Bind.h"

namespace lua = platform::lua;
using namespace Corvane;

void lua_host_lua::BindLuaHelper(lua::LuaState& s) {
  // What GetType gives: scripts compare it or print its name.
  lua::Class<SystemType>(s, "Corvane.SystemType").ToString([](const SystemType& t) { return t.FullName(); });
  // RegisterType is not among the bound functions: naming further classes is left to C++, and
  // scripts only look them up.
  lua::StaticClass(s, "Corvane.LuaHelper", typeid(LuaHelper))
      .Static("GetType", &LuaHelper::GetType)
      .Static("GetPanelManager", &LuaHelper::GetPanelManager)
      .Static("GetResManager", &LuaHelper::GetResManager)
      .Static("GetNetManager", &LuaHelper::GetNetManager)
      .Static("GetEffectManager", &LuaHelper::GetEffectManager)
      .Static("Action", &LuaHelper::Action)
      .Static("VoidDelegate", &LuaHelper::VoidDelegate)
      .Static("OnCallLuaFunc", &LuaHelper::OnCallLuaFunc)
      .Static("OnJsonCallFunc", &LuaHelper::OnJsonCallFunc);
}
