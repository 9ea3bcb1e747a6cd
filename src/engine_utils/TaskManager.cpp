#include "engine_utils/TaskManager.h"

#include "platform/core/GameObject.h"
#include "settings/EngineHost.h"

namespace com::engine {

TaskManager* TaskManager::Host() {
  if (TaskManager* host = singleton.get()) return host;
  platform::GameObject* engine = EngineHost::Object();
  if (engine == nullptr) {
    engine = platform::GameObject::Create("Engine");
    platform::Object::DontDestroyOnLoad(engine);
    EngineHost::Register(engine);
  }
  TaskManager* host = engine->GetComponent<TaskManager>();
  if (host == nullptr) host = engine->AddComponent<TaskManager>();
  singleton = host;
  return host;
}

std::shared_ptr<TaskManager::TaskState> TaskManager::CreateTask(TaskRoutine routine) {
  Host();
  return std::make_shared<TaskState>(TaskState::Token{}, std::move(routine));
}

TaskManager::TaskState::TaskState(Token, TaskRoutine routine) : coroutine_(std::move(routine)) {}

void TaskManager::TaskState::Start() {
  // The engine's own rule starts a second wrapper over the same body, which
  // would then advance twice per frame and report its end twice.
  if (used_) return;
  used_ = true;
  running_ = true;
  routine_ = Host()->StartCoroutine(Wrapper(shared_from_this()), platform::RoutineStart::NextFrame);
  if (!routine_) running_ = false;  // refused by the engine, which logged why
}

void TaskManager::TaskState::Stop() {
  used_ = true;
  running_ = false;
  stopped_ = true;
}

void TaskManager::TaskState::Pause() { paused_ = true; }
void TaskManager::TaskState::Unpause() { paused_ = false; }

platform::Routine TaskManager::TaskState::Wrapper(std::shared_ptr<TaskState> self) {
  // The engine may end the wrapper early (its host destroyed or deactivated,
  // an exception): the task is then over, with no report.
  struct Ended {
    TaskState& task;
    ~Ended() { task.running_ = false; }
  } ended{*self};

  while (self->running_) {
    if (self->paused_) {
      co_await platform::NextFrame{};
      continue;
    }
    std::optional<TaskWait> wait = self->coroutine_.Advance();
    if (!wait) break;
    co_await AwaitOnEngine(std::move(*wait));
  }
  self->running_ = false;
  if (self->Finished.HasSubscribers()) self->Finished.Invoke(self->stopped_);
}

}  // namespace com::engine
