#pragma once
// A value tween: reports startValue + speed * t + addSpeed * t^2 / 2 to
// OnValueChange each frame, t being the elapsed part of the pass in seconds.
// It destroys its own component when it ends or is killed. Not the studio
// framework's Vexor::ValueTweener, which follows other rules.

#include <functional>

#include "platform/core/Component.h"
#include "ui/BaseTweener.h"

namespace platform {
class Transform;
}

namespace ROvazo {

class ValueTweener : public BaseTweener {
 public:
  using EventValueChange = std::function<void(float)>;

  float startValue = 0;
  float speed = 0;
  float addSpeed = 0;
  float duration = 0;
  float startDelay = 0;
  float overStay = 0;
  EN_TweenerPlayMode play_mode = EN_TweenerPlayMode::Once;
  int32_t limit_number = 0;
  bool ignore_time_scale = false;
  EventValueChange OnValueChange;
  std::function<void()> start_call_back;
  std::function<void()> over_call_back;
  // Called once when the tween is switched off with its scene object.
  std::function<void()> kill_call_back;

  // A tween on `_tr`'s object whose value runs from 0 to 1 over one pass of
  // `_duration`; not started. Null for no transform or a duration that is not
  // positive and finite.
  static ValueTweener* CreateValueTweener(platform::Transform* _tr, float _duration, EventValueChange _eventValueChange,
                                          bool _is_clear);
  // Ends every value tween on `_tr`'s own object (not its children's).
  static void KillValueTweener(platform::Transform* _tr);

  // Plays with the settings above; a duration that is not positive and
  // finite logs an empty error and starts nothing.
  void Open();
  void SetLoop(bool isPingPong) { play_mode = isPingPong ? EN_TweenerPlayMode::PingPong : EN_TweenerPlayMode::Loop; }
  void Kill() { Resume(); }
  void SetProperty(float _value_start, float _value_speed, float _value_addSpeed, float _duration,
                   EventValueChange _eventValueChange);
  static float GetTargetPos(float _s0, float _v0, float _a, float _t);

  void ChangeValue(float _prossValue) override;
  void Resume() override;
  void OnDisable() override;
};

}  // namespace ROvazo
