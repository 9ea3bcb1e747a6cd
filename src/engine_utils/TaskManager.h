#pragma once
// The host of every task's routine: a component on the persistent "Engine"
// object, added the first time a task is created.

#include <memory>

#include "engine_utils/Event.h"
#include "engine_utils/TaskRoutine.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace com::engine {

class TaskManager : public platform::MonoBehaviour {
 public:
  class TaskState;

  // The component hosting the tasks, once created (null again if destroyed).
  static inline platform::Ref<TaskManager> singleton;

  // A task for `routine`, not started. Adds the component to the "Engine"
  // object when it is missing.
  static std::shared_ptr<TaskState> CreateTask(TaskRoutine routine);

  // The component, added to EngineHost::Object() when missing; without an
  // engine object, one is created, registered and kept across scene loads.
  static TaskManager* Host();
};

// One task: its body, its flags and the engine's handle of its wrapper.
//
// The wrapper is an engine routine on the TaskManager, started for the next
// frame (so the body's first step runs one frame after Start). Each pass of
// its loop either waits one frame (paused) or runs one step of the body and
// then awaits, on its own frame, what that step waits for. The body never
// reaches the engine's wait lists itself, so while the task is paused its
// next step does not run; the wait it was in still elapses meanwhile, as
// the wrapper checks the pause only when that wait is over.
//
// Stop ends the task at the wrapper's next pass: after the current wait
// (one frame when paused), without another step, reporting Finished(true).
// A body that ends reports Finished(false). The end is reported once.
class TaskManager::TaskState : public std::enable_shared_from_this<TaskState> {
 public:
  using FinishedHandler = Event<bool>::Handler;

 private:
  // The wrapper holds its task through shared_from_this: TaskManager::CreateTask
  // is the way to make one.
  struct Token {
    explicit Token() = default;
  };
  friend class TaskManager;

 public:
  TaskState(Token, TaskRoutine routine);

  // Starts the wrapper. A task runs once: starting a task that is running,
  // or one that has ended (or was stopped), does nothing.
  void Start();
  void Stop();
  void Pause();
  void Unpause();

  bool Running() const { return running_; }
  bool Paused() const { return paused_; }
  // The engine's handle of the running wrapper; empty before Start.
  const platform::Coroutine& Routine() const { return routine_; }

  // Called with manual = true when the task was stopped.
  Event<bool> Finished;

 private:
  static platform::Routine Wrapper(std::shared_ptr<TaskState> self);

  TaskRoutine coroutine_;
  platform::Coroutine routine_;
  bool running_ = false;
  bool paused_ = false;
  bool stopped_ = false;
  bool used_ = false;  // started or stopped once: a task does not run again
};

}  // namespace com::engine
