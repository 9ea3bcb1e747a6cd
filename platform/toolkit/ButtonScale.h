#pragma once
// The button of the UI that grows while hovered and shrinks while pressed,
// and what a click on it sends. The scale tween is the toolkit's: from the
// current scale to the goal in `duration` seconds of game time, eased in and
// out; the goal is the rest scale (taken once, when the button first starts)
// times `hover` or `pressed`.

#include <cstdint>
#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/toolkit/Services.h"
#include "platform/toolkit/UIEvents.h"

namespace platform::toolkit {

class ButtonScale : public MonoBehaviour, public UIEventTarget {
 public:
  static constexpr int32_t kSoundNone = toolkit::kSoundNone;
  static constexpr int32_t kSoundClick = toolkit::kSoundClick;

  // The transform that scales; its own when none is set.
  Ref<Transform> tweenTarget;
  Vector3 hover = {1.1f, 1.1f, 1.1f};
  Vector3 pressed = {0.9f, 0.9f, 0.9f};
  float duration = 0.2f;

  std::string evtKey;
  std::string arg;
  // Hovering grows the target (else hover keeps the rest scale).
  bool isScaleHover = false;
  // The sprite name shown while pressed; SourceSp is the one restored on
  // release, taken from the object's sprite each time the button starts.
  std::string ClickSp;
  std::string SourceSp;
  // Off: the button never changes its scale.
  bool isUseScale = true;
  int32_t soundType = kSoundClick;
  int32_t soundArg = 0;
  std::function<void(const std::string&)> clickCallBack;

  // False while the component is disabled; else the enabled state of the
  // object's collider, or of its 2D collider, and false with neither.
  // Writing a different value switches the collider, the 2D collider or, with
  // neither, this component.
  bool isEnabled() const;
  void set_isEnabled(bool value);

  // One click, in this order: the Lua event (evtKey, arg, this object) when
  // evtKey is set and the component is enabled; clickCallBack(arg) when set,
  // enabled or not; the click sound unless soundType is kSoundNone. A step
  // that throws is logged and the next one still runs.
  void OnClick() override;
  void Click() { OnClick(); }
  // Only while enabled: the scale tween (with isUseScale) and the pressed
  // sprite (with both ClickSp and SourceSp).
  void OnPress(bool isPressed) override;
  void OnHover(bool isOver) override;

  // The scale the tween goes to now (the rest scale before any press).
  Vector3 goalScale() const { return goal_; }
  bool tweening() const { return tweening_; }

  void Start() override;
  void Update() override;

 private:
  void SetUp();
  void TweenTo(Vector3 goal);
  Transform* Target() const;

  bool setUp_ = false;
  Vector3 rest_ = Vector3::one();
  Vector3 from_ = Vector3::one();
  Vector3 goal_ = Vector3::one();
  float elapsed_ = 0;
  bool tweening_ = false;
};

}  // namespace platform::toolkit
