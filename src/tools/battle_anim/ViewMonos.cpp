/*
 * Makes the view components and their widget holders known to the component registry, and counts
 * down the life of a view on screen. Registration has to come before a template is instantiated,
 * while the countdown is called afterwards, once per frame, with state that the calling view owns.
 */
#include "tools/battle_anim/ViewMonos.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Time.h"
#include "platform/toolkit/Toolkit.h"
#include "tools/battle_anim/BattleResultView.h"
#include "tools/battle_anim/DialogView.h"
#include "tools/battle_anim/FeatureView.h"

namespace Vexor::BattleAniEditor {

// The test is strict: with a lifeTime of 1 and frames of 0.5 s the object survives the count of
// 1.0 and goes at 1.5.
void CountDownLife(platform::MonoBehaviour& view, float lifeTime, float& time, bool& isPlay) {
  if (!isPlay) return;
  time += static_cast<float>(platform::Time::deltaTime());
  if (time > lifeTime) {
    // Cleared before the object is destroyed, so a further call returns at once and cannot destroy
    // it twice.
    isPlay = false;
    platform::Object::Destroy(view.gameObject());
  }
}

void RegisterViewComponents() {
  using platform::ComponentRegistry;
  platform::toolkit::RegisterComponents();
  // The strings are the names the references are saved under, so they must stay in step with the
  // templates even if a C++ field is renamed.
  ComponentRegistry::Register<DialogViewMono>("Vexor.DialogViewMono")
      .Reference("content_lb", &DialogViewMono::content_lb)
      .Reference("name_lb", &DialogViewMono::name_lb)
      .Reference("speaker_ico", &DialogViewMono::speaker_ico)
      .Reference("kuang", &DialogViewMono::kuang);
  ComponentRegistry::Register<BattleResultViewMono>("Vexor.BattleResultViewMono")
      .Reference("damageGo", &BattleResultViewMono::damageGo)
      .Reference("damage_lb", &BattleResultViewMono::damage_lb)
      .Reference("boom_lb", &BattleResultViewMono::boom_lb)
      .Reference("miss_lb", &BattleResultViewMono::miss_lb)
      .Reference("ghostShadow_lb", &BattleResultViewMono::ghostShadow_lb)
      .Reference("particles_lb", &BattleResultViewMono::particles_lb);
  ComponentRegistry::Register<FeatureViewMono>("Vexor.FeatureViewMono")
      .Reference("leftNodeGo", &FeatureViewMono::leftNodeGo)
      .Reference("rightNodeGo", &FeatureViewMono::rightNodeGo);
  // The views' fields are run-time state: a copy starts idle and looks its
  // holder up again.
  ComponentRegistry::Register<DialogView>("Vexor.BattleAniEditor.DialogView");
  ComponentRegistry::Register<BattleResultView>("Vexor.BattleAniEditor.BattleResultView");
  ComponentRegistry::Register<FeatureView>("Vexor.BattleAniEditor.FeatureView");
}

}  // namespace Vexor::BattleAniEditor
