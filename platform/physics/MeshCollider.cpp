#include "platform/physics/MeshCollider.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace platform::physics {

std::optional<RaycastHit> MeshCollider::Raycast(const Ray& ray, float maxDistance) {
  const Transform* t = transform();
  const render::Mesh* mesh = sharedMesh.get();
  if (mesh == nullptr && gameObject() != nullptr)
    if (auto* filter = gameObject()->GetComponent<render::MeshFilter>()) mesh = filter->sharedMesh();
  if (t == nullptr || mesh == nullptr) return std::nullopt;

  const auto& v = mesh->vertices();
  const auto& tri = mesh->triangles();
  std::optional<RaycastHit> best;
  // Moeller-Trumbore on the world-space triangles.
  for (size_t i = 0; i + 2 < tri.size(); i += 3) {
    const Vector3 a = t->TransformPoint(v[static_cast<size_t>(tri[i])]);
    const Vector3 b = t->TransformPoint(v[static_cast<size_t>(tri[i + 1])]);
    const Vector3 c = t->TransformPoint(v[static_cast<size_t>(tri[i + 2])]);
    const Vector3 e1 = b - a, e2 = c - a;
    const Vector3 p = Vector3::Cross(ray.direction, e2);
    const float det = Vector3::Dot(e1, p);
    if (std::fabs(det) < 1e-12f) continue;  // parallel, or a degenerate triangle
    const float inv = 1.0f / det;
    const Vector3 s = ray.origin - a;
    const float u = Vector3::Dot(s, p) * inv;
    if (u < 0 || u > 1) continue;
    const Vector3 q = Vector3::Cross(s, e1);
    const float w = Vector3::Dot(ray.direction, q) * inv;
    if (w < 0 || u + w > 1) continue;
    const float d = Vector3::Dot(e2, q) * inv;
    if (d <= 0 || d > maxDistance || (best && d >= best->distance)) continue;
    Vector3 n = Vector3::Cross(e1, e2);
    const float m = n.magnitude();
    n = m > 0 ? n / m : Vector3{};
    if (Vector3::Dot(n, ray.direction) > 0) n = -n;  // facing the ray
    RaycastHit hit;
    hit.distance = d;
    hit.point = ray.GetPoint(d);
    hit.normal = n;
    hit.collider = this;
    best = hit;
  }
  return best;
}

}  // namespace platform::physics
