#include "engine_utils/CoroutineTask.h"

namespace com::engine {

CoroutineTask::CoroutineTask(TaskRoutine routine, bool autoStart)
    : task_(TaskManager::CreateTask(std::move(routine))), ends_(std::make_shared<Ends>()) {
  task_->Finished.Add([ends = ends_](bool manual) { TaskFinished(*ends, manual); });
  if (autoStart) Start();
}

void CoroutineTask::TaskFinished(Ends& ends, bool manual) {
  if (ends.finished.HasSubscribers()) ends.finished.Invoke(manual);
  // A copy: a delegate may add or remove delegates while they run.
  auto delegates = ends.onFinish;
  for (const auto& d : delegates)
    if (d) d();
}

}  // namespace com::engine
