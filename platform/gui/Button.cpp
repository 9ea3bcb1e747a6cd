#include "platform/gui/Button.h"

namespace platform::gui {

void Button::ButtonClickedEvent::AddListener(std::function<void()> listener) {
  if (listener) listeners_.push_back(std::move(listener));
}

void Button::ButtonClickedEvent::Invoke() const {
  // A copy: a listener may change the list (or destroy the button) while it runs.
  const std::vector<std::function<void()>> run = listeners_;
  for (const auto& listener : run) listener();
}

}  // namespace platform::gui
