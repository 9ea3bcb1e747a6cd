/*
 * Turns the frame's touches into reports for the UI elements under them. Update casts a ray for
 * each touch, refreshes the shared current touch and hover state, then starts, drags or ends the
 * press kept in pressed_ under the finger's id. Reports pass through Notify to the element and
 * then the generic handler, while Release closes a press and decides whether it was a click. Since
 * reports run foreign code that may destroy objects or change presses, state is stored before
 * reporting and elements are held by weak handles. Presses that no touch renewed in a frame are
 * released at its end.
 */
#include "platform/toolkit/UICamera.h"

#include <charconv>
#include <exception>
#include <string>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/Screen.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/toolkit/Services.h"
#include "platform/toolkit/UIEvents.h"

namespace platform::toolkit {

namespace {

// The shortest text that reads back as the same number ("100", "200.5"),
// whatever the process locale.
std::string ShortNumber(float v) {
  char buf[32];
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  // to_chars writes no terminating zero, so the string is built from the range it returns.
  return std::string(buf, r.ptr);
}

}  // namespace

// The handle is typed as Object and has to be cast back; an empty handle gives nullptr.
render::Camera* UICamera::currentCamera() { return dynamic_cast<render::Camera*>(camera_.get()); }

GameObject* UICamera::Raycast(Vector2 screenPoint, Vector3* hitPoint) const {
  const auto* camera = GetComponent<render::Camera>();
  // Without an active camera no touch finds an element, so presses fall to the UI root.
  if (camera == nullptr || !camera->isActiveAndEnabled()) return nullptr;
  physics::RaycastHit hit;
  const Ray ray = camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0});
  // hitPoint is written only on a hit, so callers must test the result before reading it.
  if (!physics::Physics::Raycast(ray, hit, camera->farClipPlane, camera->cullingMask)) return nullptr;
  if (hitPoint != nullptr) *hitPoint = hit.point;
  return hit.gameObject();
}

void UICamera::NotifyEach(GameObject* go, void (*report)(UIEventTarget&, const void*), const void* data) {
  if (go == nullptr) return;
  NotifyTargets(go, report, data);
  // Read after the element's reports, since one of them may have changed or destroyed the handler.
  // A handler that is the element itself is not told twice, and with no element it hears nothing.
  GameObject* generic = genericEventHandler.get();
  if (generic != nullptr && generic != go) NotifyTargets(generic, report, data);
}

void UICamera::NotifyTargets(GameObject* go, void (*report)(UIEventTarget&, const void*), const void* data) {
  Ref<GameObject> target(go);
  // Reports may add or destroy components: walk a snapshot of weak handles.
  std::vector<Ref<Component>> components;
  for (Component* c : go->GetComponents<Component>())
    if (dynamic_cast<UIEventTarget*>(c) != nullptr) components.emplace_back(c);
  for (const Ref<Component>& c : components) {
    // Tested before each component, so a report that hides or destroys the object silences the
    // remaining ones.
    if (!target || !target->activeInHierarchy()) return;
    Component* component = c.get();
    if (component == nullptr) continue;
    // Only Behaviours can be switched off; a target of another component type is reported to as
    // long as its object is active.
    if (auto* b = dynamic_cast<Behaviour*>(component); b != nullptr && !b->isActiveAndEnabled()) continue;
    try {
      report(*dynamic_cast<UIEventTarget*>(component), data);
    } catch (const std::exception& e) {
      Log(LogType::Error, std::string("UICamera: a report to '") + go->name() + "' failed: " + e.what(), component);
    }
  }
}

void UICamera::Release(Pressed& p, bool click, GameObject* under, Vector2 position) {
  GameObject* element = p.element.get();
  // An element destroyed during the press ends it silently, for the generic handler too.
  if (element == nullptr) return;
  Ref<GameObject> keep(element);
  if (p.dragging) Notify(element, [](UIEventTarget& t) { t.OnDragEnd(); });
  if (keep) Notify(element, [](UIEventTarget& t) { t.OnPress(false); });
  if (!click || !keep || element != under) return;
  // The click is not sent through Notify because the Lua report has to come between the element
  // and the generic handler.
  NotifyTargets(
      element, [](UIEventTarget& t, const void*) { t.OnClick(); }, nullptr);
  // The bounds are inclusive, so 0 and the full width or height count as on the screen. An element
  // destroyed by its own click makes no Lua report.
  if (keep && position.x >= 0 && position.y >= 0 && position.x <= static_cast<float>(Screen::width) &&
      position.y <= static_cast<float>(Screen::height)) {
    SendEvent("ON_CLICK_UI", ShortNumber(position.x) + "," + ShortNumber(position.y) + ",0", element);
  }
  GameObject* generic = genericEventHandler.get();
  if (generic != nullptr && generic != element)
    NotifyTargets(
        generic, [](UIEventTarget& t, const void*) { t.OnClick(); }, nullptr);
}

void UICamera::HandOver(GameObject* from, GameObject* to) {
  for (auto& [id, p] : pressed_)
    if (from != nullptr && p.element.get() == from) p.element = to;
}

void UICamera::Update() {
  for (auto& [id, p] : pressed_) p.seen = false;
  const int count = Input::touchCount();
  for (int i = 0; i < count; ++i) {
    const Touch touch = Input::GetTouch(i);
    Vector3 hitPoint;
    GameObject* under = Raycast(touch.position, &hitPoint);
    {
      auto known = pressed_.find(touch.fingerId);
      const bool isKnown = known != pressed_.end();
      // Filled in before any report for this touch. On an ending touch the press is still in the
      // map here, so release handlers can read what was pressed and where it began.
      currentTouch_ = {
          touch.fingerId, touch.position, isKnown ? known->second.start : touch.position,
          isKnown ? known->second.element : Ref<GameObject>(touch.phase == TouchPhase::Began ? under : nullptr),
          Ref<GameObject>(under)};
    }
    camera_ = GetComponent<render::Camera>();
    if (under != nullptr) lastWorldPosition_ = hitPoint;
    // Hover follows only the first touch. hovered_ changes before the reports, so handlers already
    // see the new element.
    if (i == 0 && hovered_.get() != under) {
      GameObject* old = hovered_.get();
      hovered_ = under;
      Notify(old, [](UIEventTarget& t) { t.OnHover(false); });
      Notify(under, [](UIEventTarget& t) { t.OnHover(true); });
    }
    switch (touch.phase) {
      case TouchPhase::Began: {
        selected_ = under != nullptr ? under : uiRoot();
        Pressed& p = pressed_[touch.fingerId];
        // Stored before OnPress, so a handler can pass the press on with HandOver. A press over
        // nothing is stored too, with a null element that later moves ignore.
        p = Pressed{Ref<GameObject>(under), touch.position, false, true};
        Notify(under, [](UIEventTarget& t) { t.OnPress(true); });
        break;
      }
      case TouchPhase::Ended:
      case TouchPhase::Canceled: {
        auto it = pressed_.find(touch.fingerId);
        if (it == pressed_.end()) break;
        // Copied and erased before the reports, which may themselves change pressed_.
        Pressed p = it->second;
        pressed_.erase(it);
        Release(p, touch.phase == TouchPhase::Ended, under, touch.position);
        break;
      }
      default: {
        auto it = pressed_.find(touch.fingerId);
        if (it == pressed_.end()) break;
        Pressed& p = it->second;
        // Set for resting touches as well as moving ones; otherwise the loop at the end would
        // release a finger that is still down.
        p.seen = true;
        GameObject* element = p.element.get();
        if (element == nullptr) break;
        const Vector2 delta = touch.deltaPosition;
        if (!p.dragging) {
          const Vector2 moved = touch.position - p.start;
          // Squared lengths avoid a root. Exactly 10 pixels at the default threshold is not yet a
          // drag, and the distance counts from the start, so slow moves add up.
          if (moved.x * moved.x + moved.y * moved.y <= dragThreshold * dragThreshold) break;
          p.dragging = true;
          Notify(element, [](UIEventTarget& t) { t.OnDragStart(); });
        }
        if (delta.x != 0 || delta.y != 0) Notify(element, [delta](UIEventTarget& t) { t.OnDrag(delta); });
        // `over` is empty when a drag starts, so the pressed element gets its own OnDragOver
        // first, with no OnDragOut before it.
        if (p.over.get() != under) {
          // Copies: a report may end this touch's entry.
          const Ref<GameObject> left = p.over;
          const Ref<GameObject> entered(under);
          p.over = entered;
          Notify(left.get(), [](UIEventTarget& t) { t.OnDragOut(); });
          Notify(entered.get(), [](UIEventTarget& t) { t.OnDragOver(); });
        }
        break;
      }
    }
  }
  if (count == 0 && hovered_) {
    GameObject* old = hovered_.get();
    hovered_ = nullptr;
    Notify(old, [](UIEventTarget& t) { t.OnHover(false); });
  }
  // A finger that vanished without an end is released where it was, unclicked.
  for (auto it = pressed_.begin(); it != pressed_.end();) {
    if (it->second.seen) {
      ++it;
      continue;
    }
    Pressed p = it->second;
    // erase yields the next entry, and the press is out of the map before its reports run.
    it = pressed_.erase(it);
    // With click false, Release returns before it reads the element under the touch or the
    // position, so empty values will do.
    Release(p, false, nullptr, {});
  }
}

void UICamera::ResetStatics() {
  // State is dropped without reports: hovered and pressed elements hear no OnHover(false) or
  // OnPress(false). dragThreshold keeps its value.
  selected_ = nullptr;
  hovered_ = nullptr;
  pressed_.clear();
  camera_ = nullptr;
  lastWorldPosition_ = {};
  uiRoot_ = nullptr;
  genericEventHandler = nullptr;
  currentTouch_ = {};
  currentScheme = ControlScheme::Touch;
}

}  // namespace platform::toolkit
