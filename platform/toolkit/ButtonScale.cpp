#include "platform/toolkit/ButtonScale.h"

#include <exception>

#include "platform/toolkit/Services.h"

namespace platform::toolkit {

namespace {

template <class F>
void Step(const char* what, const Object* context, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log(LogType::Error, std::string("ButtonScale.OnClick: ") + what + " failed: " + e.what(), context);
  }
}

}  // namespace

void ButtonScale::OnClick() {
  const Services& services = Services::Installed();
  if (!evtKey.empty() && enabled() && services.eventSender)
    Step("the Lua event", this, [&] { services.eventSender(evtKey, arg, gameObject()); });
  if (clickCallBack) {
    // The callback may replace itself or destroy this button: call a copy
    // with a copy of the argument.
    auto callback = clickCallBack;
    std::string a = arg;
    Step("clickCallBack", this, [&] { callback(a); });
  }
  if (soundType != kSoundNone && services.soundSender)
    Step("the click sound", this, [&] { services.soundSender(soundType, soundArg); });
}

}  // namespace platform::toolkit
