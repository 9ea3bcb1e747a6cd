#pragma once
// The engine's built-in button: a click runs the listeners of its onClick
// list. Headless, nothing presses it; Click() stands in for a press (tests,
// the input side, the UI camera) and a pointer click does the same. A button
// that is not interactable (or not active and enabled) ignores both.

#include "platform/gui/Events.h"
#include "platform/gui/Selectable.h"

namespace platform::gui {

class Button : public Selectable {
 public:
  using ButtonClickedEvent = UIEvent<>;

  ButtonClickedEvent onClick;

  void Click() {
    if (IsInteractable()) onClick.Invoke();
  }
  void OnPointerClick(const PointerEventData&) override { Click(); }
};

}  // namespace platform::gui
