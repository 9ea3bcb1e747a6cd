#pragma once
// Internal state of the headless engine: objects, scenes, behaviours, routines,
// frame time and hooks. Only platform/core's own files include this.

#include <coroutine>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"

namespace platform {

namespace detail {

enum class WaitKind { None, Start, NextFrame, Seconds, Realtime, EndOfFrame, Until };

struct RoutineTask {
  Routine root;
  Ref<MonoBehaviour> host;
  std::coroutine_handle<> leaf;
  WaitKind wait = WaitKind::None;
  int64_t minFrame = 0;  // earliest frame in which the wait may end
  double until = 0;
  std::function<bool()> predicate;
  bool running = false;
  bool stopRequested = false;
  bool finished = false;
};

}  // namespace detail

class World {
 public:
  static World& Get();

  // --- objects ---
  int64_t NextInstanceId() { return ++lastId_; }
  std::shared_ptr<GameObject> NewGameObject(std::string name);
  void AddRoot(std::shared_ptr<GameObject> go, int sceneHandle);
  std::shared_ptr<GameObject> DetachFromParentOrScene(GameObject* go);
  void RegisterBehaviour(MonoBehaviour* b);
  void Awaken(GameObject* go);
  void Activate(GameObject* go);
  void Deactivate(GameObject* go);
  void AwakeAndEnable(MonoBehaviour* b);
  void DisableBehaviour(MonoBehaviour* b);
  // The one teardown of a behaviour: OnDisable when it had OnEnable, its
  // routines stopped, and for a destroy OnDestroy when it was awoken.
  enum class BehaviourEnd { Deactivated, Destroyed };
  void EndBehaviour(MonoBehaviour* b, BehaviourEnd end);
  void RequestDestroy(Object* o);
  void DestroyGameObjectNow(GameObject* go);
  void DestroyComponentNow(Component* c);
  void KeepAcrossLoads(Object* o);

  // --- scenes ---
  struct SceneData {
    int handle = 0;
    std::string name;
    std::vector<std::shared_ptr<GameObject>> roots;
  };
  SceneData* FindScene(int handle);
  SceneData& NewScene(std::string name);
  std::vector<SceneData>& scenes() { return scenes_; }
  int activeScene() const { return activeScene_; }
  void set_activeScene(int h) { activeScene_ = h; }
  int dontDestroyScene();
  std::map<std::string, SceneManager::Builder, std::less<>>& builders() { return builders_; }
  struct PendingLoad {
    bool unload = false;
    std::string name;
    LoadSceneMode mode = LoadSceneMode::Single;
    int handle = 0;
  };
  std::vector<PendingLoad>& pendingLoads() { return pendingLoads_; }
  void UnloadSceneNow(int handle);

  // --- routines ---
  Coroutine StartRoutine(MonoBehaviour* host, Routine routine, RoutineStart rule);
  void StopRoutine(const std::shared_ptr<detail::RoutineTask>& task);
  void StopRoutinesOf(const MonoBehaviour* host);
  void SetWait(detail::RoutineTask* task, std::coroutine_handle<> leaf, detail::WaitKind kind, double value,
               std::function<bool()> pred = {});
  void ResumeAfterUpdate();
  void ResumeEndOfFrame();
  bool inEndOfFrame() const { return inEndOfFrame_; }

  // --- frame ---
  void RunFrame();
  void Reset();

  struct TimeState {
    std::shared_ptr<Clock> clock;
    double startReal = 0;
    double lastReal = 0;
    double delta = 0, unscaledDelta = 0;
    double time = 0, unscaledTime = 0, fixedTime = 0;
    double fixedDelta = 0.02;
    double timeScale = 1;
    int64_t frameCount = 0;
    bool inFixed = false;
  };
  TimeState& time() { return time_; }
  void InstallClock(std::shared_ptr<Clock> clock);

  struct Hook {
    int id;
    LoopPhase phase;
    std::function<void()> fn;
  };
  int AddHook(LoopPhase phase, std::function<void()> fn);
  void RemoveHook(int id);
  // Kept across resets; each runs at the start of every Reset.
  int AddResetListener(std::function<void()> fn);
  void RemoveResetListener(int id);

 private:
  World();
  static bool HostEnded(const detail::RoutineTask& task);
  void Resume(const std::shared_ptr<detail::RoutineTask>& task);
  void Finish(detail::RoutineTask& task);
  void RunStarts();
  void RunHooks(LoopPhase phase);
  template <class F>
  void ForEachLiveBehaviour(F&& f);
  template <class F>
  static void Guarded(MonoBehaviour* b, const char* callback, F&& f);
  void CollectSubtree(GameObject* go, std::vector<std::shared_ptr<GameObject>>& out);
  void RunDeferredDestroys();
  void CompactBehaviours();

  int64_t lastId_ = 0;
  std::vector<SceneData> scenes_;
  int nextSceneHandle_ = 1;
  int activeScene_ = 0;
  int dontDestroyScene_ = 0;
  std::map<std::string, SceneManager::Builder, std::less<>> builders_;
  std::vector<PendingLoad> pendingLoads_;
  std::vector<Ref<MonoBehaviour>> behaviours_;
  std::vector<Ref<Object>> pendingDestroy_;
  // Objects destroyed at once during a frame: dead for the engine, their
  // memory kept until the frame ends, so the callback that destroyed its own
  // object (a click handler, a routine) can still return through it.
  std::vector<std::shared_ptr<Object>> retired_;
  bool inFrame_ = false;
  std::vector<std::shared_ptr<detail::RoutineTask>> tasks_;
  std::vector<Hook> hooks_;
  std::vector<Hook> resetListeners_;
  int nextHookId_ = 1;
  bool inEndOfFrame_ = false;
  TimeState time_;
};

}  // namespace platform
