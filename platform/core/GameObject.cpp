/*
 * Builds trees of scene objects, moves detached trees into place, finds objects by name or path
 * and switches them on and off. Ownership runs downwards: a root is handed to the World, a child
 * sits in its parent's children_, and the raw pointers given back own nothing. Scene, template
 * state and effective activity are read by walking parent_ up to the root, so linking a tree
 * elsewhere changes them for all its objects at once. The World runs the callbacks; Attach,
 * SetActive and Place decide when it is asked to.
 */
#include "platform/core/GameObject.h"

#include <functional>

#include "platform/core/Log.h"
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

std::shared_ptr<GameObject> GameObject::CreateDetached(std::string name) {
  auto go = World::Get().NewGameObject(std::move(name));
  go->detached_ = true;
  return go;
}

GameObject* GameObject::CreateChild(std::string name) {
  if (IsDestroyed()) {
    LogSink::Write(LogType::Error, "CreateChild: '" + this->name() + "' has been destroyed.");
    return nullptr;
  }
  auto go = World::Get().NewGameObject(std::move(name));
  GameObject* raw = go.get();
  go->parent_ = this;
  children_.push_back(std::move(go));
  return raw;
}

bool GameObject::isTemplate() const {
  const GameObject* g = this;
  while (g->parent_ != nullptr) g = g->parent_;
  return g->detached_;
}

namespace {

// Behaviours of a template were never registered for the frame phases; a
// placed tree joins them in tree order, which is the order its callbacks run.
void RegisterTree(GameObject* go) {
  // An object's own components come first, then each child's whole subtree: A with children B and
  // C, where B holds D, registers A, B, D, C. Inactive objects are registered as well.
  for (const auto& c : go->components())
    if (auto* b = dynamic_cast<MonoBehaviour*>(c.get())) World::Get().RegisterBehaviour(b);
  Transform* t = go->transform();
  for (int i = 0; i < t->childCount(); ++i) RegisterTree(t->GetChild(i)->gameObject());
}

}  // namespace

GameObject* GameObject::Place(std::shared_ptr<GameObject> detachedRoot, Transform* parent) {
  std::vector<std::shared_ptr<GameObject>> roots;
  roots.push_back(std::move(detachedRoot));
  return Place(std::move(roots), parent).front();
}

// Works in three passes: link and register every tree, activate those that are active, then read
// the results again. Each slot of the result matches the root at the same index.
std::vector<GameObject*> GameObject::Place(std::vector<std::shared_ptr<GameObject>> detachedRoots, Transform* parent) {
  World& w = World::Get();
  std::vector<GameObject*> out(detachedRoots.size(), nullptr);
  GameObject* target = parent ? parent->gameObject() : nullptr;
  if (parent != nullptr && (target == nullptr || target->IsDestroyRequested())) {
    LogSink::Write(LogType::Error, "Place: the parent has been destroyed; nothing was placed.");
    return out;
  }
  const bool intoTemplate = target != nullptr && target->isTemplate();
  std::vector<std::pair<size_t, Ref<GameObject>>> placed;
  for (size_t i = 0; i < detachedRoots.size(); ++i) {
    std::shared_ptr<GameObject>& root = detachedRoots[i];
    // Placing clears detached_, so a tree listed twice is placed once and refused the second time.
    if (!root || !root->detached_ || root->parent_ != nullptr || root->IsDestroyRequested()) {
      LogSink::Write(LogType::Error, "Place: '" + (root ? root->name() : std::string("null")) +
                                         "' is not the root of a detached tree; it was not placed.");
      continue;
    }
    // Linking a tree below one of its own objects would close a loop in parent_, and the walks up
    // to the root would never end.
    if (target != nullptr && target->transform()->IsChildOf(root->transform())) {
      LogSink::Write(LogType::Error, "Place: '" + root->name() + "' cannot be placed below its own child.");
      continue;
    }
    GameObject* raw = root.get();
    raw->detached_ = false;
    if (target != nullptr) {
      raw->parent_ = target;
      target->children_.push_back(std::move(root));
    } else {
      w.AddRoot(std::move(root), w.activeScene());
    }
    if (!intoTemplate) RegisterTree(raw);
    out[i] = raw;
    placed.emplace_back(i, Ref<GameObject>(raw));
  }
  if (intoTemplate) return out;
  // Every tree is in place before the first Awake; an Awake may destroy a
  // later tree, hence the weak handles.
  for (const auto& [index, ref] : placed) {
    GameObject* go = ref.get();
    if (go != nullptr && !go->IsDestroyRequested() && go->activeInHierarchy()) w.Activate(go);
  }
  // An Awake may have destroyed a tree whose raw pointer is already in out, so each placed slot is
  // filled again from its handle.
  for (const auto& [index, ref] : placed) out[index] = ref.get();
  return out;
}

namespace {

GameObject* FindByName(GameObject* go, std::string_view name) {
  // An inactive object hides its whole subtree, so the search turns back here without looking at
  // the children.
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
  // For "/a/b" the leading slash is gone by now: the head is "a" and the rest is "b". For "/a" no
  // slash is left, the head is the whole name and only roots are compared.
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
  // Paths that start at a root are tried in all scenes first. With both x/a/b and a/b present,
  // "a/b" gives the one under root a, even if root x comes earlier.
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
  const GameObject* g = this;
  for (;; g = g->parent_) {
    if (!g->activeSelf_) return false;
    if (g->parent_ == nullptr) break;
  }
  return !g->detached_;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || IsDestroyed()) return;
  const bool was = activeInHierarchy();
  activeSelf_ = active;
  const bool now = activeInHierarchy();
  // Below an inactive parent both values are false: the flag is kept for later, but nothing starts
  // or stops now.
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
    // An inactive object's behaviour is registered but not woken. On a template neither happens,
    // and RegisterTree catches up when the tree is placed.
    if (!isTemplate()) World::Get().RegisterBehaviour(b);
    if (activeInHierarchy() && !IsDestroyRequested()) World::Get().AwakeAndEnable(b);
  }
}

std::string GameObject::ToString() const { return name() + " (GameObject)"; }

void GameObject::DestroyNow() { World::Get().DestroyGameObjectNow(this); }

}  // namespace platform
