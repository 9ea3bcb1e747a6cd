#pragma once
// A tween of one property of a node (local or world position, local or world
// rotation as Euler angles, local scale) from its value when the tween is set
// up toward a target, linearly. Rotations are read back with each angle in
// [0, 360) and moved angle by angle, without choosing the shorter way: from
// 350 to 10 degrees turns 340 degrees back.

#include <functional>

#include "framework/BaseTweener.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace framework_detail {

template <class Copy>
class TransforrOvazoer : public BaseTweener<Copy> {
 public:
  using EN_TweenerPlayMode = typename BaseTweener<Copy>::EN_TweenerPlayMode;
  using EN_TransforrOvazoerType = typename TweenDefine<Copy>::EN_TransforrOvazoerType;

  EN_TransforrOvazoerType type_change = EN_TransforrOvazoerType::None;
  platform::Ref<platform::Transform> tr_target;
  platform::Vector3 vct_start;
  platform::Vector3 vct_change;  // target minus start

  void SetProperty(EN_TransforrOvazoerType _type, platform::Transform* _tr, platform::Vector3 _target_value);
  // The property of tr_target; zero for None or a node that is gone.
  platform::Vector3 GetValueByType(EN_TransforrOvazoerType _type) const;
  void SetValueByType(EN_TransforrOvazoerType _type, platform::Vector3 _newValue);
  // Only for a tween of `_type`: puts the start value back when asked, then
  // removes the tween.
  void Destroy(bool _isResumeStartInfo, EN_TransforrOvazoerType _type);
  void ChangeTransform(EN_TransforrOvazoerType _type, EN_TweenerPlayMode _play_mode, platform::Transform* _tr,
                       platform::Vector3 _target_value, float _duration, float _start_delayTime, float _over_stayTime,
                       int _limitNumber, std::function<void()> _callBack, bool _is_ignoreTimeScale);

  void ChangeValue(float _prossValue) override;
  void Resume() override { platform::Object::Destroy(this); }
};

}  // namespace framework_detail

namespace Vexor {
using TransforrOvazoer = framework_detail::TransforrOvazoer<framework_detail::FrameworkCopy>;
}
namespace Vexor::MapEditor {
using TransforrOvazoer = framework_detail::TransforrOvazoer<framework_detail::MapEditorCopy>;
}
