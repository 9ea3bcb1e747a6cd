#pragma once
// The battle's gesture recogniser: one finger is a press, a click (released
// within GameDefine::LongPressTime of game time), a long press, or a drag
// (a long press that moves); two fingers are a pinch zoom. One recognition
// step a frame (CheckPress); every status change goes to the status
// callback. Positions are screen pixels with z = 0.

#include <cstdint>
#include <functional>

#include "platform/core/Math.h"

namespace com::game {

enum class PressStatus : int32_t { None = 0, Press = 1, Click = 2, LongPress = 3, Drag = 4, Zoom = 5 };

// (new status, nowPos, lastPos, pressPos, zoomDistance) as they stood before the change.
using BattleInputCallback = std::function<void(PressStatus status, platform::Vector3 nowPos, platform::Vector3 lastPos,
                                               platform::Vector3 pressPos, float zoomDis)>;

class BattleInputContrl {
 public:
  PressStatus status = PressStatus::None;
  // The gesture's anchor: where the press began, then where the last drag step ended.
  platform::Vector3 pressPos;
  platform::Vector3 nowPos;
  // The position as of the previous step; a change goes to touchChange_callback.
  platform::Vector3 lastPos;
  float pressTime = 0;
  BattleInputCallback switch_callBack;
  std::function<void(platform::Vector3)> touchChange_callback;
  std::function<void(float)> zoom_callBack;
  // The change of the first two fingers' distance at the last measurement
  // (pixels, positive when they move apart) and that distance.
  float zoomDistance = 0;
  float lastDis = 0;
  bool isZooming = false;

  void Init(BattleInputCallback callBack, std::function<void(platform::Vector3)> touchChange,
            std::function<void(float)> zoom);
  // Back to None, without a callback.
  void Reset();
  void Update() { CheckPress(); }
  // One recognition step.
  void CheckPress();
  void SwitchStatus(PressStatus newStatus, platform::Vector3 position);

  // Two positions are the same when the squared length of their difference
  // is below 1e-10.
  static bool Same(platform::Vector3 a, platform::Vector3 b);
};

}  // namespace com::game
