/*
 * Forwards component callbacks into Lua and ties Lua functions to button clicks. AddClick puts one
 * function handle both in the buttons table and in a listener on the button; RemoveClick and
 * ClearClick release that handle, which silences the listener although it stays attached.
 * OnDestroy clears the clicks before it frees memory.
 */
#include "lua_host/LuaBehaviour.h"

#include <stdexcept>

#include "lua_host/LuaManager.h"
#include "lua_host/Util.h"
#include "platform/gui/Button.h"
#include "settings/Debug.h"

namespace Corvane {

template <class... A>
void LuaBehaviour::CallLua(std::string_view func, const A&... args) {
  if (Corvane::LuaManager* lua = LuaManager()) lua->CallFunction(name() + "." + std::string(func), args...);
}

void LuaBehaviour::Awake() { CallLua("Awake", gameObject()); }
void LuaBehaviour::Start() { CallLua("Start"); }
void LuaBehaviour::OnClick() { CallLua("OnClick"); }
void LuaBehaviour::OnClickEvent(platform::GameObject* go) { CallLua("OnClick", go); }

void LuaBehaviour::AddClick(platform::GameObject* go, platform::lua::LuaFunction luafunc) {
  if (go == nullptr || !luafunc.valid()) return;
  const std::string& key = go->name();
  // Both checks come before the table or the button is touched, so a throw leaves no half-made
  // registration.
  if (buttons.contains(key)) throw std::invalid_argument("AddClick: '" + key + "' has a click already");
  auto* button = go->GetComponent<platform::gui::Button>();
  if (button == nullptr) throw std::invalid_argument("AddClick: '" + key + "' has no Button");
  buttons.emplace(key, luafunc);
  // The listener keeps a weak handle, so once go is destroyed a call passes null instead of a
  // dangling pointer.
  button->onClick.AddListener(
      [luafunc, target = platform::Ref<platform::GameObject>(go)] { luafunc.Call(target.get()); });
}

void LuaBehaviour::RemoveClick(platform::GameObject* go) {
  if (go == nullptr) return;
  auto it = buttons.find(go->name());
  if (it == buttons.end()) return;
  it->second.Release();
  buttons.erase(it);
}

void LuaBehaviour::ClearClick() {
  // Clearing the map alone would not silence the buttons, because their listeners hold their own
  // copies of the handles.
  for (auto& [name, func] : buttons) func.Release();
  buttons.clear();
}

void LuaBehaviour::OnDestroy() {
  ClearClick();
  Util::ClearMemory();
  Debug::Log("~" + name() + " was destroy!");
}

}  // namespace Corvane
