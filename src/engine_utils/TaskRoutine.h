#pragma once
// The body of a task: a frame-stepped routine that the task runner advances
// one step at a time, so that a paused task can be held between two steps.
//
//   com::engine::TaskRoutine LoadMap(Map* m) {
//     m->Begin();
//     co_await platform::NextFrame{};          // each co_await ends a step
//     co_await platform::WaitForSeconds{0.5};
//     co_await m->LoadTerrain();               // a platform::Routine: one wait
//   }
//
// Why not a platform::Routine: the engine resumes a routine's frames straight
// from the player loop when their waits end, so nothing outside the routine
// can keep it from making its next step. Here every co_await is intercepted
// by the promise (await_transform): the step ends, its wait is handed to the
// caller of Advance, and the routine stays suspended until Advance is called
// again. The task's wrapper awaits that wait itself on the engine, so the
// waits keep the engine's timing exactly.
//
// A task body can await the engine's waits, a platform::Routine and another
// TaskRoutine; a nested routine is one wait (the task can be held before it
// and after it, not inside it). Anything else does not compile.

#include <coroutine>
#include <exception>
#include <optional>
#include <utility>
#include <variant>

#include "platform/core/Routine.h"

namespace com::engine {

// What one step waits for.
using TaskWait = std::variant<platform::NextFrame, platform::WaitForSeconds, platform::WaitForSecondsRealtime,
                              platform::EndOfFrame, platform::WaitUntil, platform::Routine>;

// An engine routine that waits for `wait`, as the step's own co_await would have.
platform::Routine AwaitOnEngine(TaskWait wait);

class TaskRoutine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  // Suspends the task body after it has recorded what its step waits for.
  struct StepEnd {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
  };

  struct promise_type {
    std::optional<TaskWait> wait;
    std::exception_ptr error;

    TaskRoutine get_return_object() { return TaskRoutine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    StepEnd await_transform(platform::NextFrame w) { return End(w); }
    StepEnd await_transform(platform::WaitForSeconds w) { return End(w); }
    StepEnd await_transform(platform::WaitForSecondsRealtime w) { return End(w); }
    StepEnd await_transform(platform::EndOfFrame w) { return End(w); }
    StepEnd await_transform(platform::WaitUntil w) { return End(std::move(w)); }
    StepEnd await_transform(platform::Routine&& r) { return End(std::move(r)); }
    StepEnd await_transform(TaskRoutine&& r);
    template <class T>
    void await_transform(T&&) = delete;  // a task body awaits only the engine's waits and routines

   private:
    template <class W>
    StepEnd End(W&& w) {
      wait.emplace(std::forward<W>(w));
      return {};
    }
  };

  TaskRoutine() = default;
  // A plain engine routine as a task body of one step that waits for all of it.
  TaskRoutine(platform::Routine routine);  // implicit: any engine routine can be a task
  TaskRoutine(TaskRoutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  TaskRoutine& operator=(TaskRoutine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  TaskRoutine(const TaskRoutine&) = delete;
  TaskRoutine& operator=(const TaskRoutine&) = delete;
  ~TaskRoutine() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }

  // Runs the next step. Returns what it waits for, or nullopt once the body
  // has ended (or for an empty TaskRoutine). An exception that ends the body
  // is thrown from here.
  [[nodiscard]] std::optional<TaskWait> Advance();

  // Drives the whole body as an engine routine, one step per wait.
  static platform::Routine RunOnEngine(TaskRoutine body);

 private:
  explicit TaskRoutine(Handle h) : handle_(h) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

inline TaskRoutine::StepEnd TaskRoutine::promise_type::await_transform(TaskRoutine&& r) {
  return End(RunOnEngine(std::move(r)));
}

}  // namespace com::engine
