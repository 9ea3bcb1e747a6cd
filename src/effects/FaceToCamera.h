#pragma once
// A billboard: turns its object toward a camera (the first active one of a
// list, or the main camera), with one Euler axis locked.

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace com::engine {

class FaceToCamera : public platform::MonoBehaviour {
 public:
  enum class LockAxis : int { NONE = 0, X = 1, Y = 2, Z = 3 };

  bool lookAt = true;
  platform::Ref<platform::Transform> target;
  platform::Space space = platform::Space::World;
  LockAxis lockAxis = LockAxis::Y;
  std::vector<platform::Ref<platform::render::Camera>> cameras;

  void Start() override;
  void LateUpdate() override;
};

}  // namespace com::engine
