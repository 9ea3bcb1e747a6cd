#pragma once
// Keeps a UI element over a 3D object: after every frame's updates the
// target's position, seen by the game camera, is carried into the UI
// camera's view and the element's parent space. The element hides (its
// widget's alpha, or its children) while the target is off screen or behind
// the game camera, and reports every change of visibility.
//
// Without a target at start the element is destroyed (or, with
// destroyWithTarget off, the component switched off); once the target or
// the UI camera is gone, the element is destroyed. Without a game camera,
// set or found for the target's layer, the element stays where it is and
// its visibility is not decided (logged once).

#include <cstdint>
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/toolkit/Widget.h"

class UIFollowTarget : public platform::MonoBehaviour {
 public:
  using OnVisibilityChange = std::function<void(bool)>;

  OnVisibilityChange onChange;
  platform::Ref<platform::Transform> target;
  platform::Ref<platform::render::Camera> gameCamera;
  platform::Ref<platform::render::Camera> uiCamera;
  bool disableIfInvisible = true;
  bool destroyWithTarget = true;
  platform::Vector3 offset;

  // True only once an update found the target on screen.
  bool isVisible() const { return mIsVisible == 1; }

  void Awake() override;
  void Start() override;
  void LateUpdate() override;

 private:
  void Follow();
  void SetVisible(bool visible);

  platform::Ref<platform::Transform> mTrans;
  platform::Ref<platform::toolkit::Widget> mWidget;
  // -1 before the first decision, then 0 or 1.
  int32_t mIsVisible = -1;
  bool warnedNoCamera_ = false;
};
