#pragma once
// The toolkit's buttons. ButtonColor tints its target by state (normal,
// hover, pressed, disabled) and carries what a click reports to Lua; Button
// adds click handlers. A button counts as enabled while its component and
// the collider on its object are (no collider: the component alone).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/lua/LuaState.h"
#include "platform/toolkit/Services.h"
#include "platform/toolkit/UIEvents.h"

namespace platform::toolkit {

class ButtonColor : public MonoBehaviour, public UIEventTarget {
 public:
  enum class State : int32_t { Normal = 0, Hover = 1, Pressed = 2, Disabled = 3 };

  std::string arg;
  std::string evtKey;
  int32_t soundArg = 0;
  int32_t soundType = kSoundClick;

  State state() const { return isEnabled() ? state_ : State::Disabled; }
  bool isEnabled() const;
  // Switches the collider (or, with none, the component).
  void set_isEnabled(bool value);

  void OnHover(bool isOver) override;
  void OnPress(bool isPressed) override;

 private:
  State state_ = State::Normal;
};

class Button : public ButtonColor {
 public:
  // The stock click handlers, run in order.
  std::vector<std::function<void()>> onClick;
  // The Lua "EventHandle.Call", looked up on the first click with a key and
  // kept for the button's life.
  lua::LuaFunction eventCall_luaFunc;

  // The button whose click handlers are running, or nullptr.
  static Button* current() { return current_; }

  // One click: the Lua event (evtKey, arg, this object) when evtKey is set
  // and the button is enabled; the click handlers when it is enabled and no
  // other button's handlers are running; the click sound unless soundType is
  // kSoundNone, enabled or not. Each step that throws is logged.
  void OnClick() override;

 private:
  static inline Button* current_ = nullptr;
};

}  // namespace platform::toolkit
