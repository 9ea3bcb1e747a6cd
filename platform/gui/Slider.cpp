#include "platform/gui/Slider.h"

#include <algorithm>
#include <cmath>

namespace platform::gui {

float Slider::Clamp(float v) const {
  const float lo = std::fmin(minValue, maxValue), hi = std::fmax(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::set_value(float v) {
  v = Clamp(v);
  if (v == value_) return;
  value_ = v;
  onValueChanged.Invoke(v);
}

void Slider::SetValueWithoutNotify(float v) { value_ = Clamp(v); }

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  return (value_ - minValue) / (maxValue - minValue);
}

void Slider::set_normalizedValue(float f) { set_value(minValue + (maxValue - minValue) * f); }

}  // namespace platform::gui
