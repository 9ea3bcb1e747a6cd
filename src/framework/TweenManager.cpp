/*
 * Creates and clears tweens, which are components added to the game object of the node they move.
 * The value overloads reduce to one form with start, speed, acceleration and duration, and
 * position and scale changes build on it with a callback that blends two vectors by a progress
 * from 0 to 1. Transform tweens use a separate component and first clear older ones of the same
 * kind. Unusable input, such as a null node or a duration of zero or less, creates nothing, so
 * callers of the functions returning a tween must expect null.
 */
#include "framework/TweenManager.h"

namespace framework_detail {

using platform::Vector3;

template <class Copy>
typename TweenManager<Copy>::Value* TweenManager<Copy>::CreateValueTweener(platform::Transform* _tr, float _value_start,
                                                                           float _value_over, float _duration,
                                                                           EventValueChange _eventValueChange) {
  // The duration is checked before it is used as a divisor. Equal ends give null as well, since
  // there is nothing to move.
  if (_value_start == _value_over || _tr == nullptr || _duration <= 0) return nullptr;
  // Going from 0 to 10 in a duration of 2 becomes speed 5 with no acceleration.
  return CreateValueTweener(_tr, _value_start, (_value_over - _value_start) / _duration, 0, _duration,
                            std::move(_eventValueChange));
}

template <class Copy>
typename TweenManager<Copy>::Value* TweenManager<Copy>::CreateValueTweener(platform::Transform* _tr, float _value_start,
                                                                           float _value_speed, float _value_addSpeed,
                                                                           float _duration,
                                                                           EventValueChange _eventValueChange) {
  if (_tr == nullptr || _duration <= 0) return nullptr;
  Value* tween = _tr->gameObject()->AddComponent<Value>();
  tween->SetValue(_tr, _value_start, _value_speed, _value_addSpeed, _duration, std::move(_eventValueChange));
  return tween;
}

template <class Copy>
typename TweenManager<Copy>::Value* TweenManager<Copy>::CreateValueTweener(platform::Transform* _tr, float _duration,
                                                                           EventValueChange _eventValueChange) {
  if (_tr == nullptr || _duration <= 0) return nullptr;
  // Speed 1 / duration takes the value from 0 to 1 exactly over the duration: with 4, it grows by
  // 0.25 per unit of time.
  return CreateValueTweener(_tr, 0, 1 / _duration, 0, _duration, std::move(_eventValueChange));
}

template <class Copy>
void TweenManager<Copy>::KillValueTweener(platform::Transform* _tr) {
  if (_tr == nullptr) return;
  for (Value* tween : _tr->gameObject()->template GetComponents<Value>()) tween->Kill();
}

template <class Copy>
void TweenManager<Copy>::ChangeTransform(EN_TransforrOvazoerType _type, EN_TweenerPlayMode _play_mode,
                                         platform::Transform* _tr, Vector3 _target_pos, float _duration,
                                         std::function<void()> _callBack, int _limitNumber, float _start_delayTime,
                                         float _over_stayTime, bool _is_ignoreTimeScale, bool _isClearSameTypeTweener,
                                         bool _isResumeStartInfo) {
  // Checked before the reset, so a rejected call leaves running tweens untouched.
  if (_duration <= 0 || _tr == nullptr) return;
  // Must come before the new tween is added, or it would be removed with the old ones. It also
  // settles the start value: if an older tween has moved x from 0 to 4, the new one starts at 0
  // when the start is resumed and at 4 when it is not.
  ResetTransTweener(_isClearSameTypeTweener, _isResumeStartInfo, _type, _tr);
  Transformer* tween = _tr->gameObject()->AddComponent<Transformer>();
  tween->SetProperty(_type, _tr, _target_pos);
  tween->PlayTween(_play_mode, _duration, _start_delayTime, _over_stayTime, _limitNumber, std::move(_callBack),
                   _is_ignoreTimeScale);
}

template <class Copy>
void TweenManager<Copy>::ChangeTransform(EN_TransforrOvazoerType _type, platform::Transform* _tr, Vector3 _target_pos,
                                         float _duration, float _start_delayTime, float _over_stayTime,
                                         std::function<void()> _callBack) {
  // The closing flags keep the time scale in force, clear tweens of the same kind and resume their
  // start value.
  ChangeTransform(_type, EN_TweenerPlayMode::Once, _tr, _target_pos, _duration, std::move(_callBack), 1,
                  _start_delayTime, _over_stayTime, false, true, true);
}

template <class Copy>
void TweenManager<Copy>::ResetTransTweener(bool _isClear, bool _isResumeStartInfo, EN_TransforrOvazoerType _type,
                                           platform::Transform* _tr) {
  if (!_isClear || _tr == nullptr) return;
  for (Transformer* tween : _tr->gameObject()->template GetComponents<Transformer>()) {
    // A tween already due for removal is skipped, so its old start value is not written over the
    // node again.
    if (!tween->IsDestroyRequested()) tween->Destroy(_isResumeStartInfo, _type);
  }
}

template <class Copy>
void TweenManager<Copy>::ChangeRectTransformPos(platform::gui::RectTransform* _rectTr, Vector3 _start_pos,
                                                Vector3 _end_pos, float _time, float _start_delay_time,
                                                std::function<void()> _callBack) {
  if (_rectTr == nullptr) return;
  // This ends every value tween on the node, including one made by ChangeScale, since they share a
  // component type.
  KillValueTweener(_rectTr->transform());
  // The callback holds a Ref, not the raw pointer, so it does nothing once the rectangle is gone.
  platform::Ref<platform::gui::RectTransform> rect(_rectTr);
  Value* tween = CreateValueTweener(_rectTr->transform(), _time, [rect, _start_pos, _end_pos](float x) {
    if (auto* r = rect.get()) {
      const Vector3 at = _start_pos + (_end_pos - _start_pos) * x;
      r->set_anchoredPosition({at.x, at.y});
    }
  });
  // Null here means _time is zero or less; _callBack is then dropped without being called.
  if (tween == nullptr) return;
  // Mode, callback and delay are set before Open.
  tween->SetTweenerPlayMode(EN_TweenerPlayMode::Once)
      ->SetOverCallBack(std::move(_callBack))
      ->SetStartDelayTime(_start_delay_time)
      ->Open();
}

template <class Copy>
typename TweenManager<Copy>::Value* TweenManager<Copy>::ChangeScale(platform::Transform* _tr, Vector3 _scale_start,
                                                                    Vector3 _scale_over, float _duration,
                                                                    float /*_startDelay_time*/,
                                                                    float /*_overStay_time*/) {
  // Needed ahead of the division below; a null _tr is turned into a null result by
  // CreateValueTweener.
  if (_duration <= 0) return nullptr;
  platform::Ref<platform::Transform> node(_tr);
  return CreateValueTweener(_tr, 0, 1 / _duration, 0, _duration, [node, _scale_start, _scale_over](float x) {
    if (auto* t = node.get()) t->set_localScale(_scale_start + (_scale_over - _scale_start) * x);
  });
}

// As the bodies are in this file, these two instantiations are the ones other files can link
// against.
template class TweenManager<FrameworkCopy>;
template class TweenManager<MapEditorCopy>;

}  // namespace framework_detail
