#pragma once
// The 2D colliders of the engine. Nothing casts against them headless; they
// exist because widgets that can carry either kind (the button-scale widget's
// enabled state) read and switch them.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform::physics {

class Collider2D : public Behaviour {};

class BoxCollider2D : public Collider2D {
 public:
  Vector2 offset;
  Vector2 size = {1, 1};
};

}  // namespace platform::physics
