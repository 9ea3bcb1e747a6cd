/*
 * Handles a toggle's click: the value flips and its handlers run, then the event is sent and the
 * sound plays.
 */
#include "platform/toolkit/Toggle.h"

#include <exception>

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"

namespace platform::toolkit {

void Toggle::set_value(bool v) {
  // An unchanged value runs no handlers.
  if (v == value_) return;
  value_ = v;
  Ref<Toggle> self(this);
  // Runs over a copy, as a handler may change the list or destroy the toggle that owns it.
  auto handlers = onChange;
  for (auto& h : handlers) {
    if (!self) return;
    try {
      if (h) h(*this);
    } catch (const std::exception& e) {
      Log(LogType::Error, std::string("Toggle: a change handler failed: ") + e.what(), this);
    }
  }
}

void Toggle::OnClick() {
  // A change handler may destroy the toggle: the sound is read first.
  const int32_t sound = soundType, soundValue = soundArg;
  auto* collider = GetComponent<physics::Collider>();
  if (enabled() && (collider == nullptr || collider->enabled())) {
    Ref<Toggle> self(this);
    set_value(!value_);
    if (self && !evtKey.empty()) SendEvent(evtKey, arg, gameObject());
  }
  PlayClickSound(sound, soundValue);
}

}  // namespace platform::toolkit
