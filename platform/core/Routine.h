#pragma once
// Frame-stepped routines as C++20 coroutines.
//
//   Routine Blink(Label* l) {
//     co_await WaitForSeconds{0.2};
//     co_await NextFrame{};
//     co_await Other();            // runs Other to its end, then continues
//   }
//   behaviour->StartCoroutine(Blink(label));
//
// Wait rules, all checked once per frame by the player loop:
// - NextFrame: resumes after the update phase of the next frame.
// - WaitForSeconds{s}: scaled game time; resumes after the update phase of the
//   first later frame whose Time::time() is at least the yield time plus s.
// - WaitForSecondsRealtime{s}: the same on unscaled real time.
// - EndOfFrame: resumes in the end-of-frame phase of the current frame (or of
//   the next one when yielded during that phase).
// - WaitUntil{pred}: pred is tested after the update phase of each later frame.
// - awaiting a Routine: the inner routine's first step runs at once; the outer
//   one continues the moment the inner one ends, in the same phase.
// An exception escaping a routine ends it (and the routines awaiting it) and
// is logged as an error.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace platform {

namespace detail {
struct RoutineTask;
}

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(Handle h) noexcept;
    void await_resume() noexcept {}
  };

  struct promise_type {
    detail::RoutineTask* task = nullptr;
    std::coroutine_handle<> continuation;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  bool valid() const { return static_cast<bool>(handle_); }
  bool done() const { return !handle_ || handle_.done(); }
  Handle handle() const { return handle_; }

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

// Awaiting a routine runs it nested.
struct NestedAwaiter {
  Routine inner;
  bool await_ready() const noexcept { return inner.done(); }
  std::coroutine_handle<> await_suspend(Routine::Handle outer) noexcept;
  void await_resume() {
    auto h = inner.handle();
    if (h && h.promise().error) std::rethrow_exception(h.promise().error);
  }
};
inline NestedAwaiter operator co_await(Routine&& r) { return NestedAwaiter{std::move(r)}; }

// The wait kinds. Each records itself on the running task and suspends.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitForSeconds {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  double seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

struct WaitUntil {
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

class MonoBehaviour;

// A started routine, as its starter holds it. Empty when the start was refused.
class Coroutine {
 public:
  Coroutine() = default;
  bool running() const;
  explicit operator bool() const { return !task_.expired(); }
  bool operator==(const Coroutine& o) const { return !task_.owner_before(o.task_) && !o.task_.owner_before(task_); }

 private:
  friend class MonoBehaviour;
  friend class World;
  explicit Coroutine(std::weak_ptr<detail::RoutineTask> t) : task_(std::move(t)) {}
  std::weak_ptr<detail::RoutineTask> task_;
};

enum class RoutineStart {
  Now,        // first step inside the start call (the engine's rule)
  NextFrame,  // first step after the update phase of the next frame (the task runner's rule)
};

}  // namespace platform
