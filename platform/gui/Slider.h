#pragma once
// A value between minValue and maxValue (whole numbers when asked); each
// change fires onValueChanged with the new value.

#include "platform/gui/Events.h"
#include "platform/gui/Selectable.h"

namespace platform::gui {

class Slider : public Selectable {
 public:
  UIEvent<float> onValueChanged;
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;

  float value() const { return value_; }
  // Clamped to the range (and rounded with wholeNumbers) first; no event
  // when the result is the current value.
  void set_value(float v);
  void SetValueWithoutNotify(float v);
  // Where the user dragged the handle to: ignored while the slider is not
  // interactable.
  void Slide(float v) {
    if (IsInteractable()) set_value(v);
  }
  // The value as a fraction of the range; 0 for an empty range.
  float normalizedValue() const;
  void set_normalizedValue(float f);

 private:
  friend void RegisterComponents();
  float Clamp(float v) const;
  float value_ = 0;
};

}  // namespace platform::gui
