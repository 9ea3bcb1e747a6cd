/*
 * Keeps a button's hover and press state and runs a click. OnClick goes from the Lua event to the
 * click handlers to the sound, and catches exceptions on the way so that one failing step does not
 * stop the next.
 */
#include "platform/toolkit/Button.h"

#include <exception>

#include "platform/core/GameObject.h"
#include "platform/toolkit/ColliderSwitch.h"

namespace platform::toolkit {

bool ButtonColor::isEnabled() const {
  if (!enabled()) return false;
  return ColliderEnabled(*this).value_or(true);
}

void ButtonColor::set_isEnabled(bool value) {
  if (isEnabled() == value) return;
  if (!SetColliderEnabled(*this, value)) set_enabled(value);
}

void ButtonColor::OnHover(bool isOver) {
  // A disabled button ignores the event, so the state it had before is kept for when it is enabled
  // again.
  if (isEnabled()) state_ = isOver ? State::Hover : State::Normal;
}

void ButtonColor::OnPress(bool isPressed) {
  if (isEnabled()) state_ = isPressed ? State::Pressed : State::Normal;
}

void Button::OnClick() {
  // Read once: a Lua event that disables the button does not stop this click's handlers.
  const bool on = isEnabled();
  // A handler may destroy the button: the sound is read first.
  const int32_t sound = soundType, soundValue = soundArg;
  if (!evtKey.empty() && on) {
    try {
      // A lookup that gives nothing valid is tried again on the next click.
      if (!eventCall_luaFunc.valid()) {
        const auto& get = Services::Installed().methodGetter;
        if (get) eventCall_luaFunc = get("EventHandle", "Call");
      }
      if (eventCall_luaFunc.valid()) eventCall_luaFunc.Call(std::make_shared<EventArgs>(evtKey, arg, gameObject()));
    } catch (const std::exception& e) {
      Log(LogType::Error, std::string("Button.OnClick: the Lua event failed: ") + e.what());
    }
  }
  Ref<Button> self(this);
  if (self && current_ == nullptr && on) {
    current_ = this;
    // A copy, so a handler may change onClick while the loop runs.
    auto handlers = onClick;
    for (auto& h : handlers) {
      try {
        if (h) h();
      } catch (const std::exception& e) {
        Log(LogType::Error, std::string("Button.OnClick: a click handler failed: ") + e.what(), self.get());
      }
    }
    current_ = nullptr;
  }
  PlayClickSound(sound, soundValue);
}

}  // namespace platform::toolkit
