#pragma once
// Keeps a UI element over a world object once StartFollow was called: after
// every frame's updates the object's screen point (plus a pixel offset) is
// carried into the UI camera's world, and the element takes its x and y,
// keeping its own z. It follows until it is destroyed; while the object or
// a camera is gone it stays where it is.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

class UIFollowWorldObject : public platform::MonoBehaviour {
 public:
  bool isStart = false;
  platform::Ref<platform::GameObject> target;
  platform::Ref<platform::render::Camera> worldCamera;
  platform::Ref<platform::render::Camera> uiCamera;
  // Screen pixels added to the object's screen point.
  platform::Vector2 mOffset;

  // Ignored when any of the three is missing.
  void StartFollow(platform::GameObject* targetObject, platform::render::Camera* worldCam,
                   platform::render::Camera* uiCam);
  void StartFollow(platform::GameObject* targetObject, platform::render::Camera* worldCam,
                   platform::render::Camera* uiCam, float offset_x, float offset_y);

  void Awake() override;
  void LateUpdate() override;

 private:
  platform::Ref<platform::Transform> mTrans;
};
