#include "platform/core/Routine.h"

#include "platform/core/World.h"

namespace platform {

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
  if (h.promise().continuation) return h.promise().continuation;
  return std::noop_coroutine();
}

std::coroutine_handle<> NestedAwaiter::await_suspend(Routine::Handle outer) noexcept {
  auto& p = inner.handle().promise();
  p.continuation = outer;
  p.task = outer.promise().task;
  if (p.task) p.task->leaf = inner.handle();
  return inner.handle();
}

using detail::WaitKind;

void NextFrame::await_suspend(Routine::Handle h) const {
  World::Get().SetWait(h.promise().task, h, WaitKind::NextFrame, 0);
}
void WaitForSeconds::await_suspend(Routine::Handle h) const {
  World::Get().SetWait(h.promise().task, h, WaitKind::Seconds, seconds);
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  World::Get().SetWait(h.promise().task, h, WaitKind::Realtime, seconds);
}
void EndOfFrame::await_suspend(Routine::Handle h) const {
  World::Get().SetWait(h.promise().task, h, WaitKind::EndOfFrame, 0);
}
void WaitUntil::await_suspend(Routine::Handle h) const {
  World::Get().SetWait(h.promise().task, h, WaitKind::Until, 0, predicate);
}

bool Coroutine::running() const {
  auto t = task_.lock();
  return t && !t->finished;
}

}  // namespace platform
