#pragma once
// Buttons are switched on and off through their object's collider (3D, or
// else 2D), which is what the UI camera hits.

#include <optional>

#include "platform/core/Component.h"

namespace platform::toolkit {

// Whether the collider on the component's object is enabled; nothing when
// the object has no collider.
std::optional<bool> ColliderEnabled(const Component& on);
// Switches that collider; false when the object has none.
bool SetColliderEnabled(Component& on, bool value);

}  // namespace platform::toolkit
