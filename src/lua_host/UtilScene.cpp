// Corvane::Util: the small operations Lua does on scene objects. A null
// object where an object is needed throws (a Lua error when Lua called);
// the operations that say so do nothing for one instead.

#include <stdexcept>

#include "lua_host/Util.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Resources.h"
#include "platform/core/Screen.h"
#include "platform/physics/BoxCollider.h"
#include "platform/toolkit/EventListener.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/Sprite.h"
#include "settings/Debug.h"

namespace Corvane {

using platform::GameObject;
using platform::Transform;

namespace {

template <class T>
T* Needed(T* p, const char* what) {
  if (p == nullptr) throw std::invalid_argument(std::string("Util.") + what + ": no object given");
  return p;
}

GameObject* Below(const Transform* t, const std::string& path) {
  Transform* found = t ? t->Find(path) : nullptr;
  return found ? found->gameObject() : nullptr;
}

void SetLayerBelow(Transform* t, int layer) {
  t->gameObject()->set_layer(layer);
  for (int i = 0; i < t->childCount(); ++i) SetLayerBelow(t->GetChild(i), layer);
}

}  // namespace

GameObject* Util::Child(GameObject* go, const std::string& subnode) {
  return Below(Needed(go, "Child")->transform(), subnode);
}

GameObject* Util::Child(Transform* node, const std::string& subnode) { return Below(Needed(node, "Child"), subnode); }

GameObject* Util::Peer(GameObject* go, const std::string& subnode) {
  return Below(Needed(go, "Peer")->transform()->parent(), subnode);
}

GameObject* Util::Peer(Transform* node, const std::string& subnode) {
  return Below(Needed(node, "Peer")->parent(), subnode);
}

void Util::ClearChild(Transform* node) {
  if (node == nullptr) return;
  for (int i = node->childCount() - 1; i >= 0; --i) platform::Object::Destroy(node->GetChild(i)->gameObject());
}

void Util::AddClick(GameObject* go, platform::lua::LuaFunction luafuc) {
  platform::toolkit::EventListener::Get(Needed(go, "AddClick"))->onClick.push_back([luafuc](GameObject*) {
    luafuc.Call();
  });
}

platform::Component* Util::AddComponent(GameObject* go, const std::string& assembly, const std::string& classname) {
  Needed(go, "AddComponent");
  // The system's class names carry no module: the full name first, then the
  // class alone.
  if (platform::Component* c = platform::AddComponent(go, assembly + "." + classname)) return c;
  if (platform::Component* c = platform::AddComponent(go, classname)) return c;
  throw std::invalid_argument("Util.AddComponent: no component type " + assembly + "." + classname);
}

platform::Component* Util::AddComponent(GameObject* go, const std::string& name) {
  Needed(go, "AddComponent");
  if (platform::Component* c = platform::GetComponent(go, name)) return c;
  if (platform::Component* c = platform::AddComponent(go, name)) return c;
  throw std::invalid_argument("Util.AddComponent: no component type " + name);
}

GameObject* Util::LoadAsset(platform::AssetBundle* bundle, std::string_view name) {
  return bundle ? bundle->LoadAsset<GameObject>(name) : nullptr;
}

GameObject* Util::LoadPrefab(const std::string& name) { return platform::Resources::Load<GameObject>(name); }

void Util::SetGray(GameObject* go, bool isGray) {
  if (go == nullptr) return;
  for (auto* sprite : go->GetComponentsInChildren<platform::toolkit::Sprite>()) {
    if (!sprite->isActiveAndEnabled()) continue;
    sprite->color.r = isGray ? 0.0f : 1.0f;
  }
  for (auto* label : go->GetComponentsInChildren<platform::toolkit::Label>()) {
    if (label->isActiveAndEnabled()) label->isGray = isGray;
  }
}

void Util::SetBoxCollider(GameObject* go, bool enalbed) {
  if (go == nullptr) return;
  for (auto* box : go->GetComponentsInChildren<platform::physics::BoxCollider>()) box->set_enabled(enalbed);
}

platform::render::SkinnedMeshRenderer* Util::GetSkinMeshRenderer(GameObject* go) {
  for (auto* r : Needed(go, "GetSkinMeshRenderer")->GetComponentsInChildren<platform::render::SkinnedMeshRenderer>()) {
    if (r->isActiveAndEnabled()) return r;
  }
  return nullptr;
}

void Util::SetLayer(GameObject* go, const std::string& layerName) {
  if (go == nullptr || layerName.empty()) return;
  const int layer = platform::LayerMask::NameToLayer(layerName);
  if (layer < 0) {
    Debug::LogWarning("Util.SetLayer: no layer named " + layerName + "; nothing changes");
    return;
  }
  SetLayerBelow(go->transform(), layer);
}

void Util::SetMaterial(platform::render::Renderer* render, platform::render::Material* mat, int32_t index) {
  if (render == nullptr || mat == nullptr || index < 0) return;
  std::vector<platform::render::Material*> slots = render->sharedMaterials();
  if (static_cast<size_t>(index) >= slots.size()) return;
  slots[static_cast<size_t>(index)] = mat;
  render->set_sharedMaterials(slots);
}

void Util::ChangeEffectColor(GameObject* go, platform::Color color) {
  if (go == nullptr) return;
  for (auto* r : go->GetComponentsInChildren<platform::render::SkinnedMeshRenderer>(true)) {
    if (r->gameObject()->name().find("_effect") == std::string::npos) continue;
    for (platform::render::Material* m : r->materials()) {
      if (m == nullptr || m->name().find("_effect") == std::string::npos) continue;
      if (m->HasProperty("_TintColor"))
        m->SetColor("_TintColor", color);
      else if (m->HasProperty("_Color"))
        m->SetColor("_Color", color);
    }
  }
}

platform::render::Material* Util::GetMatForAB(const com::engine::massload::LoaderItemPtr& item) {
  return item ? dynamic_cast<platform::render::Material*>(item->asset.get()) : nullptr;
}

}  // namespace Corvane
