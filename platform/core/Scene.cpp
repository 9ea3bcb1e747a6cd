#include "platform/core/Scene.h"

#include "platform/core/Log.h"
#include "platform/core/SceneLoading.h"
#include "platform/core/World.h"

namespace platform {

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  if (auto* s = World::Get().FindScene(handle))
    for (auto& r : s->roots) out.push_back(r.get());
  return out;
}

namespace {
Scene ToScene(const World::SceneData* s) {
  if (s == nullptr) return {};
  return Scene{s->handle, s->name, true};
}
}  // namespace

void SceneManager::RegisterScene(std::string name, Builder builder) {
  World::Get().builders()[std::move(name)] = std::move(builder);
}

bool SceneManager::UnregisterScene(std::string_view name) {
  auto& b = World::Get().builders();
  auto it = b.find(name);
  if (it == b.end()) return false;
  b.erase(it);
  return true;
}

bool SceneManager::CanLoad(std::string_view name) {
  auto& b = World::Get().builders();
  return b.find(name) != b.end();
}

Scene SceneManager::GetActiveScene() {
  World& w = World::Get();
  return ToScene(w.FindScene(w.activeScene()));
}

bool SceneManager::SetActiveScene(const Scene& scene) {
  World& w = World::Get();
  if (w.FindScene(scene.handle) == nullptr) return false;
  w.set_activeScene(scene.handle);
  return true;
}

Scene SceneManager::GetSceneByName(std::string_view name) {
  for (auto& s : World::Get().scenes())
    if (s.name == name) return ToScene(&s);
  return {};
}

int SceneManager::sceneCount() {
  int n = 0;
  World& w = World::Get();
  for (auto& s : w.scenes())
    if (s.name != "DontDestroyOnLoad") ++n;
  return n;
}

Scene SceneManager::GetSceneAt(int index) {
  int n = 0;
  for (auto& s : World::Get().scenes()) {
    if (s.name == "DontDestroyOnLoad") continue;
    if (n++ == index) return ToScene(&s);
  }
  return {};
}

bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
  if (!CanLoad(name)) {
    LogSink::Write(LogType::Error,
                   "Scene '" + std::string(name) +
                       "' couldn't be loaded because it has not been added to the build or its bundle is not loaded.");
    return false;
  }
  World::Get().pendingLoads().push_back(World::PendingLoad{false, std::string(name), mode, 0});
  return true;
}

bool SceneManager::UnloadScene(const Scene& scene) {
  World& w = World::Get();
  if (w.FindScene(scene.handle) == nullptr) return false;
  w.pendingLoads().push_back(World::PendingLoad{true, scene.name, LoadSceneMode::Additive, scene.handle});
  return true;
}

void SceneManager::CompletePendingLoads() {
  World& w = World::Get();
  detail::QueueDueAsyncSceneLoads();
  auto pending = std::move(w.pendingLoads());
  w.pendingLoads().clear();
  for (auto& p : pending) {
    if (p.unload) {
      w.UnloadSceneNow(p.handle);
      continue;
    }
    if (p.mode == LoadSceneMode::Single) {
      std::vector<int> handles;
      for (auto& s : w.scenes())
        if (s.name != "DontDestroyOnLoad") handles.push_back(s.handle);
      for (int h : handles) w.UnloadSceneNow(h);
    }
    auto it = w.builders().find(p.name);
    if (it == w.builders().end()) continue;
    auto builder = it->second;
    int handle = w.NewScene(p.name).handle;
    if (p.mode == LoadSceneMode::Single || w.activeScene() == 0) w.set_activeScene(handle);
    // New objects go to the scene being built, whatever scene is active.
    int previous = w.activeScene();
    w.set_activeScene(handle);
    builder(ToScene(w.FindScene(handle)));
    if (p.mode == LoadSceneMode::Additive && previous != handle) w.set_activeScene(previous);
  }
  detail::FinishAsyncSceneOperations();
}

}  // namespace platform
