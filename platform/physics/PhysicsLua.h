#pragma once
// What Lua sees of the physics: the hit record as a value (a copy crosses),
// and the colliders. The specialisation below must be visible wherever a hit
// record is handed to Lua.

#include "platform/lua/Convert.h"
#include "platform/physics/BoxCollider.h"

namespace platform::lua {
template <>
struct Convert<physics::RaycastHit> : ValueConvert<physics::RaycastHit> {};
}  // namespace platform::lua

namespace platform::physics {
// Adds the bindings (Physics_lua.cpp) to every Lua state made afterwards; a
// second call adds nothing.
void RegisterPhysicsLua();
}  // namespace platform::physics
