#pragma once
// Pointer events of the built-in UI. A component that derives from
// PointerEventTrigger hears a click, a press, an enter, an exit and a
// release on its object. Headless, the input side (or a test) sends them
// with ExecutePointerEvent; every trigger on the object hears it in
// component order, and one that throws is logged while the others still do.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {
class GameObject;
}

namespace platform::gui {

struct PointerEventData {
  Vector2 position;  // in screen pixels
  int pointerId = 0;
};

enum class PointerEvent { Click, Down, Enter, Exit, Up };

class PointerEventTrigger : public MonoBehaviour {
 public:
  virtual void OnPointerClick(const PointerEventData&) {}
  virtual void OnPointerDown(const PointerEventData&) {}
  virtual void OnPointerEnter(const PointerEventData&) {}
  virtual void OnPointerExit(const PointerEventData&) {}
  virtual void OnPointerUp(const PointerEventData&) {}
};

// Sends the event to the triggers of an active object that are enabled;
// the number that heard it.
int ExecutePointerEvent(GameObject* go, PointerEvent kind, const PointerEventData& data = {});

}  // namespace platform::gui
