#pragma once
// Box colliders of the headless engine. Nothing simulates or ray-casts yet:
// the collider is the box that UI rows and touch targets are sized by
// (a label can size its collider to its text; the language picker spaces its
// rows by the row template's collider height).

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform::physics {

// An axis-aligned box in the object's local space. Its enabled flag is the
// Behaviour's.
class BoxCollider : public Behaviour {
 public:
  Vector3 center;
  Vector3 size = Vector3::one();
};

// Registers the classes of this folder with the component registry under
// their class names ("BoxCollider": "center", "size"). Call once at start-up,
// before bundles build their templates; calling again is harmless.
void RegisterComponents();

}  // namespace platform::physics
