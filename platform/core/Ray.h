#pragma once
// A half-line in world space: where it starts and the unit direction it goes.

#include "platform/core/Math.h"

namespace platform {

struct Ray {
  Vector3 origin;
  Vector3 direction{0, 0, 1};

  Ray() = default;
  // The direction is normalised; a zero direction stays zero.
  Ray(Vector3 o, Vector3 d) : origin(o), direction(d) {
    const float m = d.magnitude();
    if (m > 0) direction = d / m;
  }
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace platform
