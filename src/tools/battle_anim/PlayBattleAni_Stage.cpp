#include "tools/battle_anim/PlayBattleAni.h"

namespace Vexor::BattleAniEditor {

void PlayBattleAni::Play(const BattleAniData* _data, const BattleAniWeaponData* _weaponData, bool reversedPlay,
                         std::string_view zdScene, int32_t zdSceneID, bool isPause,
                         const BattleAniData* _supplyAniData, SuppyType _suppyType, int32_t _playHurtAniType,
                         int32_t _playMissAniType, bool _isPlaySameLandLand, bool _isPlayDeadAni, bool _isOpenBgm,
                         int32_t _battleAniBgmType, bool _isOpenBalckUI, const BattleDialogData* _dialogData,
                         SimulateAction _simulateAction) {
  (void)_data, (void)_weaponData, (void)reversedPlay, (void)zdScene, (void)zdSceneID, (void)isPause;
  (void)_supplyAniData, (void)_suppyType, (void)_playHurtAniType, (void)_playMissAniType;
  (void)_isPlaySameLandLand, (void)_isPlayDeadAni, (void)_isOpenBgm, (void)_battleAniBgmType;
  (void)_isOpenBalckUI, (void)_dialogData, (void)_simulateAction;
}

}  // namespace Vexor::BattleAniEditor
