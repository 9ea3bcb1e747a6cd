// placeholder until the timeline lands
#include "tools/battle_anim/PlayBattleAni.h"

namespace Vexor::BattleAniEditor {

// placeholder until the timeline lands
void PlayBattleAni::Update() {}
void PlayBattleAni::OnGUI() {}
void PlayBattleAni::PlayEnd() {
  startPlay = false;
  playing = false;
}
void PlayBattleAni::ExcuteEvent(BaseEvent* aniEvent) { (void)aniEvent; }
void PlayBattleAni::SetActive(platform::GameObject* obj, bool active) {
  (void)obj;
  (void)active;
}
void PlayBattleAni::PlayAni(platform::anim::Animation* ani, std::string_view clipName, bool playSoon) {
  (void)ani;
  (void)clipName;
  (void)playSoon;
}
void PlayBattleAni::PlayAniByTime(platform::anim::Animation* ani, std::string_view clipName, float playTime) {
  (void)ani;
  (void)clipName;
  (void)playTime;
}
std::vector<platform::Transform*> PlayBattleAni::GetAllNode(platform::Transform* tr, std::string_view nodeName) {
  (void)tr;
  (void)nodeName;
  return {};
}
void PlayBattleAni::SetRenderComActive(platform::GameObject* gameObj, bool active) {
  (void)gameObj;
  (void)active;
}
platform::Routine PlayBattleAni::IE_DeleteExcute(std::function<void()> action, float time_) {
  (void)action;
  (void)time_;
  co_return;
}
platform::Routine PlayBattleAni::IE_Delete(GameObjectRef obj, float time_) {
  (void)obj;
  (void)time_;
  co_return;
}
void PlayBattleAni::ExcuteCameraAni(CameraAniEvent& e) { (void)e; }
void PlayBattleAni::ExcuteMechaAni(MechaAniEvent& e) { (void)e; }
void PlayBattleAni::MoveMecha(platform::Transform* tr, const MechaAniEvent& e) {
  (void)tr;
  (void)e;
}
void PlayBattleAni::ExcuteMechaZW(MechaZWChange& e) { (void)e; }
void PlayBattleAni::ExcuteEnable(EnableEvent& e) { (void)e; }
void PlayBattleAni::ExcuteTransform(TransformEvent& e) { (void)e; }
void PlayBattleAni::ExcuteChangeBattleArea(ChangeBattleAreaEvent& e) { (void)e; }
void PlayBattleAni::ExcuteFollowNode(FollowNodeEvent& e) { (void)e; }
void PlayBattleAni::ExcuteCameraTargetAni(CameraTargetAniEvent& e) { (void)e; }

}  // namespace Vexor::BattleAniEditor
