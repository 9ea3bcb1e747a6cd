#pragma once
// The base of the widgets a user works (buttons, toggles, sliders, inputs,
// dropdowns, scroll bars): interactable unless switched off, by itself or
// by a canvas group above it. A widget that is not interactable, or not
// active and enabled, ignores presses and the user's changes.

#include "platform/core/Object.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/PointerEvents.h"

namespace platform::gui {

class Selectable : public PointerEventTrigger {
 public:
  bool interactable = true;
  // The graphic that shows the widget's state (a button's image).
  Ref<Graphic> targetGraphic;

  // Interactable itself, active and enabled, and no canvas group above it
  // (up to one that ignores its parents) switched off.
  bool IsInteractable() const;
  // The target graphic when it is an image.
  Image* image() const { return dynamic_cast<Image*>(targetGraphic.get()); }
};

}  // namespace platform::gui
