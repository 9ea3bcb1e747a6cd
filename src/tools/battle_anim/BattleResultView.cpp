#include "tools/battle_anim/BattleResultView.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "settings/Debug.h"
#include "tools/battle_anim/ViewMonos.h"

namespace Vexor::BattleAniEditor {

using platform::toolkit::Label;

BattleResultViewMono* BattleResultView::Mono() {
  if (!mono) mono = gameObject()->GetComponent<BattleResultViewMono>();
  if (!mono)
    Debug::LogError("BattleResultView: no Vexor.BattleResultViewMono on \"" + gameObject()->name() + "\"", this);
  return mono.get();
}

Label* BattleResultView::CaptionFor(const BattleResultViewMono& m, int32_t atk_result, int32_t hurtType) {
  switch (static_cast<BatttleAniResultType>(atk_result)) {
    case BatttleAniResultType::Normal:
    case BatttleAniResultType::Block:
    case BatttleAniResultType::FieldEffect:
    case BatttleAniResultType::FieldUnEffect:
    case BatttleAniResultType::ArmorUnEffect: return m.damage_lb.get();
    case BatttleAniResultType::Miss:
      if (hurtType == 3) return m.particles_lb.get();
      if (hurtType == 2) return m.ghostShadow_lb.get();
      return m.miss_lb.get();
    case BatttleAniResultType::Crit: return m.boom_lb.get();
    default: return nullptr;
  }
}

void BattleResultView::Play(const OtherEvent* /*featureEvent*/, const BattleAniData& data, int32_t hurtType,
                            float pos_x, float pos_y) {
  time = 0;
  isPlay = true;
  BattleResultViewMono* m = Mono();
  if (m == nullptr) return;
  if (m->damageGo) m->damageGo->transform()->set_position({pos_x, pos_y, 0});
  for (Label* caption :
       {m->damage_lb.get(), m->boom_lb.get(), m->miss_lb.get(), m->ghostShadow_lb.get(), m->particles_lb.get()})
    if (caption != nullptr) caption->gameObject()->SetActive(false);
  if (Label* shown = CaptionFor(*m, data.atk_result, hurtType)) shown->gameObject()->SetActive(true);
}

void BattleResultView::Update() { CountDownLife(*this, kLifeTime, time, isPlay); }

}  // namespace Vexor::BattleAniEditor
