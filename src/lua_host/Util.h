#pragma once
// The bridge by which the client calls into Lua, by name, through the
// registered Lua manager. A missing manager or function is skipped
// silently; a Lua error reaches the caller as platform::lua::LuaException.

#include <string>
#include <string_view>

#include "lua_host/Facade.h"
#include "lua_host/LuaManager.h"
#include "platform/assets/AssetBundle.h"

namespace Corvane {

class Util {
 public:
  template <class... A>
    requires(sizeof...(A) <= 3)
  static void CallMethod(std::string_view module, std::string_view func, const A&... args) {
    if (LuaManager* lua = Lua()) lua->CallFunction(Name(module, func), args...);
  }

  static platform::lua::LuaValue CallMethodResult(std::string_view module, std::string_view func) {
    LuaManager* lua = Lua();
    return lua ? lua->CallFunctionResult(Name(module, func)) : platform::lua::LuaValue{};
  }
  template <class A>
  static platform::lua::LuaValue CallMethodResult(std::string_view module, std::string_view func, const A& a) {
    LuaManager* lua = Lua();
    return lua ? lua->CallFunctionResult(Name(module, func), a) : platform::lua::LuaValue{};
  }

  // A handle for callers that call one function often (cached by name).
  static platform::lua::LuaFunction GetMethod(std::string_view module, std::string_view func);

  // Pooled bundles, released assets, then a full Lua collection.
  static void ClearMemory();

  // The client's data folder (the persistent data folder on a phone) + "/" +
  // the OS folder + "/".
  static std::string DataPath();

  // The object template of that name in the bundle; null when the bundle
  // has none or the asset is of another kind.
  static platform::GameObject* LoadAsset(platform::AssetBundle* bundle, std::string_view name);

  // Lua handles it like the back key: "InputEvent.EscapeKey".
  static void ExitGame() { CallMethod("InputEvent", "EscapeKey"); }

  // A store build: an overseas package on Android.
  static bool IsGooglePlayPackage();

 private:
  static LuaManager* Lua() { return AppFacade::Instance()->GetManager<LuaManager>(ManagerName::Lua); }
  static std::string Name(std::string_view module, std::string_view func) {
    return std::string(module) + "." + std::string(func);
  }
};

}  // namespace Corvane
