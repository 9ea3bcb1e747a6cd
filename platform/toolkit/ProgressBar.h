#pragma once
// A bar showing one value from 0 to 1: a foreground that fills with it and
// an optional thumb that moves along the bar, placed again whenever the value
// changed. Code can also move the value smoothly, a fixed step per frame.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/toolkit/Widget.h"

namespace platform::toolkit {

void RegisterComponents();

class ProgressBar : public MonoBehaviour {
 public:
  Ref<Transform> thumb;
  Ref<Widget> foregroundWidget;
  Ref<Widget> backgroundWidget;
  // The stock change handlers, run after every change of the value.
  std::vector<std::function<void()>> onChange;
  // Reported each time the thumb is placed.
  std::string arg;
  std::string evtKey;
  // Thousandths of the full range per frame.
  float smoothSpeed = 15;
  bool needSmooth = false;
  float smoothTargetValue = 1;
  int32_t sign = 1;
  std::function<void()> SmoothFinishCallBack;

  float value() const { return value_; }
  // Clamped to 0..1; a value that is not a number is ignored.
  void set_value(float v);

  // Moves the value towards `value` a step each frame: downwards in steps,
  // upwards in one. A target equal to the value ends at once (the callback
  // runs), so the bar is never left smoothing towards a stale target.
  void SetValueSmooth(float value);
  void SetValueSmooth2(float value, std::function<void()> callBack);

  // A saved value outside 0..1 is clamped when the bar wakes.
  void Awake() override { set_value(value_); }
  void Update() override;
  // Fills the foreground and places the thumb now.
  void ForceUpdate();

 protected:
  friend void RegisterComponents();
  float value_ = 1;

 private:
  void EndSmooth();
  bool dirty_ = true;
  int32_t fullWidth_ = -1;
};

class ScrollBar : public ProgressBar {};

}  // namespace platform::toolkit
