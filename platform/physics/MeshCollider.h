#pragma once
// A collider shaped by a mesh's triangles: its own sharedMesh when set, else
// the mesh of the mesh filter on its object. Triangles are hit from either
// side.

#include <memory>

#include "platform/physics/BoxCollider.h"
#include "platform/render/Mesh.h"

namespace platform::physics {

class MeshCollider : public Collider {
 public:
  std::shared_ptr<render::Mesh> sharedMesh;

  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) override;
};

}  // namespace platform::physics
