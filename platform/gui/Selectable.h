#pragma once
// The base of the widgets a user works (buttons, toggles, sliders, inputs,
// dropdowns, scroll bars): interactable unless switched off, by itself or
// by a canvas group above it. A widget that is not interactable, or not
// active and enabled, ignores presses and the user's changes.

#include <vector>

#include "platform/core/GlobalState.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/PointerEvents.h"

namespace platform::gui {

class Selectable;

// How a widget finds its neighbours for keys and controllers: none, the
// nearest one along one axis (Horizontal, Vertical) or either (Automatic),
// or the ones named (Explicit).
struct Navigation {
  enum class Mode : int { None = 0, Horizontal = 1, Vertical = 2, Automatic = 3, Explicit = 4 };
  Mode mode = Mode::Automatic;
  Ref<Selectable> selectOnUp, selectOnDown, selectOnLeft, selectOnRight;
};

class Selectable : public PointerEventTrigger {
 public:
  bool interactable = true;
  Navigation navigation;
  // The graphic that shows the widget's state (a button's image).
  Ref<Graphic> targetGraphic;

  // Interactable itself, active and enabled, and no canvas group above it
  // (up to one that ignores its parents) switched off.
  bool IsInteractable() const;
  // The target graphic when it is an image.
  Image* image() const { return dynamic_cast<Image*>(targetGraphic.get()); }

  // The neighbour a move in that direction reaches, or nullptr. Automatic
  // (and the axis modes, on their axis): among the other interactable
  // widgets that navigate, the one in front (a positive share of the world
  // direction) with the best share over squared distance, so a near one
  // straight ahead wins over a far one and over one off to the side.
  Selectable* FindSelectable(Vector3 worldDirection) const;
  Selectable* FindSelectableOnUp() const;
  Selectable* FindSelectableOnDown() const;
  Selectable* FindSelectableOnLeft() const;
  Selectable* FindSelectableOnRight() const;

  // The enabled widgets on active objects, in the order they were enabled.
  static std::vector<Selectable*> allSelectables();

  // A press selects the widget in the current event system when it is
  // interactable. Derived widgets that override it call this too.
  void OnPointerDown(const PointerEventData&) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  static void ForgetAll();
  static std::vector<Ref<Selectable>>& Enabled();
  static inline const bool resetRegistered_ = GlobalState::Register("Selectable", &ForgetAll);
};

}  // namespace platform::gui
