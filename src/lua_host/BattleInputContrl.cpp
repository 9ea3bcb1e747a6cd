#include "lua_host/BattleInputContrl.h"

#include <cmath>
#include <utility>

#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/toolkit/UICamera.h"
#include "settings/GameDefine.h"

namespace com::game {

using platform::Input;
using platform::TouchPhase;
using platform::Vector3;

bool BattleInputContrl::Same(Vector3 a, Vector3 b) {
  const Vector3 d = a - b;
  return Vector3::Dot(d, d) < 1e-10f;
}

void BattleInputContrl::Init(BattleInputCallback callBack, std::function<void(Vector3)> touchChange,
                             std::function<void(float)> zoom) {
  switch_callBack = std::move(callBack);
  touchChange_callback = std::move(touchChange);
  zoom_callBack = std::move(zoom);
  Reset();
}

void BattleInputContrl::Reset() {
  status = PressStatus::None;
  pressPos = nowPos = lastPos = Vector3::zero();
  pressTime = 0;
  zoomDistance = 0;
  lastDis = 0;
  isZooming = false;
}

void BattleInputContrl::CheckPress() {
  bool down = false;
  bool up = false;
  const int count = Input::touchCount();
  if (count == 1) {
    const platform::Touch t = Input::GetTouch(0);
    switch (t.phase) {
      case TouchPhase::Began: down = true; break;
      case TouchPhase::Ended: up = true; break;
      default: down = status == PressStatus::None; break;
    }
    nowPos = {t.position.x, t.position.y, 0};
    if (down) lastPos = nowPos;
  } else if (count >= 2) {
    const platform::Touch t0 = Input::GetTouch(0);
    const platform::Touch t1 = Input::GetTouch(1);
    if (t0.phase == TouchPhase::Moved || t1.phase == TouchPhase::Moved) {
      const platform::Vector2 d2 = t0.position - t1.position;
      const float d = std::sqrt(d2.x * d2.x + d2.y * d2.y);
      bool measure = true;
      if (!isZooming) {
        if (platform::toolkit::UICamera::IsPointerOverUI()) {
          measure = false;
        } else {
          isZooming = true;
          lastDis = d;
        }
      }
      if (measure && isZooming) {
        zoomDistance = d - lastDis;
        lastDis = d;
      }
    }
  } else {
    up = true;
    pressPos = nowPos = lastPos = Vector3::zero();
    pressTime = 0;
    zoomDistance = 0;
    lastDis = 0;
    isZooming = false;
  }

  const bool onUI = platform::toolkit::UICamera::IsOnUI();
  const float now = static_cast<float>(platform::Time::time());
  switch (status) {
    case PressStatus::None:
      if (isZooming)
        SwitchStatus(PressStatus::Zoom, Vector3::zero());
      else if (down && !onUI)
        SwitchStatus(PressStatus::Press, nowPos);
      break;
    case PressStatus::Press: {
      if (isZooming) {
        SwitchStatus(PressStatus::Zoom, Vector3::zero());
        break;
      }
      const float held = now - pressTime;
      if (up)
        SwitchStatus(held <= GameDefine::LongPressTime ? PressStatus::Click : PressStatus::None, Vector3::zero());
      else if (held > GameDefine::LongPressTime)
        SwitchStatus(PressStatus::LongPress, nowPos);
      break;
    }
    case PressStatus::Click:
      if (up) SwitchStatus(PressStatus::None, Vector3::zero());
      break;
    case PressStatus::LongPress:
      if (isZooming)
        SwitchStatus(PressStatus::Zoom, Vector3::zero());
      else if (up)
        SwitchStatus(PressStatus::None, Vector3::zero());
      else if (!Same(nowPos, pressPos))
        SwitchStatus(PressStatus::Drag, nowPos);
      break;
    case PressStatus::Drag:
      if (isZooming)
        SwitchStatus(PressStatus::Zoom, Vector3::zero());
      else if (up)
        SwitchStatus(PressStatus::None, Vector3::zero());
      break;
    case PressStatus::Zoom:
      if (!isZooming)
        SwitchStatus(PressStatus::None, Vector3::zero());
      else if (zoomDistance != 0 && zoom_callBack)
        zoom_callBack(zoomDistance);
      break;
  }

  if (!Same(lastPos, nowPos)) {
    if (touchChange_callback) touchChange_callback(nowPos);
    lastPos = nowPos;
  }
}

void BattleInputContrl::SwitchStatus(PressStatus newStatus, Vector3 position) {
  if (newStatus == status) return;
  status = newStatus;
  if (switch_callBack) switch_callBack(newStatus, nowPos, lastPos, pressPos, zoomDistance);
  switch (newStatus) {
    case PressStatus::None: Reset(); break;
    case PressStatus::Press:
      pressPos = nowPos = position;
      pressTime = static_cast<float>(platform::Time::time());
      break;
    case PressStatus::Click: SwitchStatus(PressStatus::None, Vector3::zero()); break;
    case PressStatus::Drag:
      pressPos = position;
      SwitchStatus(PressStatus::LongPress, position);
      break;
    case PressStatus::LongPress:
    case PressStatus::Zoom: break;
  }
}

}  // namespace com::game
