#pragma once
// Ray casts against the colliders of the loaded scenes. Templates (what
// bundles hold) are never hit: their objects are inactive in the hierarchy.

#include <limits>
#include <vector>

#include "platform/core/Ray.h"
#include "platform/physics/BoxCollider.h"

namespace platform::physics {

class Physics {
 public:
  // Every layer but "Ignore Raycast" (2).
  static constexpr int DefaultRaycastLayers = ~(1 << 2);
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  // The nearest hit within maxDistance on the layers of layerMask (bit i:
  // layer i); false when nothing is hit.
  static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                      int layerMask = DefaultRaycastLayers);
  // Every collider the ray hits within maxDistance on those layers, one hit
  // each, in the order the colliders were made (not sorted by distance).
  static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = Infinity,
                                            int layerMask = DefaultRaycastLayers);
};

}  // namespace platform::physics
