#include "platform/core/SceneLoading.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/AsyncOperation.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"

namespace platform {

namespace {

constexpr int kDefaultLoadFrames = 3;

struct AsyncLoad {
  std::shared_ptr<AsyncOperation> op;
  std::string name;
  LoadSceneMode mode = LoadSceneMode::Single;
  int framesLeft = 0;
};

struct AsyncScenes {
  std::vector<AsyncLoad> loading;                       // not yet built
  std::vector<std::shared_ptr<AsyncOperation>> ending;  // finish after this frame's loads and unloads
  int frames = kDefaultLoadFrames;
};

AsyncScenes& State() {
  static auto* state = new AsyncScenes();  // never destroyed: operations may be held at exit
  return *state;
}

// Unfinished operations belong to the world they were started in: the reset
// drops them (their holders see them never finish) and restores the timing.
[[maybe_unused]] const bool kResetRegistered =
    GlobalState::Register("SceneManager async loads", [] { State() = AsyncScenes(); });

}  // namespace

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  if (!CanLoad(name)) {
    LogSink::Write(LogType::Error,
                   "Scene '" + std::string(name) +
                       "' couldn't be loaded because it has not been added to the build or its bundle is not loaded.");
    return nullptr;
  }
  AsyncScenes& s = State();
  auto op = std::make_shared<AsyncOperation>();
  s.loading.push_back(AsyncLoad{op, std::string(name), mode, s.frames});
  return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(const Scene& scene) {
  World& w = World::Get();
  if (w.FindScene(scene.handle) == nullptr) return nullptr;
  w.pendingLoads().push_back(World::PendingLoad{true, scene.name, LoadSceneMode::Additive, scene.handle});
  auto op = std::make_shared<AsyncOperation>();
  State().ending.push_back(op);
  return op;
}

int SceneManager::asyncLoadFrames() { return State().frames; }
void SceneManager::SetAsyncLoadFrames(int frames) { State().frames = std::max(1, frames); }

namespace detail {

void QueueDueAsyncSceneLoads() {
  AsyncScenes& s = State();
  World& w = World::Get();
  auto loading = std::move(s.loading);
  s.loading.clear();
  for (AsyncLoad& load : loading) {
    if (--load.framesLeft > 0) {
      const float done = static_cast<float>(s.frames - load.framesLeft) / static_cast<float>(s.frames);
      load.op->SetProgress(std::min(0.9f, 0.9f * done));
      s.loading.push_back(std::move(load));
      continue;
    }
    if (SceneManager::CanLoad(load.name)) {
      w.pendingLoads().push_back(World::PendingLoad{false, load.name, load.mode, 0});
    } else {
      LogSink::Write(LogType::Error,
                     "Scene '" + load.name + "' couldn't be loaded: its bundle was unloaded while it loaded.");
    }
    s.ending.push_back(std::move(load.op));
  }
}

void FinishAsyncSceneOperations() {
  auto ending = std::move(State().ending);
  State().ending.clear();
  for (auto& op : ending) op->Finish();
}

}  // namespace detail

}  // namespace platform
