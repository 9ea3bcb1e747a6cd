/*
 * Creates value tweens on a transform's object, starts them and turns their progress into values.
 * CreateValueTweener only fills in the component, so delays, play mode and end callbacks are set
 * on it before Open hands them to PlayTween. ChangeValue then receives the progress as a fraction,
 * and Resume ends the tween by destroying it.
 */
#include "ui/ValueTweener.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "settings/Debug.h"

namespace ROvazo {

namespace {
// NaN fails the first test and infinity the second.
bool Playable(float d) { return d > 0 && std::isfinite(d); }
}  // namespace

ValueTweener* ValueTweener::CreateValueTweener(platform::Transform* _tr, float _duration,
                                               EventValueChange _eventValueChange, bool _is_clear) {
  if (_tr == nullptr || _tr->IsDestroyed() || !Playable(_duration)) return nullptr;
  if (_is_clear) KillValueTweener(_tr);
  auto* t = _tr->gameObject()->AddComponent<ValueTweener>();
  t->startValue = 0;
  t->addSpeed = 0;
  t->duration = _duration;
  // Makes the value reach 1 at the end of the pass: 2.5 s gives a speed of 0.4, and 0.4 x 2.5 = 1.
  t->speed = 1 / _duration;
  t->OnValueChange = std::move(_eventValueChange);
  return t;
}

void ValueTweener::KillValueTweener(platform::Transform* _tr) {
  if (_tr == nullptr || _tr->IsDestroyed()) return;
  for (ValueTweener* t : _tr->gameObject()->GetComponents<ValueTweener>()) t->Resume();
}

void ValueTweener::Open() {
  // Checked again because duration is a public field and SetProperty stores it untested.
  if (!Playable(duration)) {
    Debug::LogError("");
    return;
  }
  PlayTween(play_mode, duration, startDelay, overStay, limit_number, start_call_back, over_call_back,
            ignore_time_scale);
}

void ValueTweener::SetProperty(float _value_start, float _value_speed, float _value_addSpeed, float _duration,
                               EventValueChange _eventValueChange) {
  startValue = _value_start;
  speed = _value_speed;
  addSpeed = _value_addSpeed;
  OnValueChange = std::move(_eventValueChange);
  duration = _duration;
}

float ValueTweener::GetTargetPos(float _s0, float _v0, float _a, float _t) {
  if (_t <= 0) return _s0;
  return _s0 + _t * (2 * _v0 + _a * _t) / 2;
}

void ValueTweener::ChangeValue(float _prossValue) {
  if (!OnValueChange) return;
  const float t = duration * _prossValue;
  // The mean of first and last speed times t, the same sum as GetTargetPos. Half-way through 2.5 s
  // at speed 0.4, t is 1.25 and the value 0.5.
  const float value = t <= 0 ? startValue : startValue + t * (speed + (speed + t * addSpeed)) * 0.5f;
  // A copy: the callback may replace OnValueChange or kill this tween.
  EventValueChange cb = OnValueChange;
  cb(value);
}

void ValueTweener::Resume() { platform::Object::Destroy(this); }

void ValueTweener::OnDisable() {
  platform::GameObject* go = gameObject();
  // An object still active means that only the component was switched off or ended, which does not
  // call back.
  if (go == nullptr || go->activeInHierarchy() || !kill_call_back) return;
  auto cb = std::move(kill_call_back);
  // Emptied before the call, so the callback cannot run a second time from within itself.
  kill_call_back = nullptr;
  cb();
}

}  // namespace ROvazo
