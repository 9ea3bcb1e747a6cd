#pragma once
// Colliders of the headless engine: boxes that ray casts hit (Physics.h)
// and that UI rows and touch targets are sized by (a label can size its
// collider to its text; the language picker spaces its rows by the row
// template's collider height).

#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ray.h"

namespace platform::physics {

class Collider;

// What a ray cast hit: where, the surface's outward normal there, how far
// along the ray, and the collider (weak: null once it is destroyed).
struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  Ref<Collider> collider;

  Transform* transform() const;
  GameObject* gameObject() const;
};

// The base of the colliders. Its enabled flag is the Behaviour's; only
// enabled colliders on objects active in the hierarchy are hit.
class Collider : public Behaviour {
 public:
  Collider();
  ~Collider() override;

  // Where the ray enters the collider within maxDistance; none when it
  // misses, or when it starts inside.
  virtual std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) = 0;

 private:
  size_t slot_ = 0;  // in the list of colliders alive (BoxCollider.cpp)
};

// An axis-aligned box in the object's local space: centre and size, scaled,
// rotated and moved with the object's transform.
class BoxCollider : public Collider {
 public:
  Vector3 center;
  Vector3 size = Vector3::one();

  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) override;
};

// Registers the classes of this folder with the component registry under
// their class names ("BoxCollider": "center", "size"; "MeshCollider"). Call
// once at start-up, before bundles build their templates; calling again is
// harmless.
void RegisterComponents();

}  // namespace platform::physics
