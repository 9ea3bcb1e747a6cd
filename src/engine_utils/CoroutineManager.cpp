#include "engine_utils/CoroutineManager.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace com::engine {
namespace {

bool Listed(const CoroutineTask& task) {
  auto& list = CoroutineManager::taskList;
  return std::find(list.begin(), list.end(), task) != list.end();
}

}  // namespace

CoroutineTask CoroutineManager::StartCoroutine(TaskRoutine routine, bool autoStart) {
  CoroutineTask task(std::move(routine), false);
  taskList.push_back(task);
  if (autoStart) task.Start();
  return task;
}

void CoroutineManager::StopCoroutine(const CoroutineTask& task) {
  if (!Listed(task)) return;
  task.task()->Stop();
  std::erase(taskList, task);
}

void CoroutineManager::PauseCoroutine(const CoroutineTask& task) {
  if (Listed(task)) task.task()->Pause();
}

void CoroutineManager::ResumeCoroutine(const CoroutineTask& task) {
  if (Listed(task)) task.task()->Unpause();
}

void CoroutineManager::PauseAllCoroutine() {
  for (const auto& t : taskList) t.task()->Pause();
}

void CoroutineManager::ResumeAllCoroutine() {
  for (const auto& t : taskList) t.task()->Unpause();
}

void CoroutineManager::StopAllCoroutine() {
  auto stopping = std::move(taskList);
  taskList.clear();
  for (const auto& t : stopping) t.task()->Stop();
}

platform::Coroutine CoroutineManager::StartCoroutine(std::string_view methodName, const std::any& value) {
  if (!behaviour) {
    auto* host = platform::GameObject::Create("CoroutineManager");
    platform::Object::DontDestroyOnLoad(host);
    behaviour = host->AddComponent<CoroutineBehaviour>();
  }
  return behaviour->StartCoroutine(methodName, value);
}

void CoroutineManager::StopCoroutine(std::string_view methodName) {
  if (behaviour) behaviour->StopCoroutine(methodName);
}

}  // namespace com::engine
