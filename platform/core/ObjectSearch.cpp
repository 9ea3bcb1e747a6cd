/*
 * Walks the root objects of each valid scene and gathers the active ones into one list by
 * recursion.
 */
#include "platform/core/ObjectSearch.h"

#include "platform/core/Scene.h"

namespace platform {
namespace {

// Stopping at an inactive or destroyed object also skips its whole subtree; adding before
// recursing puts parents first.
void Collect(GameObject* go, std::vector<GameObject*>& out) {
  if (go == nullptr || go->IsDestroyed() || !go->activeInHierarchy()) return;
  out.push_back(go);
  Transform* tr = go->transform();
  for (int i = 0; i < tr->childCount(); ++i) Collect(tr->GetChild(i)->gameObject(), out);
}

}  // namespace

std::vector<GameObject*> FindActiveSceneObjects() {
  std::vector<GameObject*> out;
  for (int s = 0; s < SceneManager::sceneCount(); ++s) {
    const Scene scene = SceneManager::GetSceneAt(s);
    if (!scene.IsValid()) continue;
    for (GameObject* root : scene.GetRootGameObjects()) Collect(root, out);
  }
  return out;
}

}  // namespace platform
