#pragma once
// A slider (the boot screen's progress bar): one value from 0 to 1.

#include "platform/core/Component.h"
#include "platform/toolkit/Kinds.h"

namespace platform::toolkit {

void RegisterComponents();

class Slider : public ProgressBar {
 public:
  float value() const { return value_; }
  // Clamped to 0..1; a value that is not a number is ignored.
  void set_value(float v);

  // A saved value outside 0..1 is clamped when the slider wakes.
  void Awake() override { set_value(value_); }

 private:
  friend void RegisterComponents();
  float value_ = 0;
};

}  // namespace platform::toolkit
