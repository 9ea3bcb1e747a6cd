#pragma once
// The task runner's front: tasks made from task bodies, kept in taskList
// until stopped, and routines started by name on the CoroutineBehaviour.
// Main thread only.

#include <any>
#include <string_view>
#include <vector>

#include "engine_utils/CoroutineBehaviour.h"
#include "engine_utils/CoroutineTask.h"
#include "engine_utils/TaskRoutine.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Object.h"

namespace com::engine {

class CoroutineManager {
 public:
  // Every task started here and not stopped through here; ended tasks stay.
  static inline std::vector<CoroutineTask> taskList;
  // Created with its persistent object "CoroutineManager" on the first start by name.
  static inline platform::Ref<CoroutineBehaviour> behaviour;

  // Makes a task, appends it to taskList and, with autoStart, starts it: its
  // first step runs in the next frame.
  static CoroutineTask StartCoroutine(TaskRoutine routine, bool autoStart);

  // These act only on a task in taskList; StopCoroutine also takes it out.
  static void StopCoroutine(const CoroutineTask& task);
  static void PauseCoroutine(const CoroutineTask& task);
  static void ResumeCoroutine(const CoroutineTask& task);

  static void PauseAllCoroutine();
  static void ResumeAllCoroutine();
  // Stops every task in taskList and empties it.
  static void StopAllCoroutine();

  // The routine registered under methodName with CoroutineBehaviour, started
  // on `behaviour` (created when missing). An unknown name starts nothing
  // and logs an error.
  static platform::Coroutine StartCoroutine(std::string_view methodName, const std::any& value);
  // Stops the routines started under methodName; nothing before the first start.
  static void StopCoroutine(std::string_view methodName);

 private:
  // The world's reset has ended every task's routine; the list goes too.
  static void ResetToStart() { taskList.clear(); }
  static inline const bool resetRegistered_ = platform::GlobalState::Register("CoroutineManager", &ResetToStart);
};

}  // namespace com::engine
