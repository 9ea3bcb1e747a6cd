/*
 * Each frame CheckPress reads the first touch, works out whether it began or was released, and
 * moves the gesture on through Switch, which reports each change of status and keeps the press
 * point and time. The positions are shared state with a fixed order: nowPos is taken before any
 * switch and lastPos catches up at the end, so callbacks see both the new and the previous
 * position. Inside decides whether a touch may start a gesture.
 */
#include "platform/toolkit/UIRectOnClick.h"

#include <cstdio>

#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/toolkit/Services.h"
#include "platform/toolkit/UICamera.h"

namespace platform::toolkit {

namespace {

// Frame times are sums of float steps: a release "at 0.15 s" may read a
// hair later, and must still be a click.
constexpr double kTimeSlack = 1e-6;

std::string Text(Vector3 v) {
  char buf[96];
  // Very large coordinates are cut off at the end of buf; the text still ends in a null.
  std::snprintf(buf, sizeof buf, "(%.1f, %.1f, %.1f)", v.x, v.y, v.z);
  return buf;
}

}  // namespace

void UIRectOnClick::Init(OnSwitchStatus callBack, OnDrag touchChange, Vector2 area) {
  switch_callBack = std::move(callBack);
  touchChange_callback = std::move(touchChange);
  nowPos = {};
  lastPos = {};
  checkArea = area;
}

// Positions and isOnClick stay, so a finger still down inside the rectangle starts a new Press on
// the next frame.
void UIRectOnClick::ResetStatus() { Switch(PressStatus::None, {}); }

bool UIRectOnClick::Inside(Vector3 screenPoint) const {
  const render::Camera* camera = UICamera::currentCamera();
  if (camera == nullptr) return false;
  // The screen point at depth 0, on the camera's own plane.
  const Ray ray = camera->ScreenPointToRay(screenPoint);
  // The ray starts on the near plane; stepping back by that distance reaches the camera's plane.
  const Vector3 world = ray.origin - ray.direction * camera->nearClipPlane;
  const Vector3 local = transform()->InverseTransformPoint(world);
  // Half-open on both axes, so two rectangles sharing an edge never both claim a point on it.
  const bool inside =
      -checkArea.x < local.x && local.x <= checkArea.x && -checkArea.y < local.y && local.y <= checkArea.y;
  if (inside) Log(LogType::Log, "pos2:" + Text(local), this);
  return inside;
}

// v is stored only for Press and Drag, after the callback has run, so the callback still gets the
// old pressPos.
void UIRectOnClick::Switch(PressStatus s, Vector3 v) {
  if (s == status) return;
  status = s;
  if (switch_callBack) {
    auto callback = switch_callBack;  // it may replace itself
    callback(s, nowPos, lastPos, pressPos);
  }
  // Reads status again rather than s: if the callback has reset the gesture, no press is recorded.
  switch (status) {
    case PressStatus::Press:
      pressPos = v;
      nowPos = v;
      pressTime = Time::time();
      break;
    case PressStatus::Click: Switch(PressStatus::None, {}); break;
    case PressStatus::Drag:
      pressPos = v;
      Switch(PressStatus::LongPress, v);
      break;
    default: break;
  }
}

void UIRectOnClick::CheckPress() {
  bool began = false, released = false;
  const bool touching = Input::touchCount() > 0;
  if (!touching) {
    released = status != PressStatus::None;
  } else {
    const Touch touch = Input::GetTouch(0);
    // A held touch counts as beginning for as long as the status is None, so a finger sliding in
    // is tested every frame until it is inside.
    if (touch.phase == TouchPhase::Began)
      began = true;
    else if (touch.phase == TouchPhase::Ended)
      released = true;
    else
      began = status == PressStatus::None;
    nowPos = {touch.position.x, touch.position.y, 0};
    if (began) {
      isOnClick = Inside(nowPos);
      lastPos = nowPos;
    }
  }
  if (!isOnClick) return;
  switch (status) {
    case PressStatus::None:
      if (began) Switch(PressStatus::Press, nowPos);
      break;
    case PressStatus::Press: {
      const double held = Time::time() - pressTime;
      if (released)
        Switch(held <= kClickTime + kTimeSlack ? PressStatus::Click : PressStatus::None, {});
      else if (held > kClickTime + kTimeSlack)
        Switch(PressStatus::LongPress, nowPos);
      break;
    }
    case PressStatus::Click:
    case PressStatus::Drag:
      if (released) Switch(PressStatus::None, {});
      break;
    case PressStatus::LongPress:
      if (released)
        Switch(PressStatus::None, {});
      else if (nowPos != pressPos)
        Switch(PressStatus::Drag, nowPos);
      break;
  }
  if (lastPos != nowPos) {
    if (touchChange_callback) {
      // Copied so that a callback calling Init does not destroy the function being run.
      auto callback = touchChange_callback;
      callback(nowPos);
    }
    lastPos = nowPos;
  }
}

}  // namespace platform::toolkit
