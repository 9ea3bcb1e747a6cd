#pragma once
// The projected-shadow kit's target: the component on a shadow projector
// that casts the shadow of one transform. Headless nothing is drawn; the
// target is what callers set and read.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace platform::render {

class ProjectedShadow : public MonoBehaviour {
 public:
  void SetTarget(Transform* target) { target_ = target; }
  // Null once the target is destroyed.
  Transform* target() const { return target_.get(); }

 private:
  friend void RegisterProjectedShadow();
  Ref<Transform> target_;
};

// Registers the class for templates and copies (its target is a reference).
void RegisterProjectedShadow();

}  // namespace platform::render
