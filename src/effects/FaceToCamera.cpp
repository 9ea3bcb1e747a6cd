/*
 * Turns the board in LateUpdate, after the frame's ordinary updates have moved things. Start falls
 * back to the main camera, a filled camera list overrides the target each frame, and the target is
 * then either faced or has its angles copied.
 */
#include "effects/FaceToCamera.h"

#include "platform/core/GameObject.h"

using platform::Transform;
using platform::Vector3;

namespace com::engine {

namespace {

// NONE also ends up at y, so callers check for a lock first.
float& AxisOf(Vector3& v, FaceToCamera::LockAxis axis) {
  switch (axis) {
    case FaceToCamera::LockAxis::X: return v.x;
    case FaceToCamera::LockAxis::Z: return v.z;
    default: return v.y;
  }
}

}  // namespace

void FaceToCamera::Start() {
  if (!target) {
    if (auto* main = platform::render::Camera::main()) target = main->transform();
  }
}

void FaceToCamera::LateUpdate() {
  if (!cameras.empty()) {
    target = nullptr;
    for (const auto& c : cameras) {
      if (c && c->gameObject()->activeSelf()) {
        target = c->transform();
        break;
      }
    }
  }
  Transform* t = target.get();
  if (t == nullptr) return;
  const bool locked = lockAxis != LockAxis::NONE;
  Transform* self = transform();
  if (!lookAt) {
    Vector3 e = t->eulerAngles();
    if (locked) AxisOf(e, lockAxis) = 0;
    self->set_eulerAngles(e);
  } else if (space == platform::Space::Self) {
    Vector3 p = self->InverseTransformPoint(t->position());
    if (locked) AxisOf(p, lockAxis) = 0;
    self->LookAt(self->TransformPoint(p), self->up());
  } else {
    Vector3 p = t->position();
    // Levels the target with the board: (3, 4, 0) seen from the origin with Y locked becomes (3,
    // 0, 0), so the board stays upright.
    if (locked) {
      Vector3 own = self->position();
      AxisOf(p, lockAxis) = AxisOf(own, lockAxis);
    }
    self->LookAt(p, Vector3::up());
  }
}

}  // namespace com::engine
