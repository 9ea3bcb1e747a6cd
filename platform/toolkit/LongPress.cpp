/*
 * Turns presses into long presses by comparing real time since OnPress with `time` on each Update.
 * LongPress only keeps a flag, while LongPressChoice also drops a press whose touch moves away and
 * reports the start and end of a long press to SquadView.
 */
#include "platform/toolkit/LongPress.h"

#include <cmath>
#include <exception>

#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/toolkit/Services.h"

namespace platform::toolkit {

namespace {

float RealTime() { return static_cast<float>(Time::realtimeSinceStartup()); }

void CallSquadView(std::string_view func, const std::string& arg, GameObject* obj) {
  const auto& call = Services::Installed().objectCaller;
  if (!call) return;
  // A failing call is logged, so it does not break out of Update.
  try {
    call("SquadView", func, arg, obj);
  } catch (const std::exception& e) {
    Log(LogType::Error, "SquadView." + std::string(func) + " failed: " + e.what(), obj);
  }
}

}  // namespace

void LongPress::OnPress(bool isPressed) {
  if (isPressed) {
    pressTime = RealTime();
    Log(LogType::Warning, "OnPress", this);
  } else {
    if (longPress) Log(LogType::Warning, "longPress", this);
    longPress = false;
  }
  pressed = isPressed;
}

void LongPress::Update() {
  if (pressed && !longPress && RealTime() - pressTime > time) longPress = true;
}

void LongPressChoice::OnPress(bool isPressed) {
  if (isPressed) {
    touch_pos = {};
    if (Input::touchCount() > 0) {
      const Vector2 p = Input::GetTouch(0).position;
      touch_pos = {p.x, p.y, 0};
    }
    pressTime = RealTime();
  }
  // longPress stays set on release; the next Update sees it without `pressed` and reports the end.
  pressed = isPressed;
}

void LongPressChoice::Update() {
  if (pressed) {
    if (!longPress && Input::touchCount() > 0) {
      const Vector2 t = Input::GetTouch(0).position;
      const Vector3 p = {t.x, t.y, 0};
      const float dx = p.x - touch_pos.x, dy = p.y - touch_pos.y;
      // A move of (2, 1) is about 2.24 and drops the press, while (2, 0) does not. Once the long
      // press has begun, movement no longer matters.
      if (p != touch_pos && std::sqrt(dx * dx + dy * dy) > 2) {
        pressTime = RealTime();
        pressed = false;
        Log(LogType::Warning, "OutOnPress", this);
      }
    }
  } else {
    if (longPress) {
      Log(LogType::Warning, "OutLongPress", this);
      longPress = false;
      // The call may destroy this component, so the reference is checked before a member is
      // touched again.
      Ref<LongPressChoice> self(this);
      CallSquadView("OutLongPress", releaseArg, gameObject());
      if (!self) return;
    }
    longPress = false;
  }
  if (pressed && !longPress && RealTime() - pressTime > time) {
    longPress = true;
    Log(LogType::Warning, "longPress:True", this);
    CallSquadView("InLongPress", releaseArg, gameObject());
  }
}

}  // namespace platform::toolkit
