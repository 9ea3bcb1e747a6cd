/*
 * Keeps an object's place in the hierarchy and works out its world position, rotation and scale.
 * The tree itself lives in GameObject: parent_ points up, while children_, or the root list of a
 * scene, holds the objects in sibling order. World values are not stored but computed by walking
 * up the parents, so a change to a parent shows at once. SetParent joins both halves: it reads the
 * world values, moves the object, then writes local values that reproduce them.
 */
#include "platform/core/Transform.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace platform {

Transform* Transform::parent() const {
  GameObject* go = gameObject();
  return (go && go->parent_) ? go->parent_->transform() : nullptr;
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (Transform* p = t->parent()) t = p;
  return const_cast<Transform*>(t);
}

int Transform::childCount() const { return gameObject() ? static_cast<int>(gameObject()->children_.size()) : 0; }

Transform* Transform::GetChild(int index) const {
  GameObject* go = gameObject();
  if (go == nullptr || index < 0 || index >= static_cast<int>(go->children_.size())) return nullptr;
  return go->children_[static_cast<size_t>(index)]->transform();
}

// Takes one name off the path per round and follows the first matching child in sibling order,
// without going back: if two children are named "a", "a/b" looks below the first. Empty names are
// skipped, so "/a//b" equals "a/b", and an empty path gives nullptr.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (head.empty()) continue;
    const Transform* next = nullptr;
    for (int i = 0; i < current->childCount(); ++i) {
      Transform* c = current->GetChild(i);
      if (c->gameObject()->name() == head && !c->gameObject()->IsDestroyed()) {
        next = c;
        break;
      }
    }
    if (next == nullptr) return nullptr;
    current = next;
  }
  return current == this ? nullptr : const_cast<Transform*>(current);
}

// Counts among the parent's children or, for a root, among its scene's roots. An object found in
// no list also gives 0.
int Transform::GetSiblingIndex() const {
  GameObject* go = gameObject();
  if (go == nullptr) return 0;
  if (go->parent_ != nullptr) {
    auto& list = go->parent_->children_;
    for (size_t i = 0; i < list.size(); ++i)
      if (list[i].get() == go) return static_cast<int>(i);
    return 0;
  }
  if (auto* scene = World::Get().FindScene(go->scene_)) {
    for (size_t i = 0; i < scene->roots.size(); ++i)
      if (scene->roots[i].get() == go) return static_cast<int>(i);
  }
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  GameObject* go = gameObject();
  if (go == nullptr) return;
  std::vector<std::shared_ptr<GameObject>>* list = nullptr;
  if (go->parent_ != nullptr)
    list = &go->parent_->children_;
  else if (auto* scene = World::Get().FindScene(go->scene_))
    list = &scene->roots;
  if (list == nullptr) return;
  auto it = std::find_if(list->begin(), list->end(), [go](const auto& p) { return p.get() == go; });
  if (it == list->end()) return;
  // Holds the object while it is in no list; erasing its last owner would destroy it along with
  // this transform.
  auto keep = *it;
  list->erase(it);
  // Clamped after the erase, when the list is one shorter: of three siblings two remain, so 2 or
  // more means the end. SetAsLastSibling relies on this.
  index = std::clamp(index, 0, static_cast<int>(list->size()));
  list->insert(list->begin() + index, std::move(keep));
}

void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

bool Transform::IsChildOf(const Transform* ancestor) const {
  // The walk starts at this transform, which therefore counts as its own child; that is how
  // SetParent also refuses an object as its own parent.
  for (const Transform* t = this; t != nullptr; t = t->parent())
    if (t == ancestor) return true;
  return false;
}

namespace {

// Gives nullptr for a scene object, so two results are equal when both objects are in scenes or
// both in the same template.
const GameObject* TemplateRootOf(const GameObject* go) {
  if (go == nullptr || !go->isTemplate()) return nullptr;
  return go->transform()->root()->gameObject();
}

}  // namespace

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject* go = gameObject();
  if (go == nullptr) return;
  if (newParent == parent()) return;
  if (newParent != nullptr && newParent->IsChildOf(this)) return;  // would make a cycle
  // A scene object inside a template would have run callbacks a template
  // never runs, and a template object in a scene would never get them.
  const GameObject* mine = TemplateRootOf(go);
  const GameObject* theirs = newParent ? TemplateRootOf(newParent->gameObject()) : nullptr;
  // A template's root may not be placed below anything, and other template objects may move just
  // within their own template. Detaching one to no parent fails as well, since theirs is then
  // null.
  if ((mine != nullptr || theirs != nullptr) && (mine == go || mine != theirs)) {
    LogSink::Write(LogType::Error, "SetParent: '" + go->name() +
                                       "' cannot move between a template and a scene; instantiate the template or "
                                       "place a detached tree instead.");
    return;
  }

  // The world values and the active state must be read before the detach, which clears parent_ and
  // so changes what they are computed from.
  Vector3 worldPos = position();
  Quaternion worldRot = rotation();
  Vector3 worldScale = lossyScale();
  const bool wasActive = go->activeInHierarchy();

  World& w = World::Get();
  int scene = go->sceneHandle();
  auto keep = w.DetachFromParentOrScene(go);
  if (!keep) return;
  if (newParent == nullptr) {
    w.AddRoot(std::move(keep), scene);
  } else {
    GameObject* p = newParent->gameObject();
    go->parent_ = p;
    p->children_.push_back(std::move(keep));
  }

  if (worldPositionStays) {
    set_position(worldPos);
    set_rotation(worldRot);
    // Local scale is the world scale divided by the parent's: 4 below a parent of 2 gives 2. A
    // zero axis in the parent gives 0, not infinity.
    Vector3 ps = parent() ? parent()->lossyScale() : Vector3::one();
    auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
    localScale_ = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
  }

  const bool nowActive = go->activeInHierarchy();
  // Callbacks run just when the effective state changed; a move between two active parents calls
  // neither OnEnable nor OnDisable.
  if (wasActive != nowActive) {
    if (nowActive)
      w.Activate(go);
    else
      w.Deactivate(go);
  }
}

// Multiplies per axis and ignores rotation. A child turned 90 degrees about z below a parent
// scaled (2, 1, 1) still reports 2 on x, although the stretch runs along its y.
Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (Transform* p = parent(); p != nullptr; p = p->parent()) s = Vector3::Scale(s, p->localScale_);
  return s;
}

Quaternion Transform::rotation() const {
  Quaternion q = localRotation_;
  for (Transform* p = parent(); p != nullptr; p = p->parent()) q = p->localRotation_ * q;
  return q;
}

void Transform::set_rotation(Quaternion world) {
  Transform* p = parent();
  // World rotation is parent times local, so the parent's inverse has to stand on the left.
  localRotation_ = p ? p->rotation().Inverse() * world : world;
}

// Per level the point is scaled, then turned, then moved. Below a parent at (10, 0, 0), turned 90
// degrees about y and scaled by 2, (1, 0, 0) becomes (2, 0, 0), (0, 0, -2) and finally (10, 0,
// -2).
Vector3 Transform::TransformPoint(Vector3 local) const {
  Vector3 v = local;
  for (const Transform* t = this; t != nullptr; t = t->parent())
    v = t->localPosition_ + t->localRotation_ * Vector3::Scale(t->localScale_, v);
  return v;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
  Transform* p = parent();
  // Recurses to the root first, then undoes one level at a time on the way back, in the opposite
  // order of TransformPoint: move, turn, scale.
  Vector3 inParent = p ? p->InverseTransformPoint(world) : world;
  Vector3 v = localRotation_.Inverse() * (inParent - localPosition_);
  auto div = [](float a, float b) { return b == 0 ? 0.0f : a / b; };
  return {div(v.x, localScale_.x), div(v.y, localScale_.y), div(v.z, localScale_.z)};
}

Vector3 Transform::position() const {
  Transform* p = parent();
  // The local position is already in the parent's space, so this transform's own rotation and
  // scale play no part.
  return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::set_position(Vector3 world) {
  Transform* p = parent();
  localPosition_ = p ? p->InverseTransformPoint(world) : world;
}

Matrix4x4 Transform::localToWorldMatrix() const {
  Matrix4x4 m = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  for (const Transform* t = parent(); t != nullptr; t = t->parent())
    m = Matrix4x4::TRS(t->localPosition_, t->localRotation_, t->localScale_) * m;
  return m;
}

}  // namespace platform
