/*
 * Reads and switches an object's collider. Both functions look for a 3D collider first and a 2D
 * one only without it, so on an object with both, only the 3D one is read or written.
 */
#include "platform/toolkit/ColliderSwitch.h"

#include "platform/core/GameObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider2D.h"

namespace platform::toolkit {

std::optional<bool> ColliderEnabled(const Component& on) {
  if (auto* c = on.GetComponent<physics::Collider>()) return c->enabled();
  if (auto* c2 = on.GetComponent<physics::Collider2D>()) return c2->enabled();
  return std::nullopt;
}

bool SetColliderEnabled(Component& on, bool value) {
  if (auto* c = on.GetComponent<physics::Collider>()) {
    c->set_enabled(value);
    return true;
  }
  if (auto* c2 = on.GetComponent<physics::Collider2D>()) {
    c2->set_enabled(value);
    return true;
  }
  return false;
}

}  // namespace platform::toolkit
