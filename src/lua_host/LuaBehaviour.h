#pragma once
// A component that hands its scene object's start and its buttons' clicks to
// Lua functions named after the object: "<name>.Awake" (the object),
// "<name>.Start" () and "<name>.OnClick" (() or the clicked object), each
// through the registered Lua manager and skipped when that or the function is
// missing. Clicks added with AddClick call their own Lua function with the
// clicked object.

#include <map>
#include <string>
#include <string_view>

#include "lua_host/Managers.h"
#include "platform/core/GameObject.h"
#include "platform/lua/LuaState.h"

namespace Corvane {

class LuaBehaviour : public View {
 public:
  std::string data;  // for scripts; the system never reads it
  // Scene-object name -> the function its button's clicks call.
  std::map<std::string, platform::lua::LuaFunction, std::less<>> buttons;

  void Awake() override;
  void Start() override;
  // Clears the clicks, frees memory (Corvane::Util::ClearMemory) and logs
  // "~<name> was destroy!".
  void OnDestroy() override;

  void OnClick();
  void OnClickEvent(platform::GameObject* go);

  // Nothing when either is null. Otherwise keeps `luafunc` under go's name
  // and adds a listener to go's button that calls luafunc(go). A name kept
  // already, or an object without a button, throws std::invalid_argument and
  // adds nothing.
  void AddClick(platform::GameObject* go, platform::lua::LuaFunction luafunc);
  // Releases the function kept under go's name; the button's listener then
  // does nothing.
  void RemoveClick(platform::GameObject* go);
  void ClearClick();

 private:
  template <class... A>
  void CallLua(std::string_view func, const A&... args);
};

}  // namespace Corvane
