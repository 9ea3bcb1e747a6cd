/*
 * Holds a slider's value within 0 to 1, leaving it unchanged for NaN.
 */
#include "platform/toolkit/Slider.h"

#include <algorithm>
#include <cmath>

namespace platform::toolkit {

void Slider::set_value(float v) {
  if (std::isnan(v)) return;
  value_ = std::clamp(v, 0.0f, 1.0f);
}

}  // namespace platform::toolkit
