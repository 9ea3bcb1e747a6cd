#include "engine_utils/TaskRoutine.h"

namespace com::engine {
namespace {

TaskRoutine Whole(platform::Routine routine) { co_await std::move(routine); }

}  // namespace

platform::Routine AwaitOnEngine(TaskWait wait) {
  using namespace platform;
  if (std::holds_alternative<NextFrame>(wait)) {
    co_await std::get<NextFrame>(wait);
  } else if (std::holds_alternative<WaitForSeconds>(wait)) {
    co_await std::get<WaitForSeconds>(wait);
  } else if (std::holds_alternative<WaitForSecondsRealtime>(wait)) {
    co_await std::get<WaitForSecondsRealtime>(wait);
  } else if (std::holds_alternative<EndOfFrame>(wait)) {
    co_await std::get<EndOfFrame>(wait);
  } else if (std::holds_alternative<WaitUntil>(wait)) {
    co_await std::get<WaitUntil>(wait);
  } else {
    co_await std::move(std::get<Routine>(wait));
  }
}

TaskRoutine::TaskRoutine(platform::Routine routine) : TaskRoutine(Whole(std::move(routine))) {}

std::optional<TaskWait> TaskRoutine::Advance() {
  if (done()) return std::nullopt;
  auto& p = handle_.promise();
  p.wait.reset();
  handle_.resume();
  if (p.error) std::rethrow_exception(std::exchange(p.error, nullptr));
  if (handle_.done()) return std::nullopt;
  return std::move(p.wait);
}

platform::Routine TaskRoutine::RunOnEngine(TaskRoutine body) {
  while (auto wait = body.Advance()) co_await AwaitOnEngine(std::move(*wait));
}

}  // namespace com::engine
