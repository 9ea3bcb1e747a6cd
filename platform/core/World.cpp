/*
 * Owns the scenes, the running routines and the frame clock, and drives component callbacks
 * through them. RunFrame is the main path: it advances time, runs starts, fixed steps, updates and
 * routines in a set order, and then carries out the destroys collected on the way. Callbacks may
 * create, move or destroy objects while a list is being walked, so the code works on copies or by
 * index and holds owners until it is done. Flags on the components keep paired callbacks in step,
 * such as OnEnable with OnDisable.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"

namespace platform {

namespace {
// Frame times are sums of steps; an epsilon keeps a 0.2 s wait on 0.1 s frames
// from slipping a frame through rounding.
constexpr double kTimeEpsilon = 1e-7;
}  // namespace

// An exception escaping a component's callback is logged with the component
// and the callback, and the frame goes on: one faulty script or component
// must not stop every other one.
template <class F>
void World::Guarded(MonoBehaviour* b, const char* callback, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    // typeid on the dereferenced pointer names the component's actual class, not the base class.
    LogSink::Write(LogType::Error, ShortTypeName(typeid(*b)) + "." + callback + ": " + e.what(), b);
  } catch (...) {
    LogSink::Write(LogType::Error, ShortTypeName(typeid(*b)) + "." + callback + ": unknown exception", b);
  }
}

World& World::Get() {
  static World* world = new World();  // never destroyed: objects may log at exit
  return *world;
}

World::World() {
  InstallClock(std::make_shared<SteadyClock>());
  activeScene_ = NewScene("Untitled").handle;
}

// ---------------------------------------------------------------- objects

std::shared_ptr<GameObject> World::NewGameObject(std::string name) {
  std::shared_ptr<GameObject> go(new GameObject());
  go->set_name(std::move(name));
  auto transform = std::make_shared<Transform>();
  transform->gameObject_ = go.get();
  go->transform_ = transform.get();
  // The components list owns the transform, and transform_ is a plain pointer into it. The object
  // is in no scene or parent yet, so the returned pointer is its sole owner until a list takes it.
  go->components_.push_back(std::move(transform));
  return go;
}

World::SceneData* World::FindScene(int handle) {
  for (auto& s : scenes_)
    if (s.handle == handle) return &s;
  return nullptr;
}

World::SceneData& World::NewScene(std::string name) {
  SceneData s;
  s.handle = nextSceneHandle_++;
  s.name = std::move(name);
  scenes_.push_back(std::move(s));
  return scenes_.back();
}

int World::dontDestroyScene() {
  // Handle 0 stands for not made yet. The lookup also covers a scene that was unloaded since, in
  // which case a new one is made.
  if (dontDestroyScene_ == 0 || FindScene(dontDestroyScene_) == nullptr)
    dontDestroyScene_ = NewScene("DontDestroyOnLoad").handle;
  return dontDestroyScene_;
}

// Falls back from the requested scene to the active one, and then to a fresh scene.
void World::AddRoot(std::shared_ptr<GameObject> go, int sceneHandle) {
  SceneData* scene = FindScene(sceneHandle);
  if (scene == nullptr) scene = FindScene(activeScene_);
  if (scene == nullptr) {
    // Every scene was unloaded: a new object still needs one to live in.
    activeScene_ = NewScene("Untitled").handle;
    scene = FindScene(activeScene_);
  }
  go->parent_ = nullptr;
  go->scene_ = scene->handle;
  scene->roots.push_back(std::move(go));
}

// The result may be the object's last owner, so a caller that drops it ends the object. It is null
// when the object was in no list. scene_ keeps its old value.
std::shared_ptr<GameObject> World::DetachFromParentOrScene(GameObject* go) {
  std::vector<std::shared_ptr<GameObject>>* list = nullptr;
  if (go->parent_ != nullptr) {
    list = &go->parent_->children_;
  } else if (SceneData* scene = FindScene(go->scene_)) {
    list = &scene->roots;
  }
  std::shared_ptr<GameObject> keep;
  if (list != nullptr) {
    auto it = std::find_if(list->begin(), list->end(), [go](const auto& p) { return p.get() == go; });
    if (it != list->end()) {
      keep = *it;
      list->erase(it);
    }
  }
  go->parent_ = nullptr;
  return keep;
}

void World::RegisterBehaviour(MonoBehaviour* b) {
  // A second entry in the list would run the component's callbacks twice per frame.
  if (b->registered_) return;
  b->registered_ = true;
  behaviours_.emplace_back(b);
}

void World::AwakeAndEnable(MonoBehaviour* b) {
  if (b->IsDestroyed()) return;
  if (!b->awoken_) {
    // Set before the call, so that a callback which leads back here does not run Awake a second
    // time; enableCalled_ below works the same way.
    b->awoken_ = true;
    Guarded(b, "Awake", [b] { b->Awake(); });
  }
  // Awake may have destroyed its own component, which must then not be enabled.
  if (b->IsDestroyed() || b->IsDestroyRequested()) return;
  // A disabled component has had its Awake by now, but its OnEnable waits until enabled_ is set
  // and the object is active.
  if (b->enabled_ && !b->enableCalled_ && b->gameObject_ && b->gameObject_->activeInHierarchy()) {
    b->enableCalled_ = true;
    Guarded(b, "OnEnable", [b] { b->OnEnable(); });
  }
}

void World::DisableBehaviour(MonoBehaviour* b) {
  if (b->enableCalled_) {
    b->enableCalled_ = false;
    Guarded(b, "OnDisable", [b] { b->OnDisable(); });
  }
}

void World::Activate(GameObject* go) {
  // Keep the components alive while their callbacks add or destroy others.
  auto comps = go->components_;
  for (auto& c : comps) {
    if (auto* b = dynamic_cast<MonoBehaviour*>(c.get())) {
      if (!go->activeInHierarchy()) return;  // a callback deactivated it again
      AwakeAndEnable(b);
    }
  }
  // Copied after the components' callbacks, so children they added are included. A child that is
  // itself switched off is skipped with its whole subtree.
  auto children = go->children_;
  for (auto& child : children)
    if (child->activeSelf_ && !child->IsDestroyed()) Activate(child.get());
}

// The order is OnDisable, then the routines, then OnDestroy, so a routine started in OnDisable is
// stopped too. Deactivation ends after the routines. A component that never had its Awake gets no
// OnDestroy.
void World::EndBehaviour(MonoBehaviour* b, BehaviourEnd end) {
  DisableBehaviour(b);
  StopRoutinesOf(b);
  if (end == BehaviourEnd::Destroyed && !b->destroyed_) {
    b->destroyed_ = true;  // OnDestroy sees itself as going; handles read null
    if (b->awoken_) Guarded(b, "OnDestroy", [b] { b->OnDestroy(); });
  }
}

void World::Deactivate(GameObject* go) {
  auto comps = go->components_;
  for (auto& c : comps) {
    if (auto* b = dynamic_cast<MonoBehaviour*>(c.get())) EndBehaviour(b, BehaviourEnd::Deactivated);
  }
  auto children = go->children_;
  for (auto& child : children)
    if (child->activeSelf_) Deactivate(child.get());
}

void World::RequestDestroy(Object* o) {
  if (o == nullptr || o->destroyed_ || o->destroyRequested_) return;
  // Marks the object at once but leaves the work to RunDeferredDestroys; the mark also keeps
  // repeated requests out of the queue.
  o->destroyRequested_ = true;
  pendingDestroy_.emplace_back(o);
}

void World::CollectSubtree(GameObject* go, std::vector<std::shared_ptr<GameObject>>& out) {
  out.push_back(std::static_pointer_cast<GameObject>(go->shared_from_this()));
  for (auto& child : go->children_) CollectSubtree(child.get(), out);
}

void World::DestroyGameObjectNow(GameObject* go) {
  if (go->destroyed_) return;
  std::vector<std::shared_ptr<GameObject>> subtree;
  // The collected pointers keep the whole subtree alive while callbacks change the tree.
  CollectSubtree(go, subtree);
  // Marked before the first callback, so that AwakeAndEnable enables nothing in a tree that is
  // going away.
  for (auto& o : subtree) o->destroyRequested_ = true;
  // Runs OnDisable across the active tree before the first OnDestroy below. The later EndBehaviour
  // calls find enableCalled_ cleared and do not repeat it.
  if (go->activeInHierarchy()) Deactivate(go);
  for (auto& o : subtree) {
    auto comps = o->components_;
    for (auto& c : comps) {
      if (auto* b = dynamic_cast<MonoBehaviour*>(c.get())) EndBehaviour(b, BehaviourEnd::Destroyed);
      c->destroyed_ = true;
    }
  }
  for (auto& o : subtree) o->destroyed_ = true;
  std::shared_ptr<GameObject> keep = DetachFromParentOrScene(go);
  // During a frame, a pass further up the stack may still hold a plain pointer to one of these
  // objects, so they stay in memory until RunFrame ends.
  if (inFrame_) retired_.push_back(keep);
  // Outside a frame, `keep` and `subtree` release the objects here.
}

void World::DestroyComponentNow(Component* c) {
  if (c->destroyed_) return;
  GameObject* go = c->gameObject_;
  if (go != nullptr && c == go->transform_) {
    LogSink::Write(LogType::Error, "Destroying the transform component is not permitted. Destroy the object instead.");
    // The refused request is withdrawn; otherwise RequestDestroy would treat the component as
    // already queued.
    c->destroyRequested_ = false;
    return;
  }
  // The erase below may drop the last owner, and c is still compared while it runs.
  auto keep = c->shared_from_this();
  if (inFrame_) retired_.push_back(keep);
  if (auto* b = dynamic_cast<MonoBehaviour*>(c)) EndBehaviour(b, BehaviourEnd::Destroyed);
  c->destroyed_ = true;
  if (go != nullptr) {
    std::erase_if(go->components_, [c](const auto& p) { return p.get() == c; });
  }
}

void World::KeepAcrossLoads(Object* o) {
  // Accepts the object itself or one of its components.
  GameObject* go = dynamic_cast<GameObject*>(o);
  if (go == nullptr) {
    if (auto* c = dynamic_cast<Component*>(o)) go = c->gameObject_;
  }
  if (go == nullptr || go->destroyed_) return;
  if (go->isTemplate()) {
    LogSink::Write(LogType::Error,
                   "DontDestroyOnLoad does not apply to '" + go->name() + "': a template belongs to no scene.");
    return;
  }
  if (go->parent_ != nullptr) {
    LogSink::Write(LogType::Warning,
                   "DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
    return;
  }
  int target = dontDestroyScene();
  if (go->scene_ == target) return;
  auto keep = DetachFromParentOrScene(go);
  if (keep) AddRoot(std::move(keep), target);
}

void World::UnloadSceneNow(int handle) {
  SceneData* scene = FindScene(handle);
  if (scene == nullptr) return;
  // A copy, because DestroyGameObjectNow takes each root out of the scene's own list.
  auto roots = scene->roots;
  for (auto& r : roots) DestroyGameObjectNow(r.get());
  std::erase_if(scenes_, [handle](const SceneData& s) { return s.handle == handle; });
  if (activeScene_ == handle) {
    // The first remaining scene other than the persistent one becomes active. With none left the
    // handle stays 0, and AddRoot makes a scene when one is needed.
    activeScene_ = 0;
    for (auto& s : scenes_)
      if (s.handle != dontDestroyScene_) {
        activeScene_ = s.handle;
        break;
      }
  }
}

// ---------------------------------------------------------------- routines

Coroutine World::StartRoutine(MonoBehaviour* host, Routine routine, RoutineStart rule) {
  if (!routine.valid()) return {};
  auto task = std::make_shared<detail::RoutineTask>();
  task->root = std::move(routine);
  task->root.handle().promise().task = task.get();
  task->host = host;
  task->leaf = task->root.handle();
  // Listed before its first step, so that StopRoutinesOf can find the routine while that step
  // runs.
  tasks_.push_back(task);
  if (rule == RoutineStart::Now) {
    // Runs up to the first wait inside this call. The other rule holds the first step back until a
    // later frame.
    Resume(task);
  } else {
    task->wait = detail::WaitKind::Start;
    task->minFrame = time_.frameCount + 1;
  }
  return Coroutine(task);
}

void World::SetWait(detail::RoutineTask* task, std::coroutine_handle<> leaf, detail::WaitKind kind, double value,
                    std::function<bool()> pred) {
  if (task == nullptr) return;
  // The leaf is the coroutine to continue, which may be nested inside the root.
  task->leaf = leaf;
  task->wait = kind;
  // Even a wait of 0 seconds lasts until the next frame.
  task->minFrame = time_.frameCount + 1;
  task->predicate = std::move(pred);
  switch (kind) {
    // Scaled game time: a 2 second wait set at time 5 is due at 7, and stands still while the time
    // scale is 0.
    case detail::WaitKind::Seconds: task->until = time_.time + value; break;
    case detail::WaitKind::Realtime: task->until = Time::realtimeSinceStartup() + value; break;
    // Set during Update of frame 7, the wait ends in frame 7; set by a routine already running in
    // that end-of-frame pass, it ends in frame 8.
    case detail::WaitKind::EndOfFrame: task->minFrame = inEndOfFrame_ ? time_.frameCount + 1 : time_.frameCount; break;
    default: break;
  }
}

void World::Resume(const std::shared_ptr<detail::RoutineTask>& task) {
  if (task->finished || !task->leaf) return;
  std::coroutine_handle<> h = task->leaf;
  // Cleared before resuming, because the routine sets its next wait during the step and a later
  // reset would wipe that out.
  task->wait = detail::WaitKind::None;
  // Tells StopRoutine that the frame is executing and must not be destroyed under itself.
  task->running = true;
  h.resume();
  task->running = false;
  // The root decides whether the routine is over; a finished inner one does not end it.
  Routine::Handle root = task->root.handle();
  if (root && root.done()) {
    if (root.promise().error) {
      try {
        std::rethrow_exception(root.promise().error);
      } catch (const std::exception& e) {
        LogSink::Write(LogType::Error, std::string("Routine ended by an exception: ") + e.what(), task->host.get());
      } catch (...) {
        LogSink::Write(LogType::Error, "Routine ended by an exception", task->host.get());
      }
    }
    Finish(*task);
  } else if (task->stopRequested) {
    // The stop was asked for during the step just run and can take effect now that the routine is
    // suspended.
    Finish(*task);
  }
}

void World::Finish(detail::RoutineTask& task) {
  task.finished = true;
  task.leaf = {};
  task.predicate = nullptr;
  // Moving the root into a local delays the destruction to the end of this function. Destructors
  // inside those frames then meet a task already marked finished, so a StopRoutine from there does
  // nothing.
  Routine dead = std::move(task.root);  // destroys the whole chain of frames
}

void World::StopRoutine(const std::shared_ptr<detail::RoutineTask>& task) {
  if (!task || task->finished) return;
  if (task->running) {
    task->stopRequested = true;  // its frame is executing; end it when it suspends
    return;
  }
  Finish(*task);
}

void World::StopRoutinesOf(const MonoBehaviour* host) {
  auto snapshot = tasks_;
  for (auto& t : snapshot) {
    if (t->finished) continue;
    MonoBehaviour* h = t->host.get();
    // Also sweeps up routines whose host has gone. The tasks stay listed until a resume pass
    // removes the finished ones.
    if (h == host || h == nullptr) StopRoutine(t);
  }
}

// A host's end (its destruction or its object's deactivation) stops its
// routines at once; this check keeps the rule for whatever slipped past, so
// that no phase resumes a routine whose host has ended. A requested destroy
// is not an end: until the deferred destroys run, the host's routines get the
// rest of the frame, as its own LateUpdate does.
bool World::HostEnded(const detail::RoutineTask& task) {
  MonoBehaviour* host = task.host.get();
  return host == nullptr || host->gameObject() == nullptr || !host->gameObject()->activeInHierarchy();
}

void World::ResumeAfterUpdate() {
  // A resumed routine may start others, which changes tasks_. Those are not in the copy and wait
  // for a later pass.
  auto snapshot = tasks_;
  const int64_t frame = time_.frameCount;
  for (auto& t : snapshot) {
    if (t->finished || t->running || frame < t->minFrame) continue;
    if (HostEnded(*t)) {
      StopRoutine(t);
      continue;
    }
    bool ready = false;
    switch (t->wait) {
      case detail::WaitKind::Start:
      case detail::WaitKind::NextFrame: ready = true; break;
      case detail::WaitKind::Seconds: ready = time_.time + kTimeEpsilon >= t->until; break;
      case detail::WaitKind::Realtime: ready = Time::realtimeSinceStartup() + kTimeEpsilon >= t->until; break;
      // The condition is asked once per pass, and a missing one counts as met.
      case detail::WaitKind::Until: ready = !t->predicate || t->predicate(); break;
      // End-of-frame waits are left to ResumeEndOfFrame.
      default: break;
    }
    if (ready) Resume(t);
  }
  std::erase_if(tasks_, [](const auto& t) { return t->finished; });
}

void World::ResumeEndOfFrame() {
  // Read by SetWait, which moves an end-of-frame wait set during this pass to the next frame.
  inEndOfFrame_ = true;
  auto snapshot = tasks_;
  const int64_t frame = time_.frameCount;
  for (auto& t : snapshot) {
    if (t->finished || t->running || t->wait != detail::WaitKind::EndOfFrame || frame < t->minFrame) continue;
    if (HostEnded(*t)) {
      StopRoutine(t);
      continue;
    }
    Resume(t);
  }
  inEndOfFrame_ = false;
  std::erase_if(tasks_, [](const auto& t) { return t->finished; });
}

// ---------------------------------------------------------------- frame

void World::InstallClock(std::shared_ptr<Clock> clock) {
  // The fixed step outlives a clock change, whereas the time scale and frame count return to their
  // defaults.
  double fixed = time_.fixedDelta;
  time_ = TimeState{};
  time_.fixedDelta = fixed;
  time_.clock = std::move(clock);
  // Times are counted from this reading, so the clock's own zero point does not matter. The clock
  // must not be null, as it is read at once.
  time_.startReal = time_.clock->Now();
  time_.lastReal = time_.startReal;
}

int World::AddHook(LoopPhase phase, std::function<void()> fn) {
  // Hooks and reset listeners draw ids from the same counter, so an id names one or the other.
  int id = nextHookId_++;
  hooks_.push_back(Hook{id, phase, std::move(fn)});
  return id;
}

void World::RemoveHook(int id) {
  std::erase_if(hooks_, [id](const Hook& h) { return h.id == id; });
}

void World::RunHooks(LoopPhase phase) {
  // Copy: a hook may add or remove hooks.
  auto snapshot = hooks_;
  for (auto& h : snapshot) {
    if (h.phase != phase) continue;
    // A hook removed by an earlier one in this pass is skipped; one added during it is not in the
    // copy and waits.
    bool stillThere = std::any_of(hooks_.begin(), hooks_.end(), [&](const Hook& x) { return x.id == h.id; });
    if (stillThere) h.fn();
  }
}

template <class F>
void World::ForEachLiveBehaviour(F&& f) {
  // Behaviours added during the pass wait for the next pass.
  const size_t n = behaviours_.size();
  for (size_t i = 0; i < n; ++i) {
    MonoBehaviour* b = behaviours_[i].get();
    if (b == nullptr || !b->enabled_ || !b->enableCalled_) continue;
    f(b);
  }
}

void World::RunStarts() {
  // The size is read again each round, so a behaviour created and enabled inside a Start gets its
  // own Start in the same call.
  for (size_t i = 0; i < behaviours_.size(); ++i) {
    MonoBehaviour* b = behaviours_[i].get();
    if (b == nullptr || b->started_ || !b->enabled_ || !b->enableCalled_) continue;
    b->started_ = true;
    Guarded(b, "Start", [b] { b->Start(); });
  }
}

void World::RunDeferredDestroys() {
  // Destroy callbacks may request more destroys: they run in this pass too.
  for (size_t i = 0; i < pendingDestroy_.size(); ++i) {
    Object* o = pendingDestroy_[i].get();
    // An object may already be gone, for instance along with a parent destroyed earlier in this
    // pass.
    if (o == nullptr) continue;
    o->DestroyNow();
  }
  pendingDestroy_.clear();
}

void World::CompactBehaviours() {
  std::erase_if(behaviours_, [](const Ref<MonoBehaviour>& r) { return r.get() == nullptr; });
}

void World::RunFrame() {
  TimeState& t = time_;
  double now = t.clock->Now();
  t.frameCount += 1;
  // A clock set back gives a step of 0, not a negative one.
  t.unscaledDelta = std::max(0.0, now - t.lastReal);
  t.lastReal = now;
  // A real step of 0.1 s at scale 0.5 adds 0.05 s of game time.
  t.delta = t.unscaledDelta * t.timeScale;
  t.unscaledTime = now - t.startReal;
  t.time += t.delta;
  inFrame_ = true;

  RunHooks(LoopPhase::EarlyUpdate);
  RunStarts();

  // Catches up in whole steps and carries the rest over: with 0.02 s steps, game time 0.05 allows
  // two, to 0.04, and at 0.10 the next frame runs three more.
  while (t.fixedDelta > 0 && t.fixedTime + t.fixedDelta <= t.time + kTimeEpsilon) {
    t.fixedTime += t.fixedDelta;
    // While this is set, Time::deltaTime and Time::time return the fixed step and the fixed time.
    t.inFixed = true;
    ForEachLiveBehaviour([](MonoBehaviour* b) {
      if (b->started_) Guarded(b, "FixedUpdate", [b] { b->FixedUpdate(); });
    });
    t.inFixed = false;
  }
  // Behaviours enabled during the fixed steps get their Start here; without it the passes below
  // would skip them for this frame.
  RunStarts();

  ForEachLiveBehaviour([](MonoBehaviour* b) {
    if (b->started_) Guarded(b, "Update", [b] { b->Update(); });
  });
  // Routines run between the two passes, so LateUpdate sees what they changed.
  ResumeAfterUpdate();
  ForEachLiveBehaviour([](MonoBehaviour* b) {
    if (b->started_) Guarded(b, "LateUpdate", [b] { b->LateUpdate(); });
  });
  RunHooks(LoopPhase::Render);
  ResumeEndOfFrame();
  // Comes after the hooks and routines, so an object whose destruction was requested this frame
  // still takes part in them.
  RunDeferredDestroys();
  SceneManager::CompletePendingLoads();
  CompactBehaviours();
  // Cleared before the retired objects are released, so a destroy started by a destructor frees
  // its objects directly and does not add to retired_.
  inFrame_ = false;
  // Their destructors may destroy more: release a list no longer in use.
  auto retired = std::move(retired_);
  retired_.clear();
}

int World::AddResetListener(std::function<void()> fn) {
  int id = nextHookId_++;
  // The phase is just filler: Reset calls the listeners, and RunHooks walks hooks_ alone.
  resetListeners_.push_back(Hook{id, LoopPhase::EarlyUpdate, std::move(fn)});
  return id;
}

void World::RemoveResetListener(int id) {
  std::erase_if(resetListeners_, [id](const Hook& h) { return h.id == id; });
}

void World::Reset() {
  // Owners outside the core (loaded bundles) release their objects while the
  // scenes they may refer to still exist.
  for (auto& l : std::vector(resetListeners_)) l.fn();
  pendingLoads_.clear();
  for (auto& t : std::vector(tasks_)) StopRoutine(t);
  tasks_.clear();
  // Handles are copied first, because UnloadSceneNow removes entries from scenes_.
  std::vector<int> handles;
  for (auto& s : scenes_) handles.push_back(s.handle);
  for (int h : handles) UnloadSceneNow(h);
  // Callbacks during the unloading may have made new scenes or requests; this and the lines below
  // drop them.
  scenes_.clear();
  dontDestroyScene_ = 0;
  behaviours_.clear();
  pendingDestroy_.clear();
  inFrame_ = false;
  retired_.clear();
  builders_.clear();
  hooks_.clear();
  inEndOfFrame_ = false;
  // Must come before InstallClock, which carries the current fixed step over into the new state.
  time_.fixedDelta = 0.02;
  InstallClock(std::make_shared<SteadyClock>());
  // nextSceneHandle_ is not set back, so a handle kept from before the reset does not match this
  // scene.
  activeScene_ = NewScene("Untitled").handle;
}

}  // namespace platform
