#pragma once
// The preview's side banner for a pilot feature shot, on the left or on the
// right. One view per feature event; like the result caption it removes its
// object 2 seconds of game time after Play, and a second Play restarts the
// count.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "tools/battle_anim/BattleAniEvents.h"
#include "tools/battle_anim/ViewMonos.h"

namespace Vexor::BattleAniEditor {

class FeatureView : public platform::MonoBehaviour {
 public:
  static constexpr float kLifeTime = 2.0f;

  // The holder on this object, looked up again when none is cached or the
  // cached one was destroyed; null when the object has none.
  FeatureViewMono* Mono();

  // Hides both banners, then shows the left one when the event's arg,
  // trimmed of white space, is "1", else the right one.
  void Play(const OtherEvent& featureEvent);
  // Shows one banner; a banner carrying a fold is shown fully open at once
  // and folds away after the fold's delay.
  void PlayByDir(bool isLeft);

  void Update() override;

 private:
  platform::Ref<FeatureViewMono> mono;
  float time = 0;
  bool isPlay = false;
};

}  // namespace Vexor::BattleAniEditor
