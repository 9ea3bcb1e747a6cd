/*
 * Keeps a list of delayed calls and runs the due ones from a hook in the loop's early-update
 * phase. Scheduling installs the hook if needed and stores the call with its due time in game
 * time; each run drops calls of dead hosts, then works through the due ones by time. A one-shot
 * call leaves the list before it runs, while a repeating one stays with a new due time.
 */
#include "platform/core/Invoke.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Log.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Time.h"

namespace platform {

namespace {

struct Pending {
  Ref<MonoBehaviour> host;
  const MonoBehaviour* key = nullptr;  // compared only, never dereferenced
  double due = 0;
  double period = 0;
  std::function<void()> call;
  // Unique per entry: it breaks ties between equal due times in scheduling order and finds the
  // entry again during a run.
  uint64_t order = 0;
};

struct State {
  std::vector<Pending> pending;
  uint64_t next = 0;
  std::weak_ptr<char> hookToken;
};

State& S() {
  static State state;
  return state;
}
[[maybe_unused]] const bool kResetRegistered = GlobalState::Register("Invoker", [] { S() = State(); });

void RunDue() {
  State& s = S();
  const double now = Time::time();
  // Calls may schedule or cancel others: take the due ones out first, in
  // the order they fall due, and look each up again before it runs.
  std::vector<uint64_t> due;
  std::erase_if(s.pending, [](const Pending& p) { return !p.host; });
  // These pointers are good only while the list stays unchanged, so just the order numbers are
  // carried into the loop that makes the calls.
  std::vector<const Pending*> ready;
  for (const Pending& p : s.pending)
    if (p.due <= now) ready.push_back(&p);
  std::sort(ready.begin(), ready.end(), [](const Pending* a, const Pending* b) {
    return a->due != b->due ? a->due < b->due : a->order < b->order;
  });
  for (const Pending* p : ready) due.push_back(p->order);
  for (uint64_t order : due) {
    auto it = std::find_if(s.pending.begin(), s.pending.end(), [&](const Pending& p) { return p.order == order; });
    if (it == s.pending.end() || !it->host) continue;
    // Copied because the call may schedule or cancel, which can move or erase the entry it came
    // from.
    std::function<void()> call = it->call;
    MonoBehaviour* host = it->host.get();
    if (it->period > 0) {
      // Counted from now, not from the missed due time, so a long frame causes no burst: due 5.0,
      // run at 5.3, period 1 gives 6.3. Set before the call, so a cancel from inside it still
      // holds.
      it->due = now + it->period;
    } else {
      s.pending.erase(it);
    }
    try {
      call();
    } catch (const std::exception& e) {
      LogSink::Write(LogType::Error, std::string("Invoke: ") + e.what(), host);
    }
  }
}

void EnsureHook() {
  State& s = S();
  // The hook's lambda owns the token, so an unexpired token means the hook is still installed;
  // once the loop drops it, the next schedule adds a new one.
  if (!s.hookToken.expired()) return;
  auto token = std::make_shared<char>();
  s.hookToken = token;
  PlayerLoop::AddHook(LoopPhase::EarlyUpdate, [token] {
    (void)token;
    RunDue();
  });
}

void Schedule(MonoBehaviour* host, double seconds, double period, std::function<void()> call) {
  if (host == nullptr || host->IsDestroyed() || !call) return;
  EnsureHook();
  State& s = S();
  s.pending.push_back(
      {Ref<MonoBehaviour>(host), host, Time::time() + std::max(0.0, seconds), period, std::move(call), s.next++});
}

}  // namespace

void Invoker::Invoke(MonoBehaviour* host, double seconds, std::function<void()> call) {
  Schedule(host, seconds, 0, std::move(call));
}

void Invoker::InvokeRepeating(MonoBehaviour* host, double seconds, double period, std::function<void()> call) {
  Schedule(host, seconds, period, std::move(call));
}

void Invoker::CancelInvoke(const MonoBehaviour* host) {
  std::erase_if(S().pending, [&](const Pending& p) { return p.key == host || !p.host; });
}

bool Invoker::IsInvoking(const MonoBehaviour* host) {
  return std::any_of(S().pending.begin(), S().pending.end(), [&](const Pending& p) { return p.key == host && p.host; });
}

}  // namespace platform
