#pragma once
// A switch: isOn, changed by a click or by code; each change fires
// onValueChanged with the new value (SetIsOnWithoutNotify changes silently).

#include "platform/gui/Events.h"
#include "platform/gui/Selectable.h"

namespace platform::gui {

class Toggle : public Selectable {
 public:
  UIEvent<bool> onValueChanged;
  // The mark shown while on.
  Ref<Graphic> graphic;

  bool isOn() const { return isOn_; }
  void set_isOn(bool value);
  void SetIsOnWithoutNotify(bool value);
  // A click flips it when the toggle is interactable.
  void OnPointerClick(const PointerEventData&) override {
    if (IsInteractable()) set_isOn(!isOn_);
  }

 private:
  friend void RegisterComponents();
  bool isOn_ = false;
};

}  // namespace platform::gui
