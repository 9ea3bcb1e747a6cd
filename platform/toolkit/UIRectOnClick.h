#pragma once
// A touch state machine over a rectangle of the object's local space, for
// code that wants a gesture rather than a click: only the first touch
// counts, and a touch that begins inside the rectangle is followed through
//
//   None -> Press (began inside) -> Click (released within 0.15 s of game
//   time; at once followed by None) or LongPress (held longer) -> Drag (the
//   finger moved; at once followed by LongPress, the press point following
//   the finger) -> None (released).
//
// A release from Press after more than 0.15 s goes straight to None; a
// touch that vanishes counts as released, a cancelled one as still held.
// Every switch calls switch_callBack(new status, now, last, press) with the
// positions as they were before the switch; every change of the touch's
// position calls touchChange_callback(now). Positions are screen pixels
// with z 0.

#include <cstdint>
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform::toolkit {

enum class PressStatus : int32_t { None = 0, Press = 1, Click = 2, LongPress = 3, Drag = 4 };

class UIRectOnClick : public MonoBehaviour {
 public:
  using OnSwitchStatus = std::function<void(PressStatus status, Vector3 now, Vector3 last, Vector3 press)>;
  using OnDrag = std::function<void(Vector3 position)>;
  // Seconds a press may last and still be a click.
  static constexpr double kClickTime = 0.15;

  PressStatus status = PressStatus::None;
  Vector3 pressPos;
  Vector3 nowPos;
  Vector3 lastPos;
  // Half the width and half the height of the rectangle, around the origin.
  Vector2 checkArea;
  // Game time of the last press.
  double pressTime = 0;
  // Whether the current touch began inside the rectangle.
  bool isOnClick = false;
  OnSwitchStatus switch_callBack;
  OnDrag touchChange_callback;

  // Stores the callbacks (either may be empty) and the rectangle, and zeroes
  // the current and last positions; the status stays.
  void Init(OnSwitchStatus callBack, OnDrag touchChange, Vector2 area);
  // Back to None with a zero position (the callback hears it unless the
  // status was None already).
  void ResetStatus();
  // The step of one frame; Update runs it.
  void CheckPress();
  // Whether a screen point lies in the rectangle, seen through the UI
  // camera's current camera: -area < local <= area on both axes.
  bool Inside(Vector3 screenPoint) const;

  void Awake() override { isOnClick = true; }
  void Update() override { CheckPress(); }

 private:
  void Switch(PressStatus s, Vector3 v);
};

}  // namespace platform::toolkit
