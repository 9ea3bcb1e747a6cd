/*
 * Keeps one list of reset functions and runs them after the world has been reset. The mutex guards
 * only the list and the resetting flag: Reset works on a copy with the lock released, so a reset
 * function may itself call Register, Owners or Reset without blocking.
 */
#include "platform/core/GlobalState.h"

#include <algorithm>
#include <exception>
#include <mutex>

#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace platform {
namespace {

struct Entry {
  std::string owner;
  GlobalState::ResetFunction reset;
};

struct Registrations {
  std::mutex mutex;
  std::vector<Entry> entries;
  bool resetting = false;
};

Registrations& TheRegistrations() {
  // Never destroyed: registrations are made during static initialisation and
  // a static destructor elsewhere may still register or reset.
  static Registrations* r = new Registrations();
  return *r;
}

}  // namespace

bool GlobalState::Register(std::string_view owner, ResetFunction reset) {
  if (reset == nullptr) return true;
  Registrations& r = TheRegistrations();
  std::lock_guard lock(r.mutex);
  // Functions are compared, not names: a second registration under another owner is dropped and
  // the first name stays.
  const bool known = std::any_of(r.entries.begin(), r.entries.end(), [&](const Entry& e) { return e.reset == reset; });
  if (!known) r.entries.push_back(Entry{std::string(owner), reset});
  return true;
}

void GlobalState::Reset() {
  Registrations& r = TheRegistrations();
  std::vector<Entry> entries;
  {
    std::lock_guard lock(r.mutex);
    if (r.resetting) return;  // a reset reached from inside a reset
    r.resetting = true;
    // A function registered while this reset runs first takes its turn in the next one.
    entries = r.entries;
  }
  // A destructor clears the flag because the world's reset stands outside the try; if it threw, a
  // flag left set would turn later resets into no-ops.
  struct Done {
    Registrations& r;
    ~Done() {
      std::lock_guard lock(r.mutex);
      r.resetting = false;
    }
  } done{r};
  World::Get().Reset();
  for (const Entry& e : entries) {
    try {
      e.reset();
    } catch (const std::exception& ex) {
      LogSink::Write(LogType::Error, "GlobalState: resetting " + e.owner + " failed: " + ex.what());
    } catch (...) {
      LogSink::Write(LogType::Error, "GlobalState: resetting " + e.owner + " failed");
    }
  }
}

std::vector<std::string> GlobalState::Owners() {
  Registrations& r = TheRegistrations();
  std::lock_guard lock(r.mutex);
  std::vector<std::string> owners;
  owners.reserve(r.entries.size());
  for (const Entry& e : r.entries) owners.push_back(e.owner);
  return owners;
}

}  // namespace platform
