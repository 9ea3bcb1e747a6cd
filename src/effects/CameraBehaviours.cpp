/*
 * Drives cameras and transforms from per-frame and per-render callbacks. The mirror works in three
 * steps around one render: projection before culling, winding before drawing, restore afterwards.
 * The copying and position-holding components write in LateUpdate, so they override what Update
 * did in the same frame. Targets are held as references and checked for null before use, so a
 * missing one makes the call do nothing.
 */
#include "effects/CameraBehaviours.h"

#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Matrix4x4.h"
#include "platform/render/Graphics.h"
#include "platform/toolkit/UICamera.h"

using platform::Matrix4x4;
using platform::Transform;
using platform::render::Camera;

void MirrorFlipCamera::OnPreCull() {
  Camera* cam = camera.get();
  if (cam == nullptr) return;
  // The reset must come first because the next line multiplies the current matrix. Without it the
  // flips would pile up: -1 on one frame, then -1 * -1 = 1 on the next, so the view would
  // alternate.
  cam->ResetProjectionMatrix();
  cam->set_projectionMatrix(cam->projectionMatrix() * Matrix4x4::Scale({flipHorizontal ? -1.0f : 1.0f, 1, 1}));
}

void MirrorFlipCamera::OnPreRender() {
  if (camera) platform::render::GL::invertCulling = flipHorizontal;
}

void MirrorFlipCamera::OnPostRender() {
  if (camera) platform::render::GL::invertCulling = false;
}

void SameCamera::SetMainCamera(Camera* camera) {
  camera_main = camera;
  tr_camera_main = camera ? camera->transform() : nullptr;
}

void SameCamera::OnEnable() {
  camera_my = GetComponent<Camera>();
  tr_camera = camera_my ? camera_my->transform() : nullptr;
  if (Transform* t = tr_camera.get()) t->set_localScale({1, 1, 1});
  if (isClearListen) {
    if (auto* listener = GetComponent<platform::audio::AudioListener>()) platform::Object::Destroy(listener);
  }
}

void SameCamera::LateUpdate() {
  Camera* mine = camera_my.get();
  Camera* main = camera_main.get();
  Transform* mainTr = tr_camera_main.get();
  if (mine == nullptr || main == nullptr || mainTr == nullptr || !gameObject()->activeSelf()) return;
  // Copied before the early return so that switching the main camera off also switches this one
  // off.
  mine->set_enabled(main->enabled());
  if (!main->enabled()) return;
  if (isSamePos) {
    mine->transform()->set_position(mainTr->position());
    mine->transform()->set_rotation(mainTr->rotation());
  }
  if (isSameSet) {
    mine->orthographic = main->orthographic;
    if (main->orthographic) mine->orthographicSize = main->orthographicSize;
    mine->fieldOfView = main->fieldOfView;
    mine->nearClipPlane = main->nearClipPlane;
    mine->farClipPlane = main->farClipPlane;
  }
}

void SetCameraPos::LateUpdate() {
  if (Transform* t = cameraTr.get()) t->set_position(newPos);
}

void SetTransformPos::Update() {
  Transform* t = tr.get();
  if (t == nullptr) return;
  if (setPos) {
    t->set_position(newPos);
    // Cleared only after the write, so a request made while tr is null stays pending until tr is
    // set.
    setPos = false;
  }
  if (setRotate) {
    t->set_rotation(newRotate);
    setRotate = false;
  }
}

namespace {

Camera* ToolkitUICamera() {
  for (Camera* c : Camera::allCameras())
    if (c->GetComponent<platform::toolkit::UICamera>() != nullptr) return c;
  return nullptr;
}

}  // namespace

void WeightCameraCom::OnEnable() {
  Camera* cam = nullptr;
  if (tyope == Weight_Type::UICamera)
    cam = ToolkitUICamera();
  else if (tyope == Weight_Type::MainCamera)
    cam = Camera::main();
  if (cam == nullptr) return;
  // With false the local values are kept, and the resets below then place this object exactly on
  // the camera.
  transform()->SetParent(cam->transform(), false);
  transform()->set_localPosition({0, 0, 0});
  transform()->set_localRotation(platform::Quaternion::identity());
  transform()->set_localScale({1, 1, 1});
}

void EnableDepthBuffer::Set() {
  if (!enable) return;
  if (Camera* cam = GetComponent<Camera>())
    cam->depthTextureMode = cam->depthTextureMode | platform::render::DepthTextureMode::Depth;
}
