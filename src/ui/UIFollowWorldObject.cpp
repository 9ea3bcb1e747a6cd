/*
 * Keeps a UI element at the screen position of a world object plus a pixel offset. StartFollow
 * stores the object and both cameras, and LateUpdate does nothing until a call with all three has
 * succeeded.
 */
#include "ui/UIFollowWorldObject.h"

using platform::Vector3;

void UIFollowWorldObject::Awake() { mTrans = transform(); }

void UIFollowWorldObject::StartFollow(platform::GameObject* targetObject, platform::render::Camera* worldCam,
                                      platform::render::Camera* uiCam) {
  if (targetObject == nullptr || worldCam == nullptr || uiCam == nullptr) return;
  target = targetObject;
  worldCamera = worldCam;
  uiCamera = uiCam;
  isStart = true;
}

void UIFollowWorldObject::StartFollow(platform::GameObject* targetObject, platform::render::Camera* worldCam,
                                      platform::render::Camera* uiCam, float offset_x, float offset_y) {
  // Checked here as well as in the shorter overload, so a refused call leaves the offset in use
  // untouched.
  if (targetObject == nullptr || worldCam == nullptr || uiCam == nullptr) return;
  mOffset = {offset_x, offset_y};
  StartFollow(targetObject, worldCam, uiCam);
}

void UIFollowWorldObject::LateUpdate() {
  if (!isStart || !target || !worldCamera || !uiCamera) return;
  if (!mTrans) mTrans = transform();
  Vector3 screen = worldCamera->WorldToScreenPoint(target->transform()->position());
  // The offset is added in screen space, so it stays the same number of pixels at any distance.
  screen.x += mOffset.x;
  screen.y += mOffset.y;
  const Vector3 world = uiCamera->ScreenToWorldPoint({screen.x, screen.y, 0});
  const Vector3 own = mTrans->position();
  mTrans->set_position({world.x, world.y, own.z});
}
