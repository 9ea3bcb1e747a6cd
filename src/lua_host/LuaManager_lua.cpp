/*
 * Makes the resource, Lua and game managers usable from scripts under their "Corvane." names.
 * Scripts then call the same C++ methods as native code does, with lambdas standing in where a
 * template or an overload has to be pinned to one signature.
 */
#include <any>
#include <string_view>

#include "lua_host/GameManager.h"
#include "lua_host/LuaBindings.h"
#include "lua_host/LuaManager.h"
#include "lua_host/Managers.h"
#include "platform/lua/Bind.h"

namespace lua = platform::lua;
using namespace Corvane;

void lua_host_lua::BindManagers(lua::LuaState& s) {
  // The effect, panel and network managers bind beside their classes.
  lua::Class<ResourceManager>(s, "Corvane.ResourceManager");

  // Not Close: it would free the state under the script that calls it.
  using std::any, std::string_view;
  // CallFunction and CallFunctionResult are templates, so each argument count is bound through its
  // own lambda with std::any parameters. A nil from Lua arrives as an empty any: with one argument
  // IsNull sees it and the target is called with none, while with two or three it is passed on in
  // its place.
  lua::Class<LuaManager>(s, "Corvane.LuaManager")
      .Method("InitStart", &LuaManager::InitStart)
      .Method("DoFile", &LuaManager::DoFile)
      .Method("CallFunction", [](LuaManager& m, string_view f) { m.CallFunction(f); })
      .Method("CallFunction", [](LuaManager& m, string_view f, const any& a) { m.CallFunction(f, a); })
      .Method("CallFunction", [](LuaManager& m, string_view f, const any& a, const any& b) { m.CallFunction(f, a, b); })
      .Method("CallFunction", [](LuaManager& m, string_view f, const any& a, const any& b,
                                 const any& c) { m.CallFunction(f, a, b, c); })
      .Method("CallFunctionResult", [](LuaManager& m, string_view f) { return m.CallFunctionResult(f); })
      .Method("CallFunctionResult",
              [](LuaManager& m, string_view f, const any& a) { return m.CallFunctionResult(f, a); })
      .Method("GetFunction", &LuaManager::GetFunction)
      .Method("LuaGC", &LuaManager::LuaGC)
      .Method("StartMain", &LuaManager::StartMain)
      .Method("InitLuaPath", &LuaManager::InitLuaPath);

  // initialize belongs to one manager object; the three data fields are static, so scripts reach
  // them through the class.
  lua::Class<GameManager>(s, "Corvane.GameManager")
      .Method("StartLua", &GameManager::StartLua)
      .Field("initialize", &GameManager::initialize)
      .StaticField("loginData", &GameManager::loginData)
      .StaticField("enterBattleData", &GameManager::enterBattleData)
      .StaticField("battleBackRollData", &GameManager::battleBackRollData);
}
