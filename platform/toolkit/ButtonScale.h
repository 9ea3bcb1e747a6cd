#pragma once
// The button of the UI: what a click on it sends. The press-and-release
// scaling it is named after has nothing to draw headless.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Component.h"

namespace platform::toolkit {

class ButtonScale : public MonoBehaviour {
 public:
  // The sound type that plays no sound.
  static constexpr int32_t kSoundNone = 1;
  // The system's plain click sound, what a button plays unless told otherwise.
  static constexpr int32_t kSoundClick = 2;

  std::string evtKey;
  std::string arg;
  int32_t soundType = kSoundClick;
  std::string soundArg;
  std::function<void(const std::string&)> clickCallBack;

  // One click, in this order: the Lua event (evtKey, arg, this object) when
  // evtKey is set and the button is enabled; clickCallBack(arg) when set; the
  // click sound (soundType, soundArg) unless soundType is kSoundNone. A step
  // that throws is logged and the next one still runs. The UI camera calls
  // it on a click; so can code.
  void OnClick();
  void Click() { OnClick(); }
};

}  // namespace platform::toolkit
