#pragma once
// A toggle: a click flips its value (the stock rule: only while the
// component and the collider on its object are enabled), then reports to
// Lua, which reads the new value; the click sound plays in every case.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/toolkit/Services.h"
#include "platform/toolkit/UIEvents.h"

namespace platform::toolkit {

class Toggle : public MonoBehaviour, public UIEventTarget {
 public:
  std::string arg;
  std::string evtKey;
  int32_t soundType = kSoundTab;
  int32_t soundArg = 0;
  // Run with the toggle after its value changed.
  std::vector<std::function<void(Toggle&)>> onChange;

  bool value() const { return value_; }
  void set_value(bool v);

  // The flip and its report when the toggle takes the click; the sound
  // unless soundType is kSoundNone.
  void OnClick() override;

 private:
  friend void RegisterComponents();
  bool value_ = false;
};

}  // namespace platform::toolkit
