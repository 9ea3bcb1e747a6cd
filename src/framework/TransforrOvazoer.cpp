/*
 * Drives one property of a node along a straight line from its value at setup to a target.
 * SetProperty records node, kind, start and change; ChangeValue then writes start plus change
 * times progress, and Destroy can put the start back before removing the tween. Reads and writes
 * go through one pair of switches over the kind, which must stay in step, and a node that is gone
 * turns them into no-ops.
 */
#include "framework/TransforrOvazoer.h"

namespace framework_detail {

using platform::Vector3;

template <class Copy>
void TransforrOvazoer<Copy>::SetProperty(EN_TransforrOvazoerType _type, platform::Transform* _tr,
                                         Vector3 _target_value) {
  type_change = _type;
  tr_target = _tr;
  // Reads through tr_target, so the node must be assigned first.
  vct_start = GetValueByType(_type);
  vct_change = _target_value - vct_start;
}

template <class Copy>
Vector3 TransforrOvazoer<Copy>::GetValueByType(EN_TransforrOvazoerType _type) const {
  using Type = EN_TransforrOvazoerType;
  platform::Transform* t = tr_target.get();
  if (t == nullptr) return Vector3::zero();
  switch (_type) {
    case Type::LocalPosition: return t->localPosition();
    case Type::Position: return t->position();
    case Type::LocalRotation: return t->localEulerAngles();
    case Type::Rotation: return t->eulerAngles();
    case Type::Scale: return t->localScale();
    default: return Vector3::zero();
  }
}

template <class Copy>
void TransforrOvazoer<Copy>::SetValueByType(EN_TransforrOvazoerType _type, Vector3 _newValue) {
  using Type = EN_TransforrOvazoerType;
  platform::Transform* t = tr_target.get();
  if (t == nullptr) return;
  switch (_type) {
    case Type::LocalPosition: t->set_localPosition(_newValue); break;
    case Type::Position: t->set_position(_newValue); break;
    case Type::LocalRotation: t->set_localEulerAngles(_newValue); break;
    case Type::Rotation: t->set_eulerAngles(_newValue); break;
    case Type::Scale: t->set_localScale(_newValue); break;
    default: break;
  }
}

template <class Copy>
void TransforrOvazoer<Copy>::Destroy(bool _isResumeStartInfo, EN_TransforrOvazoerType _type) {
  // Callers may pass one kind to every tween on a node; those of other kinds keep running.
  if (_type != type_change) return;
  if (_isResumeStartInfo) SetValueByType(_type, vct_start);
  platform::Object::Destroy(this);
}

template <class Copy>
void TransforrOvazoer<Copy>::ChangeTransform(EN_TransforrOvazoerType _type, EN_TweenerPlayMode _play_mode,
                                             platform::Transform* _tr, Vector3 _target_value, float _duration,
                                             float _start_delayTime, float _over_stayTime, int _limitNumber,
                                             std::function<void()> _callBack, bool _is_ignoreTimeScale) {
  SetProperty(_type, _tr, _target_value);
  this->PlayTween(_play_mode, _duration, _start_delayTime, _over_stayTime, _limitNumber, std::move(_callBack),
                  _is_ignoreTimeScale);
}

template <class Copy>
void TransforrOvazoer<Copy>::ChangeValue(float _prossValue) {
  if (type_change == EN_TransforrOvazoerType::None) return;
  // With start 2 and target 10 the change is 8, so progress 0.25 writes 4.
  SetValueByType(type_change, vct_start + vct_change * _prossValue);
}

// The template bodies live in this source file, so other files can link only against these two
// copies.
template class TransforrOvazoer<FrameworkCopy>;
template class TransforrOvazoer<MapEditorCopy>;

}  // namespace framework_detail
