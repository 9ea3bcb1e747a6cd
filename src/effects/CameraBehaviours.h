#pragma once
// Components that act on cameras or hold transforms where Lua puts them: a
// mirrored view, a camera copying another, position setters, a parent
// switch to the main or UI camera and the depth-texture switch.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

// Mirrors the view left to right: the projection is flipped before culling,
// and the inverted culling is on only while this camera renders, so other
// cameras draw their faces as usual.
class MirrorFlipCamera : public platform::MonoBehaviour, public platform::render::CameraCallbacks {
 public:
  bool flipHorizontal = true;

  void Awake() override { camera = GetComponent<platform::render::Camera>(); }
  void OnPreCull() override;
  void OnPreRender() override;
  void OnPostRender() override;

 private:
  platform::Ref<platform::render::Camera> camera;
};

// Keeps its camera where the camera to copy is, with its settings.
class SameCamera : public platform::MonoBehaviour {
 public:
  bool isClearListen = true;
  bool isSamePos = true;
  bool isSameSet = true;

  // An absent camera clears both the camera and its transform.
  void SetMainCamera(platform::render::Camera* camera);

  void OnEnable() override;
  void LateUpdate() override;

 private:
  platform::Ref<platform::render::Camera> camera_my;
  platform::Ref<platform::render::Camera> camera_main;
  platform::Ref<platform::Transform> tr_camera;
  platform::Ref<platform::Transform> tr_camera_main;
};

// Holds cameraTr at the position Lua set, after every frame's updates.
class SetCameraPos : public platform::MonoBehaviour {
 public:
  platform::Ref<platform::Transform> cameraTr;
  void SetPos(platform::Vector3 position) { newPos = position; }
  void LateUpdate() override;

 private:
  platform::Vector3 newPos;
};

// Applies a position or rotation Lua set once, on the next frame.
class SetTransformPos : public platform::MonoBehaviour {
 public:
  platform::Ref<platform::Transform> tr;
  void SetPos(platform::Vector3 position) {
    newPos = position;
    setPos = true;
  }
  void SetRotate(platform::Quaternion rotation) {
    newRotate = rotation;
    setRotate = true;
  }
  void Update() override;

 private:
  platform::Vector3 newPos;
  platform::Quaternion newRotate;
  bool setPos = false;
  bool setRotate = false;
};

class WeightCameraCom : public platform::MonoBehaviour {
 public:
  enum class Weight_Type : int { MainCamera = 0, UICamera = 1 };
  Weight_Type tyope = Weight_Type::MainCamera;

  void OnEnable() override;
};

class EnableDepthBuffer : public platform::MonoBehaviour {
 public:
  bool enable = true;
  void Start() override { Set(); }
  void Set();
};
