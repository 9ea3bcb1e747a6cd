#pragma once
// The preview's result caption at the defender: damage, critical, miss or
// one of the two dodge captions, chosen by the cut-scene's result. One view
// per result event; it removes its object 2 seconds of game time after
// Play (the first frame its count is above 2), and a second Play restarts
// the count. The views only show or hide the captions; their texts are the
// template's.

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "tools/battle_anim/BattleAniData.h"
#include "tools/battle_anim/BattleAniEvents.h"
#include "tools/battle_anim/ViewMonos.h"

namespace Vexor::BattleAniEditor {

class BattleResultView : public platform::MonoBehaviour {
 public:
  // How long a view stays after Play, in seconds of game time.
  static constexpr float kLifeTime = 2.0f;

  // The holder on this object, looked up again when none is cached or the
  // cached one was destroyed; null when the object has none.
  BattleResultViewMono* Mono();

  // Places damageGo at the world point (pos_x, pos_y, 0) and shows the one
  // caption for data.atk_result and hurtType (1 plain, 2 ghost-shadow dodge,
  // 3 particle dodge). featureEvent is not read; it may be null.
  void Play(const OtherEvent* featureEvent, const BattleAniData& data, int32_t hurtType, float pos_x, float pos_y);

  // The caption the result table gives, null for none.
  static platform::toolkit::Label* CaptionFor(const BattleResultViewMono& mono, int32_t atk_result, int32_t hurtType);

  void Update() override;

 private:
  platform::Ref<BattleResultViewMono> mono;
  float time = 0;
  bool isPlay = false;
};

}  // namespace Vexor::BattleAniEditor
