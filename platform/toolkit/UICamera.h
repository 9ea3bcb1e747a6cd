#pragma once
// The camera that dispatches touches to the UI. Headless it dispatches
// nothing by itself: input code (and tests) set the object that took the
// last press, and the system sets the persistent UI root at start-up.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace platform::toolkit {

class UICamera : public MonoBehaviour {
 public:
  // The UI element that took the last press (weak: null once destroyed).
  static GameObject* selectedObject() { return selected_.get(); }
  static void set_selectedObject(GameObject* go) { selected_ = go; }

  // The persistent UI root, which presses outside every widget land on.
  static GameObject* uiRoot() { return uiRoot_.get(); }
  static void SetUIRoot(GameObject* go) { uiRoot_ = go; }

  // True when the selected object exists and is not the UI root. No side effect.
  static bool IsOnUI() {
    GameObject* selected = selectedObject();
    return selected != nullptr && selected != uiRoot();
  }

 private:
  static inline Ref<GameObject> selected_;
  static inline Ref<GameObject> uiRoot_;
};

}  // namespace platform::toolkit
