/*
 * Answers with the local time of the machine or of a source installed in one process-wide slot,
 * which the registered reset handler empties.
 */
#include "platform/desktop/LocalClock.h"

#include <ctime>

#include "platform/core/GlobalState.h"

namespace platform {
namespace {

LocalClock::Source& Installed() {
  static LocalClock::Source source;
  return source;
}

void Forget() { Installed() = nullptr; }

[[maybe_unused]] const bool kResetRegistered = GlobalState::Register("LocalClock", &Forget);

}  // namespace

LocalDateTime LocalClock::System() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // std::tm counts years from 1900 and months from 0: 124 and 1 become 2024 and 2.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

LocalDateTime LocalClock::Now() {
  // A copy: a source may install another while it answers.
  const Source source = Installed();
  return source ? source() : System();
}

void LocalClock::Use(Source source) { Installed() = std::move(source); }

}  // namespace platform
