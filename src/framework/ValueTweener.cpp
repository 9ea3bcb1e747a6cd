/*
 * Maps progress through a pass onto a constant-acceleration curve and hands the result to a
 * callback. The setters store settings without starting anything, so they come before Open, which
 * passes timing and mode to the base class; ChangeValue then turns progress into time and time
 * into a value.
 */
#include "framework/ValueTweener.h"

#include "platform/core/Object.h"
#include "settings/Debug.h"

namespace framework_detail {

template <class Copy>
void ValueTweener<Copy>::SetValue(platform::Transform* /*_tr*/, float _value_start, float _value_speed,
                                  float _value_addSpeed, float _duration, EventValueChange _eventValueChange) {
  SetProperty(_value_start, _value_speed, _value_addSpeed, _duration, std::move(_eventValueChange));
}

template <class Copy>
void ValueTweener<Copy>::SetProperty(float _value_start, float _value_speed, float _value_addSpeed, float _duration,
                                     EventValueChange _eventValueChange) {
  value_start = _value_start;
  value_speed = _value_speed;
  value_addSpeed = _value_addSpeed;
  value_time = _duration;
  OnValueChange = std::move(_eventValueChange);
}

template <class Copy>
void ValueTweener<Copy>::Open() {
  // The duration starts at 0, so Open before SetValue or SetProperty ends here.
  if (value_time <= 0) {
    Debug::LogError("");
    return;
  }
  this->PlayTween(play_mode, value_time, value_startDelay_time, value_overStay_time, limit_number, over_call_back,
                  ignore_time_scale);
}

template <class Copy>
void ValueTweener<Copy>::ChangeValue(float _prossValue) {
  if (!OnValueChange) return;
  // With start 1, speed 3, addSpeed 2, a duration of 4 and progress 0.5, t is 2 and the mean speed
  // (3 + 7) / 2 = 5, giving 1 + 2 * 5 = 11.
  const float t = value_time * _prossValue;
  // In this order and in floats, so that the last value of a start-to-end
  // tween is its end value as the callers compare it.
  const float value =
      t <= 0 ? value_start : value_start + t * ((value_speed + (value_speed + t * value_addSpeed)) * 0.5f);
  OnValueChange(value);
}

template <class Copy>
void ValueTweener<Copy>::Resume() {
  platform::Object::Destroy(this);
}

template class ValueTweener<FrameworkCopy>;
template class ValueTweener<MapEditorCopy>;

}  // namespace framework_detail
