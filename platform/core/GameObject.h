#pragma once
// Scene objects: a name, a layer, a tag, an active flag, a transform and
// components. Objects are owned by their parent (or their scene when they are
// roots); code keeps Ref<GameObject> handles, never owning pointers.
//
// Templates: a detached tree (CreateDetached) belongs to no scene and is owned
// by whoever created it (a loaded bundle, the instantiation step). Its objects
// read as inactive in the hierarchy whatever their own flags, so no callback
// ever runs on them and GameObject::Find never reaches them. Place moves a
// freshly built tree into the active scene or below a parent, and only then
// runs Awake/OnEnable, so every callback sees the whole tree with its values.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace platform {

class GameObject final : public Object {
 public:
  // A new active root object in the active scene.
  static GameObject* Create(std::string name = "New Game Object");
  // An active object with the given name anywhere in the loaded scenes, or a
  // path "a/b" ("/a/b" anchored at a root). Inactive objects are not found.
  static GameObject* Find(std::string_view nameOrPath);

  // The root of a new template tree, owned by the caller.
  static std::shared_ptr<GameObject> CreateDetached(std::string name = "New Game Object");
  // A new object appended to this object's children, in this object's scene or
  // template. It has only its transform, so nothing runs yet.
  GameObject* CreateChild(std::string name = "New Game Object");
  // True for every object of a detached tree that has not been placed.
  bool isTemplate() const;
  // Moves detached roots (in order) into the active scene, or below `parent`
  // keeping their local values, then runs Awake/OnEnable of the active ones,
  // tree by tree. Below a template parent they join that template and nothing
  // runs. A root that is not a detached root, or a destroyed parent, is
  // refused with an error log (nullptr in its place).
  static GameObject* Place(std::shared_ptr<GameObject> detachedRoot, Transform* parent = nullptr);
  static std::vector<GameObject*> Place(std::vector<std::shared_ptr<GameObject>> detachedRoots,
                                        Transform* parent = nullptr);

  Transform* transform() const { return transform_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);

  int layer() const { return layer_; }
  void set_layer(int layer) { layer_ = layer; }
  const std::string& tag() const { return tag_; }
  void set_tag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  // The loaded scene this object belongs to (its root's scene).
  int sceneHandle() const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto c = std::make_shared<T>(std::forward<Args>(args)...);
    T* raw = c.get();
    Attach(std::move(c));
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (c->IsDestroyed()) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_) {
      if (c->IsDestroyed()) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
  }
  // The first live component of type T on this object or, nearest first, on
  // one of its parents (inactive ones too).
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g != nullptr; g = g->parent_)
      if (auto* t = g->GetComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (const auto& child : children_) {
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }

  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

  std::string ToString() const override;

 protected:
  void DestroyNow() override;

 private:
  friend class Transform;
  friend class World;
  GameObject();
  void Attach(std::shared_ptr<Component> c);

  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (const auto& child : children_) child->CollectInChildren<T>(out, includeInactive);
  }

  Transform* transform_ = nullptr;
  GameObject* parent_ = nullptr;
  std::vector<std::shared_ptr<GameObject>> children_;
  std::vector<std::shared_ptr<Component>> components_;
  int scene_ = 0;  // for roots
  int layer_ = 0;
  std::string tag_ = "Untagged";
  bool activeSelf_ = true;
  bool detached_ = false;  // for roots of templates
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

}  // namespace platform
