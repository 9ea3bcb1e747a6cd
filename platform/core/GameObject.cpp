#include "platform/core/GameObject.h"

#include <functional>

#include "platform/core/World.h"

namespace platform {

GameObject::GameObject() = default;

GameObject* GameObject::Create(std::string name) {
  World& w = World::Get();
  auto go = w.NewGameObject(std::move(name));
  GameObject* raw = go.get();
  w.AddRoot(std::move(go), w.activeScene());
  return raw;
}

namespace {

GameObject* FindByName(GameObject* go, std::string_view name) {
  if (!go->activeInHierarchy() || go->IsDestroyed()) return nullptr;
  if (go->name() == name) return go;
  Transform* t = go->transform();
  for (int i = 0; i < t->childCount(); ++i)
    if (GameObject* hit = FindByName(t->GetChild(i)->gameObject(), name)) return hit;
  return nullptr;
}

}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
  World& w = World::Get();
  const bool anchored = !nameOrPath.empty() && nameOrPath.front() == '/';
  if (anchored) nameOrPath.remove_prefix(1);
  size_t slash = nameOrPath.find('/');
  for (auto& scene : w.scenes()) {
    auto roots = scene.roots;
    for (auto& root : roots) {
      if (slash == std::string_view::npos && !anchored) {
        if (GameObject* hit = FindByName(root.get(), nameOrPath)) return hit;
        continue;
      }
      std::string_view head = nameOrPath.substr(0, slash);
      if (root->name() != head || !root->activeInHierarchy()) continue;
      if (slash == std::string_view::npos) return root.get();
      Transform* t = root->transform()->Find(nameOrPath.substr(slash + 1));
      if (t != nullptr && t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
  }
  if (!anchored && slash != std::string_view::npos) {
    // A relative path may start below a root: look for its first name anywhere.
    std::string_view head = nameOrPath.substr(0, slash);
    std::function<GameObject*(GameObject*)> walk = [&](GameObject* go) -> GameObject* {
      if (!go->activeInHierarchy()) return nullptr;
      if (go->name() == head) {
        Transform* t = go->transform()->Find(nameOrPath.substr(slash + 1));
        if (t != nullptr && t->gameObject()->activeInHierarchy()) return t->gameObject();
      }
      for (int i = 0; i < go->transform()->childCount(); ++i)
        if (GameObject* hit = walk(go->transform()->GetChild(i)->gameObject())) return hit;
      return nullptr;
    };
    for (auto& scene : w.scenes())
      for (auto& root : scene.roots)
        if (GameObject* hit = walk(root.get())) return hit;
  }
  return nullptr;
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* g = this; g != nullptr; g = g->parent_)
    if (!g->activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || IsDestroyed()) return;
  const bool was = activeInHierarchy();
  activeSelf_ = active;
  const bool now = activeInHierarchy();
  if (was == now) return;
  if (now)
    World::Get().Activate(this);
  else
    World::Get().Deactivate(this);
}

int GameObject::sceneHandle() const {
  const GameObject* g = this;
  while (g->parent_ != nullptr) g = g->parent_;
  return g->scene_;
}

void GameObject::Attach(std::shared_ptr<Component> c) {
  c->gameObject_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  if (auto* b = dynamic_cast<MonoBehaviour*>(raw)) {
    World::Get().RegisterBehaviour(b);
    if (activeInHierarchy() && !IsDestroyRequested()) World::Get().AwakeAndEnable(b);
  }
}

std::string GameObject::ToString() const { return name() + " (GameObject)"; }

void GameObject::DestroyNow() { World::Get().DestroyGameObjectNow(this); }

}  // namespace platform
