#pragma once
// The one Lua state of the process, its script loader, and calls into Lua by
// dotted name ("Module.func").

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>

#include "lua_host/LuaLoader.h"
#include "lua_host/Managers.h"
#include "platform/core/Routine.h"
#include "platform/lua/LuaRoutineHost.h"
#include "platform/lua/LuaState.h"

class LuaMono;

namespace Corvane {

class SystemType;

class LuaManager : public Manager {
 public:
  std::unique_ptr<platform::lua::LuaState> lua;
  std::unique_ptr<LuaLoader> loader;
  platform::Ref<LuaMono> loop;
  std::map<std::string, platform::lua::LuaFunction, std::less<>> funcs;
  // The component on "Engine" that runs the scripts' resumable routines
  // (StartRoutine); it serves this state's globals.
  platform::Ref<platform::lua::LuaRoutineHost> routines;
  // What LuaHelper::GetType answered for this state, one object per name.
  std::map<std::string, std::shared_ptr<const SystemType>, std::less<>> systemTypes;

  // Hooks of the state's creation: each runs once on the new state, in the
  // order added, after the native modules and the class bindings. A global
  // reset (platform::GlobalState::Reset) removes them.
  using StateHook = std::function<void(platform::lua::LuaState&)>;
  static void AddStateHook(StateHook hook);
  static void ClearStateHooks();

  void Awake() override;
  void OnDestroy() override;

  // Loads the Lua bundles and starts the state, then calls action.
  void InitStart(std::function<void()> action);
  platform::Routine IE_ReadLuaAbs(std::function<void()> action);
  void LoadLuaOver(double durtion);

  void DoFile(const std::string& filename);

  // Looked up on every call (misses logged by the state); a missing function
  // does nothing. With one argument, a null argument calls with none; with
  // two or three, nulls pass as nil. A Lua error throws LuaException.
  void CallFunction(std::string_view funcName);
  template <class A>
  void CallFunction(std::string_view funcName, const A& a) {
    auto f = Find(funcName);
    if (!f.valid()) return;
    if (IsNull(a))
      f.Call();
    else
      f.Call(a);
  }
  template <class A, class B>
  void CallFunction(std::string_view funcName, const A& a, const B& b) {
    if (auto f = Find(funcName); f.valid()) f.Call(NilIfNull(a), NilIfNull(b));
  }
  template <class A, class B, class C>
  void CallFunction(std::string_view funcName, const A& a, const B& b, const C& c) {
    if (auto f = Find(funcName); f.valid()) f.Call(NilIfNull(a), NilIfNull(b), NilIfNull(c));
  }

  platform::lua::LuaValue CallFunctionResult(std::string_view funcName);
  template <class A>
  platform::lua::LuaValue CallFunctionResult(std::string_view funcName, const A& a) {
    auto f = Find(funcName);
    if (!f.valid()) return {};
    return IsNull(a) ? f.CallResult() : f.CallResult(a);
  }

  // From the cache when found before; a miss is not cached.
  platform::lua::LuaFunction GetFunction(std::string_view funcName);
  void LuaGC();
  void Close();

  void StartMain() {}
  void InitLuaPath() {}

  // Where the boot screen shows the Lua start's progress (0.2, 0.6, 1.0).
  static void SetLoadDisplay(std::function<void(float)> display);

 private:
  platform::lua::LuaFunction Find(std::string_view funcName);

  template <class A>
  static bool IsNull(const A& a) {
    if constexpr (std::is_same_v<A, std::nullptr_t>)
      return true;
    else if constexpr (std::is_pointer_v<A>)
      return a == nullptr;
    else if constexpr (std::is_same_v<A, std::any>)
      return !a.has_value();  // nil from Lua
    else
      return false;
  }
  template <class A>
  static auto NilIfNull(const A& a) {
    if constexpr (std::is_same_v<A, std::nullptr_t>)
      return nullptr;
    else
      return a;
  }
};

}  // namespace Corvane
