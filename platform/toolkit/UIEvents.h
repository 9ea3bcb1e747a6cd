#pragma once
// What the UI camera reports to the components of the element a touch is on.
// A component that wants the reports derives from UIEventTarget beside its
// Behaviour base; the camera reaches every such component of the element that
// is active and enabled, in the order they were added, and stops as soon as
// a report destroyed the element.

#include "platform/core/Math.h"

namespace platform::toolkit {

class UIEventTarget {
 public:
  virtual ~UIEventTarget() = default;
  // true when a touch begins on the element, false when that touch ends or
  // is lost (wherever it is then).
  virtual void OnPress(bool /*pressed*/) {}
  // The touch that began on the element ended over it.
  virtual void OnClick() {}
  // The first touch came onto (true) or left (false) the element.
  virtual void OnHover(bool /*hovered*/) {}
  // The touch that began on the element moved past the drag threshold; then
  // every further move (screen pixels since the last frame), then its end.
  virtual void OnDragStart() {}
  virtual void OnDrag(Vector2 /*delta*/) {}
  virtual void OnDragEnd() {}
  // A dragging touch came onto (OnDragOver) or left (OnDragOut) the element,
  // whichever element the drag began on.
  virtual void OnDragOver() {}
  virtual void OnDragOut() {}
};

}  // namespace platform::toolkit
