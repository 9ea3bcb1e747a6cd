#include "framework/BaseTweener.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace framework_detail {

template <class Copy>
void BaseTweener<Copy>::PlayTween(EN_TweenerPlayMode _mode_play, float _duration, float _start_delayTime,
                                  float _over_stayTime, int _limitNumber, std::function<void()> _callback,
                                  bool _is_ignoreTimeScale) {
  // A running pass ends here; when this is called from inside it, the old
  // routine sees the newer pass and stops at its next check.
  if (routine_) StopCoroutine(routine_);
  const uint64_t pass = ++pass_;
  mode_play = _mode_play;
  dur_time = _duration;
  startDelay_time = _start_delayTime;
  overStay_time = _over_stayTime;
  number_limit = _limitNumber;
  action_callback = std::move(_callback);
  is_ignore_timeScale = _is_ignoreTimeScale;
  is_plus = true;
  routine_ = StartCoroutine(IETween(pass));
}

template <class Copy>
void BaseTweener<Copy>::OnDisable() {
  if (!is_playing) return;
  is_playing = false;
  Resume();
}

template <class Copy>
float BaseTweener<Copy>::StepTime() {
  if (!is_ignore_timeScale) return static_cast<float>(platform::Time::deltaTime());
  const double now = platform::Time::realtimeSinceStartup();
  const auto step = static_cast<float>(now - lastFrameTime_);
  lastFrameTime_ = now;
  return step;
}

template <class Copy>
bool BaseTweener<Copy>::Superseded(uint64_t pass) const {
  return pass != pass_ || IsDestroyRequested() || gameObject() == nullptr || gameObject()->IsDestroyRequested();
}

template <class Copy>
platform::Routine BaseTweener<Copy>::IETween(uint64_t pass) {
  using Mode = EN_TweenerPlayMode;
  is_playing = true;
  lastFrameTime_ = platform::Time::realtimeSinceStartup();
  waitTime_ = 0;

  while (true) {
    waitTime_ += StepTime();
    if (waitTime_ >= startDelay_time) break;
    co_await platform::EndOfFrame{};
    if (Superseded(pass)) co_return;
  }

  cost_time_ = 0;
  while (true) {
    cost_time_ += StepTime();
    const float p = std::clamp(cost_time_ / dur_time, 0.0f, 1.0f);
    ChangeValue(is_plus ? p : 1 - p);
    if (Superseded(pass)) co_return;
    if (p < 1) {
      co_await platform::EndOfFrame{};
      if (Superseded(pass)) co_return;
      continue;
    }
    if (mode_play == Mode::Once) break;
    if (mode_play == Mode::LimitNumberLoop || mode_play == Mode::LimitNumberPingPong) {
      // Both limited modes turn round at each pass end.
      if (--number_limit < 1) break;
      is_plus = !is_plus;
    } else if (mode_play == Mode::PingPong) {
      is_plus = !is_plus;
    }
    cost_time_ = 0;
    co_await platform::EndOfFrame{};
    if (Superseded(pass)) co_return;
  }

  waitTime_ = 0;
  while (true) {
    waitTime_ += StepTime();
    if (waitTime_ >= overStay_time) break;
    co_await platform::EndOfFrame{};
    if (Superseded(pass)) co_return;
  }
  if (action_callback) {
    std::function<void()> callback = std::move(action_callback);
    action_callback = nullptr;
    callback();
    if (pass != pass_) co_return;  // the callback played the tween again
  }
  Resume();
  is_playing = false;
}

template class BaseTweener<FrameworkCopy>;
template class BaseTweener<MapEditorCopy>;

}  // namespace framework_detail
