#include "platform/gui/Toggle.h"

namespace platform::gui {

void Toggle::set_isOn(bool value) {
  if (value == isOn_) return;
  isOn_ = value;
  onValueChanged.Invoke(value);
}

void Toggle::SetIsOnWithoutNotify(bool value) { isOn_ = value; }

}  // namespace platform::gui
