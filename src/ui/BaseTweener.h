#pragma once
// A tween of its own: a component that reports a fraction once per frame
// while it runs, after an optional delay and before an optional rest, in one
// of five play modes. The routine runs its first step inside PlayTween and
// then at the end of each frame; the last report of each pass is exactly 1
// (or 0 in a reversed pass).

#include <cstdint>
#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace ROvazo {

enum class EN_TweenerPlayMode : int32_t {
  Once = 0,
  Loop = 1,
  PingPong = 2,
  // Both limited modes reverse between passes and end when the count runs out.
  LimitNumberLoop = 3,
  LimitNumberPingPong = 4,
};

class BaseTweener : public platform::MonoBehaviour {
 public:
  EN_TweenerPlayMode mode_play = EN_TweenerPlayMode::Once;
  bool is_plus = true;
  float dur_time = 0;
  float startDelay_time = 0;
  float overStay_time = 0;
  std::function<void()> start_callback;
  std::function<void()> over_callback;
  bool is_playing = false;
  bool is_ignore_timeScale = false;
  int32_t number_limit = 0;

  // Stops a running play, stores the settings and starts the routine when
  // the component is active and enabled. A duration that is not positive and
  // finite starts nothing (the fraction would divide by it).
  void PlayTween(EN_TweenerPlayMode _mode_play, float _duration, float _start_delayTime, float _over_stayTime,
                 int32_t _limitNumber, std::function<void()> _start_callback, std::function<void()> _over_callback,
                 bool _is_ignoreTimeScale);

  virtual void Init() {}
  virtual void ChangeValue(float) {}
  virtual void Resume() {}

  void OnEnable() override { Init(); }
  void OnDisable() override;

 protected:
  platform::Routine IETween(uint64_t generation);

 private:
  float ClockStep();
  platform::Coroutine routine_;
  uint64_t generation_ = 0;
  double lastFrameTime_ = 0;
};

}  // namespace ROvazo
