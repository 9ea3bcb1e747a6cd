/*
 * Turns the UI camera's press, drag and drag-end calls into moving an object and laying out the
 * containers it leaves and enters. OnDragStart checks the restriction, StartDragging either drags
 * this object or hands the touch to a copy, and both paths meet in StartSteps, which records the
 * parent, grid and table that Release works with later. dragging_ and touchId_ tie the moves in
 * between to one finger. Events go out along the way, so code after some of them checks that the
 * objects still exist.
 */
#include "platform/toolkit/DragDropItem.h"

#include <cmath>

#include "platform/assets/Instantiate.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/toolkit/Button.h"
#include "platform/toolkit/Grid.h"
#include "platform/toolkit/Services.h"
#include "platform/toolkit/UICamera.h"

namespace platform::toolkit {

namespace {

template <class T>
T* InParents(Transform* t) {
  return t != nullptr ? t->gameObject()->GetComponentInParent<T>() : nullptr;
}

// With its collider off, a dragged item does not hide what lies beneath it from the touch; Release
// turns it on again for an item that is not a clone.
void Switch(GameObject* go, bool on) {
  if (auto* box = go->GetComponent<physics::BoxCollider>()) box->set_enabled(on);
  if (auto* button = go->GetComponent<ButtonColor>()) button->set_enabled(on);
}

}  // namespace

void DragDropItem::OnPress(bool pressed) {
  if (pressed) pressTime_ = Time::realtimeSinceStartup();
}

bool DragDropItem::OwnTouch() const { return UICamera::currentTouch().fingerId == touchId_; }

void DragDropItem::OnDragStart() {
  if (!interactable || !isActiveAndEnabled()) return;
  const auto& touch = UICamera::currentTouch();
  const Vector2 moved = touch.position - touch.start;
  // The axis checks compare the whole movement since the press: with Horizontal, a move of (10,
  // -30) is refused because 10 < 30, while equal amounts pass.
  switch (restriction) {
    case Restriction::Horizontal:
      if (std::fabs(moved.x) < std::fabs(moved.y)) return;
      break;
    case Restriction::Vertical:
      if (std::fabs(moved.y) < std::fabs(moved.x)) return;
      break;
    case Restriction::PressAndHold:
      if (Time::realtimeSinceStartup() - pressTime_ < pressAndHoldDelay) return;
      break;
    case Restriction::None: break;
  }
  transform()->set_localScale(scaleVec);
  StartDragging();
}

void DragDropItem::StartDragging() {
  if (!interactable || dragging_) return;
  if (!cloneOnDrag) {
    dragging_ = true;
    touchId_ = UICamera::currentTouch().fingerId;
    StartSteps();
    if (!DragStartEvtKey.empty()) SendEvent(DragStartEvtKey, arg, gameObject());
    return;
  }
  Transform* t = transform();
  GameObject* copyGo = Instantiate(gameObject(), t->parent());
  copyGo->transform()->set_localPosition(t->localPosition());
  copyGo->transform()->set_localRotation(t->localRotation());
  copyGo->transform()->set_localScale(t->localScale());
  auto* copy = copyGo->GetComponent<DragDropItem>();
  if (copy == nullptr) return;
  // The events and OnClone run code that may destroy either object, so both are held by Ref and
  // tested before the later steps.
  Ref<GameObject> self(gameObject());
  copy->isClone_ = true;
  copy->cloneOnDrag = false;
  copy->dragging_ = true;
  copy->touchId_ = UICamera::currentTouch().fingerId;
  UICamera::HandOver(gameObject(), copyGo);
  if (!DragCloneStartOriginalEvtKey.empty()) SendEvent(DragCloneStartOriginalEvtKey, arg, gameObject());
  Ref<Component> copyRef(copy);
  if (self && copyRef) copy->OnClone(this);
  if (self && copyRef) copy->StartSteps();
  if (!self) return;
  // The touch now belongs to the copy, so the original is told here that its press and hover are
  // over.
  UICamera::Notify(gameObject(), [](UIEventTarget& target) { target.OnPress(false); });
  if (self) UICamera::Notify(gameObject(), [](UIEventTarget& target) { target.OnHover(false); });
}

void DragDropItem::OnClone(DragDropItem* original) {
  arg = original->arg;
  DragStartEvtKey = original->DragStartEvtKey;
  // The start event names the original object, not the copy, and goes out before StartSteps moves
  // the copy.
  if (!DragStartEvtKey.empty()) SendEvent(DragStartEvtKey, arg, original->gameObject());
}

void DragDropItem::StartSteps() {
  Switch(gameObject(), false);
  Transform* t = transform();
  // Recorded before SetParent: once the item hangs under root, its old parent, grid and table
  // could no longer be found from it.
  parent_ = t->parent();
  grid_ = InParents<Grid>(t->parent());
  table_ = InParents<Table>(t->parent());
  if (root) t->SetParent(root.get());
  const Vector3 at = t->localPosition();
  t->set_localPosition({at.x, at.y, 0});
  if (table_) table_->Reposition();
  // Without root the item is still a child and gets a cell too: a copy of a row in a three-row
  // grid starts in the fourth cell.
  if (grid_ && startMove) grid_->Reposition();
}

void DragDropItem::OnDrag(Vector2 delta) {
  if (!dragging_ || !interactable || !isActiveAndEnabled() || !OwnTouch()) return;
  const Vector3 at = transform()->localPosition();
  transform()->set_localPosition({at.x + delta.x, at.y + delta.y, at.z});
  if (!DraggingEvtKey.empty()) SendEvent(DraggingEvtKey, arg, gameObject());
}

void DragDropItem::OnDragEnd() {
  transform()->set_localScale({1, 1, 1});
  if (!interactable || !isActiveAndEnabled() || !dragging_ || !OwnTouch()) return;
  Ref<GameObject> self(gameObject());
  Ref<GameObject> surface(UICamera::hoveredObject());
  // Release may destroy the item or run event code that does, so the key and argument are copied
  // first.
  const std::string key = DragEndEvtKey, what = arg;
  Release(surface.get());
  if (!key.empty()) SendEvent(key, what, self.get());
}

void DragDropItem::Release(GameObject* surface) {
  dragging_ = false;
  touchId_ = -1;
  // A clone is neither reparented nor reported as released; only the end event in OnDragEnd
  // follows.
  if (isClone_) {
    GameObject::Destroy(gameObject());
    return;
  }
  Switch(gameObject(), true);
  Transform* t = transform();
  auto* container = surface != nullptr ? InParents<DragDropContainer>(surface->transform()) : nullptr;
  Transform* into = container != nullptr
                        ? (container->reparentTarget ? container->reparentTarget.get() : container->transform())
                        : parent_.get();
  // A container's target can be the item itself, which must not become its own parent.
  if (into != nullptr && into != t) t->SetParent(into);
  // The grid and table it left close their gap (or take it back).
  if (table_) table_->Reposition();
  // Row 0 dropped at y -180, with rows at -100 and -200, gives fromIndex 0 and toIndex 2, and the
  // two swap. With no row near enough toIndex is -1 and ChangePos only lays the grid out.
  if (isExchange && grid_) {
    fromIndex = grid_->GetGameObjIndex(t);
    toIndex = grid_->GetClosestGameObj(t, fromIndex);
    grid_->ChangePos(t, fromIndex, toIndex);
  } else if (grid_) {
    grid_->Reposition();
  }
  if (!DragReleaseEvtKey.empty()) SendEvent(DragReleaseEvtKey, arg, surface);
}

}  // namespace platform::toolkit
