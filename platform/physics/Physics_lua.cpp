// Lua bindings of the physics: `RaycastHit` (point, normal, distance,
// collider, transform; read only), `Collider` and `BoxCollider` (center,
// size). The colliders carry their own enabled, gameObject and transform, so
// they bind whether or not the engine's Component classes are bound.

#include "platform/core/GameObject.h"
#include "platform/lua/Bind.h"
#include "platform/physics/PhysicsLua.h"

namespace platform::physics {

namespace {

void BindPhysics(lua::LuaState& s) {
  lua::Class<Collider>(s, "Collider")
      .Property("enabled", &Collider::enabled, &Collider::set_enabled)
      .Property("gameObject", [](const Collider& c) { return c.gameObject(); })
      .Property("transform", [](const Collider& c) { return c.transform(); });
  lua::Class<BoxCollider>(s, "BoxCollider")
      .Base<Collider>()
      .Field("center", &BoxCollider::center)
      .Field("size", &BoxCollider::size);
  lua::Class<RaycastHit>(s, "RaycastHit")
      .ReadOnly("point", &RaycastHit::point)
      .ReadOnly("normal", &RaycastHit::normal)
      .ReadOnly("distance", &RaycastHit::distance)
      .Property("collider", [](const RaycastHit& h) { return h.collider.get(); })
      .Property("transform", [](const RaycastHit& h) { return h.transform(); });
}

}  // namespace

void RegisterPhysicsLua() { lua::Registry::AddOnce({BindPhysics}); }

}  // namespace platform::physics
