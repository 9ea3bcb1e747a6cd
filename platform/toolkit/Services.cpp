/*
 * Holds the one set of hooks and calls them for the widgets. SendEvent, PlayClickSound and Log
 * look their hook up on each call, so a new Install counts from the next call on; a std::exception
 * from the event or sound hook ends in a log line.
 */
#include "platform/toolkit/Services.h"

#include <exception>

#include "platform/core/GlobalState.h"

namespace platform::toolkit {

Services& Services::Installed() {
  // Built on first use, so it is ready even for calls made while other statics are being
  // initialised.
  static Services services;
  return services;
}

void Services::Install(Services services) { Installed() = std::move(services); }

namespace {
// The constant is there for its initialiser, which registers Reset at start-up.
[[maybe_unused]] const bool kResetRegistered = GlobalState::Register("toolkit::Services", &Services::Reset);
}  // namespace

void SendEvent(const std::string& evtKey, const std::string& arg, GameObject* obj, lua::LuaTable luaTbl) {
  const auto& send = Services::Installed().eventSender;
  if (!send) return;
  auto args = std::make_shared<EventArgs>(evtKey, arg, obj, std::move(luaTbl));
  try {
    send(args);
  } catch (const std::exception& e) {
    Log(LogType::Error, "UI event '" + evtKey + "' failed: " + e.what(), obj);
  }
}

void PlayClickSound(int32_t soundType, int32_t soundArg) {
  const auto& play = Services::Installed().soundSender;
  if (soundType == kSoundNone || !play) return;
  try {
    play(soundType, soundArg);
  } catch (const std::exception& e) {
    Log(LogType::Error, std::string("the click sound failed: ") + e.what());
  }
}

void Log(LogType type, std::string_view text, const Object* context) {
  const auto& log = Services::Installed().log;
  if (log)
    log(type, text, context);
  else
    LogSink::Write(type, text, context);
}

}  // namespace platform::toolkit
