#pragma once
// A tween of one number along a curve of constant acceleration: the value
// at t seconds into a pass is start + speed * t + addSpeed * t^2 / 2, in
// single precision, reported through OnValueChange. A reversed pass walks
// the same curve back. Added to a scene object (usually by TweenManager),
// set up, then started with Open; it removes itself when it ends or is
// killed.

#include <functional>

#include "framework/BaseTweener.h"
#include "platform/core/Transform.h"

namespace framework_detail {

template <class Copy>
class ValueTweener : public BaseTweener<Copy> {
 public:
  using EN_TweenerPlayMode = typename BaseTweener<Copy>::EN_TweenerPlayMode;
  using EventValueChange = std::function<void(float)>;

  float value_start = 0;
  float value_speed = 0;
  float value_addSpeed = 0;
  float value_time = 0;  // seconds of one pass
  float value_startDelay_time = 0;
  float value_overStay_time = 0;
  EN_TweenerPlayMode play_mode = EN_TweenerPlayMode::Once;
  int limit_number = 0;
  std::function<void()> over_call_back;
  bool ignore_time_scale = false;
  EventValueChange OnValueChange;

  ValueTweener* SetTweenerPlayMode(EN_TweenerPlayMode _mode) {
    play_mode = _mode;
    return this;
  }
  ValueTweener* SetLimitNumber(int _number) {
    limit_number = _number;
    return this;
  }
  ValueTweener* SetOverCallBack(std::function<void()> _action) {
    over_call_back = std::move(_action);
    return this;
  }
  ValueTweener* SetStartDelayTime(float _time) {
    value_startDelay_time = _time;
    return this;
  }
  ValueTweener* SetOverDelayTime(float _time) {
    value_overStay_time = _time;
    return this;
  }
  ValueTweener* SetIgnoreTimeScale(bool _scale) {
    ignore_time_scale = _scale;
    return this;
  }

  // `_tr` is not used.
  void SetValue(platform::Transform* _tr, float _value_start, float _value_speed, float _value_addSpeed,
                float _duration, EventValueChange _eventValueChange);
  void SetProperty(float _value_start, float _value_speed, float _value_addSpeed, float _duration,
                   EventValueChange _eventValueChange);

  // Plays with the stored settings; a duration of 0 or less writes one empty
  // error line and plays nothing (the tween stays on its object).
  void Open();
  // Removes the tween; no end callback.
  void Kill() { Resume(); }

  void ChangeValue(float _prossValue) override;
  void Resume() override;
};

}  // namespace framework_detail

namespace Vexor {
using ValueTweener = framework_detail::ValueTweener<framework_detail::FrameworkCopy>;
}
namespace Vexor::MapEditor {
using ValueTweener = framework_detail::ValueTweener<framework_detail::MapEditorCopy>;
}
