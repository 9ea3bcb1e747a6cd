#pragma once
// The camera that dispatches touches to the UI. Each frame it looks at the
// first touch: the UI element under it is the nearest collider its camera's
// ray meets on the layers that camera draws. A touch that begins makes that
// element (or, over no element, the UI root) the selected object; a touch
// that ends over the element it began on clicks it: its buttons
// (ButtonScale::OnClick) and its listener's handlers (EventListener), in
// that order. Code and tests may also set the selection directly.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform::toolkit {

class UICamera : public MonoBehaviour {
 public:
  // The UI element that took the last press (weak: null once destroyed).
  static GameObject* selectedObject() { return selected_.get(); }
  static void set_selectedObject(GameObject* go) { selected_ = go; }
  // The UI element under the current first touch, or nullptr.
  static GameObject* hoveredObject() { return hovered_.get(); }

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
  // platform::render::Camera on this object.
  GameObject* Raycast(Vector2 screenPoint) const;

  // Routes this frame's first touch (see above).
  void Update() override;

  // Forgets the selection, the hovered and pressed elements and the root
  // (GlobalState::Reset runs it).
  static void ResetStatics();

 private:
  static void Click(GameObject* go);

  static inline Ref<GameObject> selected_;
  static inline Ref<GameObject> hovered_;
  static inline Ref<GameObject> pressed_;
  static inline Ref<GameObject> uiRoot_;
  static inline const bool resetRegistered_ = GlobalState::Register("UICamera", &ResetStatics);
};

}  // namespace platform::toolkit
