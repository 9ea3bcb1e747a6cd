#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider2D.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/assets/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/Physics.h"

namespace platform::physics {

namespace {

// Every collider alive, in the order they were made. Colliders join in their
// constructor and leave in their destructor, so the list never dangles. A
// collider that goes leaves a hole (its slot is known, so going costs the
// same however many there are, as when a map strips thousands at load); the
// holes are squeezed out once they are half the list.
struct ColliderList {
  std::vector<Collider*> slots;
  size_t holes = 0;
};
ColliderList& List() {
  static ColliderList list;
  return list;
}
std::vector<Collider*> AllColliders() {
  std::vector<Collider*> out;
  out.reserve(List().slots.size() - List().holes);
  for (Collider* c : List().slots)
    if (c != nullptr) out.push_back(c);
  return out;
}

bool Hittable(const Collider* c, int layerMask) {
  const GameObject* go = c->gameObject();
  return go != nullptr && !c->IsDestroyed() && c->enabled() && go->activeInHierarchy() &&
         (layerMask & (1 << go->layer())) != 0;
}

}  // namespace

Transform* RaycastHit::transform() const {
  Collider* c = collider.get();
  return c ? c->transform() : nullptr;
}

GameObject* RaycastHit::gameObject() const {
  Collider* c = collider.get();
  return c ? c->gameObject() : nullptr;
}

Collider::Collider() {
  slot_ = List().slots.size();
  List().slots.push_back(this);
}

Collider::~Collider() {
  ColliderList& list = List();
  list.slots[slot_] = nullptr;
  if (++list.holes * 2 <= list.slots.size()) return;
  size_t kept = 0;
  for (Collider* c : list.slots) {
    if (c == nullptr) continue;
    c->slot_ = kept;
    list.slots[kept++] = c;
  }
  list.slots.resize(kept);
  list.holes = 0;
}

std::optional<RaycastHit> BoxCollider::Raycast(const Ray& ray, float maxDistance) {
  const Transform* t = transform();
  if (t == nullptr) return std::nullopt;
  // In the box's local space the ray is o + s * d with the same parameter s
  // as in the world, since the world direction has unit length.
  const Vector3 o = t->InverseTransformPoint(ray.origin);
  const Vector3 d = t->InverseTransformPoint(ray.origin + ray.direction) - o;
  const Vector3 half = size / 2.0f;
  const float lo[3] = {center.x - std::fabs(half.x), center.y - std::fabs(half.y), center.z - std::fabs(half.z)};
  const float hi[3] = {center.x + std::fabs(half.x), center.y + std::fabs(half.y), center.z + std::fabs(half.z)};
  const float oo[3] = {o.x, o.y, o.z};
  const float dd[3] = {d.x, d.y, d.z};
  float enter = -Physics::Infinity;
  float leave = Physics::Infinity;
  int axis = -1;
  float sign = 0;
  for (int i = 0; i < 3; ++i) {
    if (dd[i] == 0) {
      if (oo[i] < lo[i] || oo[i] > hi[i]) return std::nullopt;
      continue;
    }
    float a = (lo[i] - oo[i]) / dd[i];
    float b = (hi[i] - oo[i]) / dd[i];
    float faceSign = -1;  // entering through the low face
    if (a > b) {
      std::swap(a, b);
      faceSign = 1;
    }
    if (a > enter) {
      enter = a;
      axis = i;
      sign = faceSign;
    }
    leave = std::min(leave, b);
    if (enter > leave) return std::nullopt;
  }
  // A ray that starts inside (or on) the box does not hit it.
  if (axis < 0 || enter <= 0 || enter > maxDistance) return std::nullopt;
  Vector3 localNormal;
  (axis == 0 ? localNormal.x : axis == 1 ? localNormal.y : localNormal.z) = sign;
  RaycastHit hit;
  hit.distance = enter;
  hit.point = ray.GetPoint(enter);
  const Vector3 scale = t->lossyScale();
  Vector3 n =
      t->rotation() * Vector3{scale.x != 0 ? localNormal.x / scale.x : 0, scale.y != 0 ? localNormal.y / scale.y : 0,
                              scale.z != 0 ? localNormal.z / scale.z : 0};
  const float m = n.magnitude();
  hit.normal = m > 0 ? n / m : Vector3{};
  hit.collider = this;
  return hit;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
  bool found = false;
  for (Collider* c : AllColliders()) {
    if (!Hittable(c, layerMask)) continue;
    if (auto h = c->Raycast(ray, maxDistance); h && (!found || h->distance < hit.distance)) {
      hit = *h;
      found = true;
    }
  }
  return found;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
  std::vector<RaycastHit> hits;
  for (Collider* c : AllColliders()) {
    if (!Hittable(c, layerMask)) continue;
    if (auto h = c->Raycast(ray, maxDistance)) hits.push_back(*h);
  }
  return hits;
}

void RegisterComponents() {
  ComponentRegistry::Register<BoxCollider>("BoxCollider")
      .Field("center", &BoxCollider::center)
      .Field("size", &BoxCollider::size);
  // Its mesh is not saved: a mesh collider in a bundle takes its filter's.
  ComponentRegistry::Register<MeshCollider>("MeshCollider");
  ComponentRegistry::Register<BoxCollider2D>("BoxCollider2D")
      .Field("offset", &BoxCollider2D::offset)
      .Field("size", &BoxCollider2D::size);
}

}  // namespace platform::physics
