#include "platform/toolkit/Services.h"

#include "platform/core/GlobalState.h"

namespace platform::toolkit {

Services& Services::Installed() {
  static Services services;
  return services;
}

void Services::Install(Services services) { Installed() = std::move(services); }

namespace {
[[maybe_unused]] const bool kResetRegistered = GlobalState::Register("toolkit::Services", &Services::Reset);
}  // namespace

void Log(LogType type, std::string_view text, const Object* context) {
  const auto& log = Services::Installed().log;
  if (log)
    log(type, text, context);
  else
    LogSink::Write(type, text, context);
}

}  // namespace platform::toolkit
