#pragma once
// The handle that callers of the task runner hold. Copies share one task.

#include <functional>
#include <memory>
#include <vector>

#include "engine_utils/Event.h"
#include "engine_utils/TaskManager.h"
#include "engine_utils/TaskRoutine.h"

namespace com::engine {

class CoroutineTask {
 public:
  using FinishedHandler = Event<bool>::Handler;
  // The widget toolkit's event delegate, a plain callable until the toolkit exists.
  using EventDelegate = std::function<void()>;

  // Makes the task (adding the TaskManager to the "Engine" object when
  // missing) and, with autoStart, starts it.
  explicit CoroutineTask(TaskRoutine routine, bool autoStart = true);

  void Start() { task_->Start(); }
  void Begin() { task_->Start(); }
  void Stop() { task_->Stop(); }
  void Pause() { task_->Pause(); }
  void Unpause() { task_->Unpause(); }

  bool Running() const { return task_->Running(); }
  bool Paused() const { return task_->Paused(); }
  const platform::Coroutine& Routine() const { return task_->Routine(); }

  // Run in order when the task ends, after the Finished handlers.
  std::vector<EventDelegate>& OnEnd() const { return ends_->onFinish; }
  Event<bool>& Finished() const { return ends_->finished; }
  const std::shared_ptr<TaskManager::TaskState>& task() const { return task_; }

  bool operator==(const CoroutineTask& o) const { return task_ == o.task_; }

 private:
  struct Ends {
    std::vector<EventDelegate> onFinish;
    Event<bool> finished;
  };
  static void TaskFinished(Ends& ends, bool manual);

  std::shared_ptr<TaskManager::TaskState> task_;
  // Owned by the task's subscription as well, so the end is delivered while
  // the task runs even when every handle has been dropped.
  std::shared_ptr<Ends> ends_;
};

}  // namespace com::engine
