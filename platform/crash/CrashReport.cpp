/*
 * Keeps the crash service's start-up settings in one process-wide record, which the setters write,
 * the getters read and Reset returns to defaults.
 */
#include "platform/crash/CrashReport.h"

#include "platform/core/GlobalState.h"
#include "platform/core/Log.h"

namespace platform::crash {

namespace {

struct State {
  bool debug = false;
  bool started = false;
  bool handler = false;
  std::string appId;
};

State& S() {
  static State s;
  return s;
}

}  // namespace

void CrashReport::SetDebugMode(bool on) { S().debug = on; }

// A refused empty id changes nothing, so an earlier successful start and its id still stand.
bool CrashReport::Start(const std::string& appId) {
  if (appId.empty()) {
    LogSink::Write(LogType::Error, "CrashReport: no application id; the service is not started");
    return false;
  }
  S().appId = appId;
  S().started = true;
  return true;
}

void CrashReport::EnableExceptionHandler() { S().handler = true; }

bool CrashReport::debugMode() { return S().debug; }
bool CrashReport::started() { return S().started; }
const std::string& CrashReport::appId() { return S().appId; }
bool CrashReport::exceptionHandlerEnabled() { return S().handler; }
// Assigns over the one object, so a reference obtained from appId() stays valid but then reads
// empty.
void CrashReport::Reset() { S() = State{}; }

namespace {
// The bool exists only so that the registration runs during static initialization.
[[maybe_unused]] const bool kResetRegistered = GlobalState::Register("crash::CrashReport", &CrashReport::Reset);
}  // namespace

}  // namespace platform::crash
