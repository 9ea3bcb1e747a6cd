// placeholder until the timeline lands
#include "tools/battle_anim/PlayBattleAni.h"

namespace Vexor::BattleAniEditor {

// placeholder until the timeline lands
void PlayBattleAni::ExcuteEffectCode(BaseEvent& e) { (void)e; }
void PlayBattleAni::ExcuteExtraType(BaseEvent& e) { (void)e; }
void PlayBattleAni::ExcutePlayEffect(PlayEffectEvent& e) { (void)e; }
void PlayBattleAni::ExcuteCameraEffect(CameraEffectEvent& e) { (void)e; }
void PlayBattleAni::ExcuteMechaEffect(MechaEffectEvent& e) { (void)e; }
void PlayBattleAni::ExcuteDialog(DialogEvent& e) { (void)e; }
void PlayBattleAni::ExcuteMoment(MomentEvent& e) { (void)e; }
void PlayBattleAni::ExcuteAudio(AudioEvent& e) { (void)e; }
void PlayBattleAni::ExcuteOther(OtherEvent& e) { (void)e; }
void PlayBattleAni::PlayGhostShadowDodge() {}
void PlayBattleAni::PlayParticleDodge(bool isForward) { (void)isForward; }
void PlayBattleAni::PlayArmor(bool isOpen) { (void)isOpen; }
void PlayBattleAni::SetLumoLayer(platform::GameObject* obj) { (void)obj; }
std::vector<PlayBattleAni::Ref<platform::render::Material>> PlayBattleAni::SaveMechasMaterial(
    platform::GameObject* gameObj) {
  (void)gameObj;
  return {};
}
void PlayBattleAni::SetMechasMaterial(platform::GameObject* gameObj,
                                      const std::vector<Ref<platform::render::Material>>& sMat) {
  (void)gameObj;
  (void)sMat;
}
platform::Routine PlayBattleAni::IE_SetMechaActice(GameObjectRef gameObj, bool active, float durtion, float from,
                                                   float to, bool ignoreEndActive) {
  (void)gameObj, (void)active, (void)durtion, (void)from, (void)to, (void)ignoreEndActive;
  co_return;
}
platform::Routine PlayBattleAni::IE_SetMechaActiceGS(GameObjectRef gameObj, bool active, float durtion, float from,
                                                     float to, bool ignoreEndActive) {
  (void)gameObj, (void)active, (void)durtion, (void)from, (void)to, (void)ignoreEndActive;
  co_return;
}

}  // namespace Vexor::BattleAniEditor
