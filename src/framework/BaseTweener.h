#pragma once
// The timing of a tween: a component that runs passes from start to end on
// the frame loop, with a start delay, a stay time after the last pass, five
// play modes, game time or the real clock, and one end callback.
//
// One step a frame, at the end of the frame. The step that ends one phase
// (delay, a pass, the stay) begins the next in the same frame and adds that
// frame's time again, so on game time the first value of an undelayed tween
// is already one frame along and an end callback without stay time runs in
// the step of the last value. A pass's overshoot is dropped.
//
// A tween ends by itself (Once, and the limited modes after their passes),
// by Resume (Kill, and the subclasses' own removal), or when it is disabled
// while playing; only the first way runs the end callback. Once asked to go
// (Resume destroys the component at the end of the frame) it takes no
// further step.

#include <cstdint>
#include <functional>

#include "framework/TweenDefine.h"
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace framework_detail {

template <class Copy>
class BaseTweener : public platform::MonoBehaviour {
 public:
  using EN_TweenerPlayMode = typename TweenDefine<Copy>::EN_TweenerPlayMode;

  EN_TweenerPlayMode mode_play = EN_TweenerPlayMode::Once;
  bool is_plus = true;  // running from start to end
  float dur_time = 0;
  float startDelay_time = 0;
  float overStay_time = 0;
  std::function<void()> action_callback;
  bool is_playing = false;
  bool is_ignore_timeScale = false;
  int number_limit = 0;  // passes left in the limited modes

  virtual void Init() {}
  // Applies the progress along the pass, 0 at the start and 1 at the end.
  virtual void ChangeValue(float /*_prossValue*/) {}
  // The end of the tween's life; the subclasses remove the component.
  virtual void Resume() {}

  // Stops a running pass (no callback, no Resume), then plays anew; the
  // first step runs inside the call. Expects a duration above 0.
  void PlayTween(EN_TweenerPlayMode _mode_play, float _duration, float _start_delayTime, float _over_stayTime,
                 int _limitNumber, std::function<void()> _callback, bool _is_ignoreTimeScale);

  void OnEnable() override { Init(); }
  void OnDisable() override;

 private:
  platform::Routine IETween(uint64_t pass);
  float StepTime();
  // Whether the routine of `pass` should stop here: a newer pass began, or
  // the tween is going.
  bool Superseded(uint64_t pass) const;

  platform::Coroutine routine_;
  uint64_t pass_ = 0;
  double lastFrameTime_ = 0;
  float waitTime_ = 0;
  float cost_time_ = 0;
};

}  // namespace framework_detail

namespace Vexor {
using BaseTweener = framework_detail::BaseTweener<framework_detail::FrameworkCopy>;
}
namespace Vexor::MapEditor {
using BaseTweener = framework_detail::BaseTweener<framework_detail::MapEditorCopy>;
}
