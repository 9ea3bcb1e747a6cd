#include "platform/assets/Instantiate.h"

#include <optional>
#include <string>

#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"

namespace platform {

namespace {

void CopyInto(const GameObject& from, GameObject& to, const std::string& path) {
  to.set_layer(from.layer());
  to.set_tag(from.tag());
  Transform* t = to.transform();
  t->set_localPosition(from.transform()->localPosition());
  t->set_localRotation(from.transform()->localRotation());
  t->set_localScale(from.transform()->localScale());
  // The copy is detached, so neither the flag nor the components run anything yet.
  to.SetActive(from.activeSelf());
  for (const auto& c : from.components()) {
    if (c.get() == from.transform() || c->IsDestroyed()) continue;
    const Component& component = *c;
    const ComponentClass* cls = ComponentRegistry::ClassOf(component);
    if (cls == nullptr) {
      LogSink::Write(LogType::Error, "Instantiate: " + path + " has a component of the unregistered class '" +
                                         ShortTypeName(typeid(component)) + "'; the copy goes without it.");
      continue;
    }
    if (Component* copy = cls->AddTo(to)) cls->CopyFields(component, *copy);
  }
  const Transform* ft = from.transform();
  for (int i = 0; i < ft->childCount(); ++i) {
    const GameObject* child = ft->GetChild(i)->gameObject();
    if (child->IsDestroyed()) continue;
    if (GameObject* copy = to.CreateChild(child->name())) CopyInto(*child, *copy, path + "/" + child->name());
  }
}

struct Pose {
  Vector3 position;
  Quaternion rotation;
};

GameObject* Copy(GameObject* original, std::optional<Pose> pose, Transform* parent) {
  if (original == nullptr || original->IsDestroyed()) {
    LogSink::Write(LogType::Error, "Instantiate: the object to copy is null or destroyed.");
    return nullptr;
  }
  if (parent != nullptr && (parent->gameObject() == nullptr || parent->gameObject()->IsDestroyRequested())) {
    LogSink::Write(LogType::Error, "Instantiate: the parent of the copy of '" + original->name() + "' is destroyed.");
    return nullptr;
  }
  auto root = GameObject::CreateDetached(original->name() + "(Clone)");
  CopyInto(*original, *root, original->name());
  Transform* t = root->transform();
  if (pose) {
    t->set_localPosition(parent ? parent->InverseTransformPoint(pose->position) : pose->position);
    t->set_localRotation(parent ? parent->rotation().Inverse() * pose->rotation : pose->rotation);
  } else if (parent == nullptr) {
    t->set_localPosition(original->transform()->position());
    t->set_localRotation(original->transform()->rotation());
  }
  return GameObject::Place(std::move(root), parent);
}

}  // namespace

GameObject* Instantiate(GameObject* original, Transform* parent) { return Copy(original, std::nullopt, parent); }

GameObject* Instantiate(GameObject* original, Vector3 position, Quaternion rotation, Transform* parent) {
  return Copy(original, Pose{position, rotation}, parent);
}

}  // namespace platform
