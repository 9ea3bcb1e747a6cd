#pragma once
// The tween factory: value tweens and property tweens added to a node's
// object, and the helpers built on them. Null nodes and durations of 0 or
// less are refused before anything is added (null, or nothing done); the
// callers then set the end state themselves. Main thread only.

#include <functional>

#include "framework/Singleton.h"
#include "framework/TransforrOvazoer.h"
#include "framework/ValueTweener.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/gui/RectTransform.h"

namespace framework_detail {

template <class Copy>
class TweenManager : public SingletonBase<TweenManager<Copy>, Copy> {
 public:
  using Value = ValueTweener<Copy>;
  using Transformer = TransforrOvazoer<Copy>;
  using EN_TweenerPlayMode = typename TweenDefine<Copy>::EN_TweenerPlayMode;
  using EN_TransforrOvazoerType = typename TweenDefine<Copy>::EN_TransforrOvazoerType;
  using EventValueChange = typename Value::EventValueChange;

  // From `_value_start` to `_value_over` over `_duration`; null also when
  // the two are equal. Not started.
  Value* CreateValueTweener(platform::Transform* _tr, float _value_start, float _value_over, float _duration,
                            EventValueChange _eventValueChange);
  Value* CreateValueTweener(platform::Transform* _tr, float _value_start, float _value_speed, float _value_addSpeed,
                            float _duration, EventValueChange _eventValueChange);
  // From 0 to 1.
  Value* CreateValueTweener(platform::Transform* _tr, float _duration, EventValueChange _eventValueChange);

  // Kill() on every value tween of the node's object (no end callbacks).
  void KillValueTweener(platform::Transform* _tr);
  template <class T>
  void KillValueTweener(T* t) {
    KillValueTweener(t ? t->transform() : nullptr);
  }

  void ChangeTransform(EN_TransforrOvazoerType _type, EN_TweenerPlayMode _play_mode, platform::Transform* _tr,
                       platform::Vector3 _target_pos, float _duration, std::function<void()> _callBack,
                       int _limitNumber, float _start_delayTime, float _over_stayTime, bool _is_ignoreTimeScale,
                       bool _isClearSameTypeTweener, bool _isResumeStartInfo);
  // Once, a limit of 1, game time, replacing tweens of the same property and
  // putting their start values back.
  void ChangeTransform(EN_TransforrOvazoerType _type, platform::Transform* _tr, platform::Vector3 _target_pos,
                       float _duration, float _start_delayTime, float _over_stayTime, std::function<void()> _callBack);
  void ResetTransTweener(bool _isClear, bool _isResumeStartInfo, EN_TransforrOvazoerType _type,
                         platform::Transform* _tr);

  // Moves the rectangle's anchored position (x and y of the vectors) once,
  // on game time, after the value tweens of its node are killed.
  void ChangeRectTransformPos(platform::gui::RectTransform* _rectTr, platform::Vector3 _start_pos,
                              platform::Vector3 _end_pos, float _time, float _start_delay_time,
                              std::function<void()> _callBack);
  // A value tween driving the local scale, not started; the delay and stay
  // are not applied to it.
  Value* ChangeScale(platform::Transform* _tr, platform::Vector3 _scale_start, platform::Vector3 _scale_over,
                     float _duration, float _startDelay_time, float _overStay_time);
};

}  // namespace framework_detail

namespace Vexor {
using TweenManager = framework_detail::TweenManager<framework_detail::FrameworkCopy>;
}
namespace Vexor::MapEditor {
using TweenManager = framework_detail::TweenManager<framework_detail::MapEditorCopy>;
}
