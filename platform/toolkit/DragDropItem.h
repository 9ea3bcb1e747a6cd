#pragma once
// Drag and drop: an item the UI camera's drags move (or, with
// cloneOnDrag, a copy of it that takes over the touch), dropped on the
// surface under the touch: into the container holding that surface, or back
// where it came from, with the grid and table it belongs to laid out again.
// With isExchange a drop in a one-column grid swaps it with the nearest row.

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/toolkit/UIEvents.h"

namespace platform::toolkit {

class Grid;
class Table;
void RegisterComponents();

class DragDropItem : public MonoBehaviour, public UIEventTarget {
 public:
  enum class Restriction : int32_t { None = 0, Horizontal = 1, Vertical = 2, PressAndHold = 3 };

  Restriction restriction = Restriction::None;
  bool cloneOnDrag = false;
  bool interactable = true;
  float pressAndHoldDelay = 1;
  std::string arg;
  std::string DragStartEvtKey;
  std::string DragCloneStartOriginalEvtKey;
  std::string DraggingEvtKey;
  std::string DragEndEvtKey;
  std::string DragReleaseEvtKey;
  // The parent while dragged (none: it stays where it is).
  Ref<Transform> root;
  bool startMove = true;
  Vector3 scaleVec{1.06f, 1.06f, 1.06f};
  bool isExchange = false;
  int32_t fromIndex = -1;
  int32_t toIndex = -1;

  bool dragging() const { return dragging_; }
  bool isClone() const { return isClone_; }

  void OnPress(bool pressed) override;
  void OnDragStart() override;
  void OnDrag(Vector2 delta) override;
  void OnDragEnd() override;

 private:
  void StartDragging();
  void OnClone(DragDropItem* original);
  void StartSteps();
  void Release(GameObject* surface);
  bool OwnTouch() const;

  bool dragging_ = false;
  bool isClone_ = false;
  int32_t touchId_ = -1;
  double pressTime_ = 0;
  Ref<Transform> parent_;
  Ref<Grid> grid_;
  Ref<Table> table_;
};

// Where dropped items go: reparentTarget, or the container's own object.
class DragDropContainer : public MonoBehaviour {
 public:
  Ref<Transform> reparentTarget;
};

// Marks an object items may be dropped on.
class DragDropSurface : public MonoBehaviour {};

}  // namespace platform::toolkit
