/*
 * Keeps the chosen index inside the options and the caption in step with it.
 */
#include "platform/gui/Dropdown.h"

#include <algorithm>

namespace platform::gui {

int Dropdown::Clamp(int v) const {
  // Without options the upper bound would be -1, below the lower one, which std::clamp does not
  // allow.
  if (options.empty()) return 0;
  return std::clamp(v, 0, static_cast<int>(options.size()) - 1);
}

void Dropdown::set_value(int v) {
  v = Clamp(v);
  if (v == value_) return;
  value_ = v;
  RefreshShownValue();
  // Fired last, so a listener already sees the new value and caption.
  onValueChanged.Invoke(v);
}

void Dropdown::SetValueWithoutNotify(int v) {
  value_ = Clamp(v);
  RefreshShownValue();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const std::string& t : texts) options.push_back({t, nullptr});
  RefreshShownValue();
}

void Dropdown::ClearOptions() {
  options.clear();
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  Text* caption = captionText.get();
  if (caption == nullptr) return;
  caption->text = options.empty() ? std::string() : options[static_cast<size_t>(Clamp(value_))].text;
}

}  // namespace platform::gui
