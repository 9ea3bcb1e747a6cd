#pragma once
// Small helpers the boot views share: find a part by its path below the
// view, and show or hide an object only when its own flag differs (so an
// object that is already in the wanted state gets no enable callbacks).

#include <map>
#include <string>
#include <string_view>

#include "platform/assets/AssetBundle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace view_parts {

inline platform::GameObject* Child(platform::Transform* root, std::string_view path) {
  platform::Transform* t = root ? root->Find(path) : nullptr;
  return t ? t->gameObject() : nullptr;
}

// A missing part leaves its field empty; the setters that need it do nothing.
template <class T>
T* Part(platform::Transform* root, std::string_view path) {
  platform::GameObject* go = Child(root, path);
  return go ? go->GetComponent<T>() : nullptr;
}

inline void Show(platform::GameObject* go, bool active) {
  if (go && go->activeSelf() != active) go->SetActive(active);
}
inline void Show(platform::Transform* t, bool active) { Show(t ? t->gameObject() : nullptr, active); }

// Destroys a view (at the end of the frame) and forgets it.
inline void CloseView(platform::Ref<platform::GameObject>& view) {
  if (auto* go = view.get()) platform::Object::Destroy(go);
  view = nullptr;
}

// Unloads, with their objects, the stored assets that are bundles, then
// forgets them all.
inline void UnloadAssets(std::map<std::string, platform::Ref<platform::Object>>& assets) {
  for (auto& [name, asset] : assets) {
    if (auto* bundle = dynamic_cast<platform::AssetBundle*>(asset.get())) bundle->Unload(true);
  }
  assets.clear();
}

}  // namespace view_parts
