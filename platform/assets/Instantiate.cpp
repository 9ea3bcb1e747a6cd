#include "platform/assets/Instantiate.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Log.h"

namespace platform {

namespace {

// What the copy of one tree made of what: objects and components of the
// original to their copies (nullptr for a component that was not copied).
struct CopyMap {
  std::unordered_map<const Object*, Object*> copies;
  std::vector<std::pair<const Component*, Component*>> components;
};

void CopyInto(const GameObject& from, GameObject& to, const std::string& path, CopyMap& map) {
  map.copies[&from] = &to;
  map.copies[from.transform()] = to.transform();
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
    map.copies[&component] = nullptr;
    if (cls == nullptr) {
      LogSink::Write(LogType::Error, "Instantiate: " + path + " has a component of the unregistered class '" +
                                         ShortTypeName(typeid(component)) + "'; the copy goes without it.");
      continue;
    }
    if (Component* copy = cls->AddTo(to)) {
      cls->CopyFields(component, *copy);
      map.copies[&component] = copy;
      map.components.emplace_back(&component, copy);
    }
  }
  const Transform* ft = from.transform();
  for (int i = 0; i < ft->childCount(); ++i) {
    const GameObject* child = ft->GetChild(i)->gameObject();
    if (child->IsDestroyed()) continue;
    if (GameObject* copy = to.CreateChild(child->name())) CopyInto(*child, *copy, path + "/" + child->name(), map);
  }
}

// Once the whole tree exists: references into it follow to the copy.
void CopyReferences(const CopyMap& map) {
  const ReferenceMap remap = [&map](const Object* o) -> Object* {
    if (o == nullptr) return nullptr;
    auto it = map.copies.find(o);
    return it == map.copies.end() ? const_cast<Object*>(o) : it->second;
  };
  for (const auto& [from, to] : map.components) {
    if (const ComponentClass* cls = ComponentRegistry::ClassOf(*from)) cls->CopyReferences(*from, *to, remap);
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
  CopyMap map;
  CopyInto(*original, *root, original->name(), map);
  CopyReferences(map);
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
