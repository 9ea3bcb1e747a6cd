#pragma once
// The camera that dispatches touches to the UI. Each frame it looks at every
// touch: the UI element under it is the nearest collider its camera's ray
// meets on the layers that camera draws. Reports go to the element's
// UIEventTarget components (UIEvents.h), in this order within a frame:
//
//   hover    the first touch's element changed: OnHover(false) to the old
//            one, OnHover(true) to the new one (none left when no touch)
//   began    the element becomes the selected object (over no element: the
//            UI root); OnPress(true)
//   moved    past dragThreshold pixels from where it began: OnDragStart,
//            then OnDrag(delta) for that and every further move; while it
//            drags, OnDragOut to the element it leaves and OnDragOver to
//            the one it comes onto (its own element included)
//   ended    OnDragEnd when dragging, OnPress(false), then OnClick when the
//            touch ends over the element it began on
//   canceled or vanished: as ended, without the click
//
// A click on the screen is also reported to Lua as "ON_CLICK_UI" with
// "x,y,0" (the touch's pixels, shortest form) and the clicked element. Every
// report then goes to the generic event handler too, when one is set.
//
// The camera that handled the last touch (currentCamera) and the world point
// of the last hit (lastWorldPosition) are kept for widgets that need them.

#include <cstdint>
#include <map>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform::render {
class Camera;
}

namespace platform::toolkit {

class UIEventTarget;

// A touch as the UI camera routes it.
struct UITouch {
  int32_t fingerId = -1;
  Vector2 position{};
  // Where it began.
  Vector2 start{};
  // The element it pressed (where it began) and the one under it now.
  Ref<GameObject> pressed;
  Ref<GameObject> current;
};

// Where the input comes from: headless, every touch is a Touch.
enum class ControlScheme : int32_t { Mouse = 0, Touch = 1, Controller = 2 };

class UICamera : public MonoBehaviour {
 public:
  // The UI element that took the last press (weak: null once destroyed).
  static GameObject* selectedObject() { return selected_.get(); }
  static void set_selectedObject(GameObject* go) { selected_ = go; }
  // The UI element under the current first touch, or nullptr.
  static GameObject* hoveredObject() { return hovered_.get(); }
  // True while the element is hovered (the first touch is over it).
  static bool IsHighlighted(const GameObject* go) { return go != nullptr && go == hovered_.get(); }

  // The camera of the UI camera that handled the last touch, or nullptr.
  static render::Camera* currentCamera();
  // Where the last touch hit a UI element, in world space.
  static Vector3 lastWorldPosition() { return lastWorldPosition_; }
  // The touch being routed (during a report), or the last one routed.
  using CurrentTouch = UITouch;
  static const CurrentTouch& currentTouch() { return currentTouch_; }
  // The touches pressing `from` press `to` from now on (a dragged copy takes
  // over its original's touch).
  static void HandOver(GameObject* from, GameObject* to);
  // The object that hears every report after the element (none: nobody).
  static inline Ref<GameObject> genericEventHandler;
  static inline ControlScheme currentScheme = ControlScheme::Touch;
  // Screen pixels a touch moves before it drags.
  static inline float dragThreshold = 10.0f;

  // The persistent UI root, which presses outside every widget land on.
  static GameObject* uiRoot() { return uiRoot_.get(); }
  static void SetUIRoot(GameObject* go) { uiRoot_ = go; }

  // True when the selected object exists and is not the UI root. No side effect.
  static bool IsOnUI() {
    GameObject* selected = selectedObject();
    return selected != nullptr && selected != uiRoot();
  }
  // The toolkit's own test: the current touch is over a UI element (the
  // hovered object exists and is not the UI root).
  static bool IsPointerOverUI() {
    GameObject* hovered = hoveredObject();
    return hovered != nullptr && hovered != uiRoot();
  }

  // The UI element at a screen point (pixels), or nullptr: needs a
  // platform::render::Camera on this object. `hitPoint` gets the world point.
  GameObject* Raycast(Vector2 screenPoint, Vector3* hitPoint = nullptr) const;

  // Routes this frame's touches (see above).
  void Update() override;

  // Sends one report to every active and enabled UIEventTarget on `go`, in
  // their order, until the object is destroyed. A report that throws is
  // logged and the next one still runs.
  template <class F>
  static void Notify(GameObject* go, F&& report);

  // Forgets the selection, the hovered and pressed elements, the current
  // camera and the root (GlobalState::Reset runs it).
  static void ResetStatics();

 private:
  struct Pressed {
    Ref<GameObject> element;
    Vector2 start;
    bool dragging = false;
    bool seen = false;
    // The element a dragging touch was last over.
    Ref<GameObject> over;
  };
  static void Release(Pressed& p, bool click, GameObject* under, Vector2 position);
  static void NotifyEach(GameObject* go, void (*report)(UIEventTarget&, const void*), const void* data);
  static void NotifyTargets(GameObject* go, void (*report)(UIEventTarget&, const void*), const void* data);

  static inline Ref<GameObject> selected_;
  static inline Ref<GameObject> hovered_;
  static inline std::map<int32_t, Pressed> pressed_;
  static inline Ref<Object> camera_;
  static inline Vector3 lastWorldPosition_;
  static inline Ref<GameObject> uiRoot_;
  static inline CurrentTouch currentTouch_;
  static inline const bool resetRegistered_ = GlobalState::Register("UICamera", &ResetStatics);
};

template <class F>
void UICamera::Notify(GameObject* go, F&& report) {
  NotifyEach(
      go, [](UIEventTarget& t, const void* f) { (*static_cast<const std::remove_reference_t<F>*>(f))(t); }, &report);
}

}  // namespace platform::toolkit
