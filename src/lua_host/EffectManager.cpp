#include "lua_host/EffectManager.h"

#include "assets/LoaderHelp.h"
#include "lua_host/HostLinks.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/GameObject.h"
#include "platform/lua/Convert.h"

namespace Corvane {

using platform::GameObject;
using platform::Ref;
using platform::Transform;
using namespace com::engine::massload;

namespace {

Transform* TransformOf(GameObject* go) { return go ? go->transform() : nullptr; }

void SetLayerBelow(Transform* t, int layer) {
  t->gameObject()->set_layer(layer);
  for (int i = 0; i < t->childCount(); ++i) SetLayerBelow(t->GetChild(i), layer);
}

}  // namespace

void EffectManager::Awake() {
  instance_ = this;
  const HostLinks& links = HostLinks::Installed();
  mainCamera = HostLinks::Read(links.mainCamera);
  uiCamera = HostLinks::Read(links.uiCamera);
  mainEffectRoot = TransformOf(HostLinks::Read(links.effectPool));
  uiEffectRoot = TransformOf(HostLinks::Read(links.uiEffectRoot));
}

void EffectManager::OnDestroy() {
  if (instance_.get() == this) instance_ = nullptr;
}

Transform* EffectManager::UIEffectRoot() {
  if (!uiEffectRoot) uiEffectRoot = TransformOf(HostLinks::Read(HostLinks::Installed().uiEffectRoot));
  return uiEffectRoot.get();
}

void EffectManager::CreateEffect(const std::string& url, bool isUIEffect, Transform* parent,
                                 platform::lua::LuaFunction luafunc, platform::lua::LuaTable arg) {
  std::string bundle = url;
  for (char& c : bundle)
    if (c == '\\') c = '/';
  const size_t slash = url.rfind('/');
  const std::string name = slash == std::string::npos ? url : url.substr(slash + 1);
  if (parent == nullptr) parent = isUIEffect ? UIEffectRoot() : mainEffectRoot.get();
  Ref<Transform> target(parent);
  LoaderHelp::LoadAB(
      bundle,
      [target, name, luafunc, arg](const LoaderItemPtr& item) {
        auto* templ = dynamic_cast<GameObject*>(item->asset.get());
        if (templ == nullptr) return;
        Transform* p = target.get();
        GameObject* effect = platform::Instantiate(templ, p);
        if (effect == nullptr) return;
        Ref<GameObject> made(effect);
        effect->set_name(name);
        Transform* t = effect->transform();
        t->set_localScale(platform::Vector3::one());
        t->set_localRotation(platform::Quaternion::identity());
        t->set_localPosition(platform::Vector3::zero());
        if (p != nullptr && p->gameObject() != nullptr) SetLayerBelow(t, p->gameObject()->layer());
        if (luafunc.valid() && made) luafunc.Call(made.get(), arg);
      },
      UnLoadType::Part, true, {}, {}, false, LoadLevel::LEVEL_200);
}

}  // namespace Corvane
