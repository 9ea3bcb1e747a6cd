#pragma once
// The studio's small touch components that report to Lua through the UI
// event bridge (Services.h, SendEvent): a click that also shows and hides
// objects, a report repeated while held, and a click on a link of a label.
// Each reports with its own object; none learns what Lua did with it.

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/toolkit/UIEvents.h"

namespace platform::toolkit {

void RegisterComponents();

class Click : public MonoBehaviour, public UIEventTarget {
 public:
  std::string arg;
  std::string evtKey;
  // Shown, then hidden, in list order, after the report.
  std::vector<Ref<GameObject>> activate;
  std::vector<Ref<GameObject>> deactivate;

  // Reports (evtKey, arg), an empty key too, then switches the lists.
  void OnClick() override;
};

class Press : public MonoBehaviour, public UIEventTarget {
 public:
  std::string pressArg;
  std::string pressKey;
  // Seconds of real time between reports while held.
  float time = 0.2f;
  // Real time of the last report; a new press does not reset it, so a press
  // reports at once when the last report is older than `time`.
  float durTime = 0;
  bool pressed = false;

  void OnPress(bool isPressed) override { pressed = isPressed; }
  void Update() override;
};

// A click on a "[url=...]" span of the label on this object: the span's
// target is read as a JSON object with "evtKey" and "arg", which are
// reported. No label, no link there, or another text: nothing is reported.
class OpenEventOnClickURL : public MonoBehaviour, public UIEventTarget {
 public:
  void OnClick() override;
};

}  // namespace platform::toolkit
