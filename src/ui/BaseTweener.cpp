/*
 * Drives a tween as a coroutine that passes through four stages: start delay, reporting passes,
 * rest, finish. PlayTween stores the settings in fields and the routine reads them from there,
 * while ClockStep supplies the elapsed time for each stage. A generation number ties a routine to
 * the play that started it, so a callback may safely begin another play from inside the old one.
 */
#include "ui/BaseTweener.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "settings/Debug.h"

namespace ROvazo {

using platform::EndOfFrame;
using platform::Time;

void BaseTweener::PlayTween(EN_TweenerPlayMode _mode_play, float _duration, float _start_delayTime,
                            float _over_stayTime, int32_t _limitNumber, std::function<void()> _start_callback,
                            std::function<void()> _over_callback, bool _is_ignoreTimeScale) {
  if (is_playing) StopCoroutine(routine_);
  // Raised before the duration check, so even a play refused for its duration marks the routine
  // that called back as replaced.
  ++generation_;
  mode_play = _mode_play;
  dur_time = _duration;
  startDelay_time = _start_delayTime;
  overStay_time = _over_stayTime;
  number_limit = _limitNumber;
  start_callback = std::move(_start_callback);
  over_callback = std::move(_over_callback);
  is_ignore_timeScale = _is_ignoreTimeScale;
  is_plus = true;
  // Written as a negated comparison so that NaN is refused too.
  if (!(dur_time > 0) || !std::isfinite(dur_time)) {
    is_playing = false;
    Debug::LogError("");
    return;
  }
  platform::GameObject* go = gameObject();
  if (go == nullptr || !go->activeInHierarchy() || !go->activeSelf() || !enabled()) return;
  routine_ = StartCoroutine(IETween(generation_));
}

void BaseTweener::OnDisable() {
  // A play that ran to its end has already called Resume, so disabling afterwards does not call it
  // again.
  if (!is_playing) return;
  is_playing = false;
  Resume();
}

float BaseTweener::ClockStep() {
  if (!is_ignore_timeScale) return static_cast<float>(Time::deltaTime());
  const double now = Time::realtimeSinceStartup();
  // Subtracted as doubles, since a float would lose small steps once the uptime is large.
  const double step = now - lastFrameTime_;
  lastFrameTime_ = now;
  return static_cast<float>(step);
}

platform::Routine BaseTweener::IETween(uint64_t generation) {
  // A callback may start a new play (or stop this one); this routine then
  // ends at its next suspension without touching the new play's state.
  const auto replaced = [this, generation] { return generation != generation_; };
  is_playing = true;
  lastFrameTime_ = Time::realtimeSinceStartup();
  float waitTime = 0;
  for (;;) {
    waitTime += ClockStep();
    if (waitTime >= startDelay_time) break;
    co_await EndOfFrame{};
  }
  if (start_callback) {
    // Moved to a local first: the callback may call PlayTween, which overwrites the field while
    // the function is still running.
    auto cb = std::move(start_callback);
    start_callback = nullptr;
    cb();
    if (replaced()) co_await EndOfFrame{};
  }
  float cost = 0;
  for (;;) {
    cost += ClockStep();
    const float p = std::clamp(cost / dur_time, 0.0f, 1.0f);
    ChangeValue(is_plus ? p : 1 - p);
    if (replaced()) co_await EndOfFrame{};
    if (p < 1) {
      co_await EndOfFrame{};
      continue;
    }
    bool again = false;
    switch (mode_play) {
      case EN_TweenerPlayMode::Once: break;
      case EN_TweenerPlayMode::Loop: again = true; break;
      case EN_TweenerPlayMode::PingPong:
        is_plus = !is_plus;
        again = true;
        break;
      case EN_TweenerPlayMode::LimitNumberLoop:
      case EN_TweenerPlayMode::LimitNumberPingPong:
        // A limit of 3 gives three passes (3 to 2, 2 to 1, 1 to 0); a limit of 1 or 0 still gives
        // one.
        --number_limit;
        if (number_limit >= 1) {
          is_plus = !is_plus;
          again = true;
        }
        break;
    }
    if (!again) break;
    // Time beyond the end of a pass is dropped, not carried into the next.
    cost = 0;
    co_await EndOfFrame{};
  }
  waitTime = 0;
  for (;;) {
    waitTime += ClockStep();
    if (waitTime >= overStay_time) break;
    co_await EndOfFrame{};
  }
  if (over_callback) {
    auto cb = std::move(over_callback);
    over_callback = nullptr;
    cb();
    if (replaced()) co_await EndOfFrame{};
  }
  Resume();
  is_playing = false;
}

}  // namespace ROvazo
