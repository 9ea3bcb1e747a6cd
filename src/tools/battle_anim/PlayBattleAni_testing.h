#pragma once
// Test access to the preview player's private state, for tests that arm the
// player directly (a small stage of their own, no staging). One definition
// for every test file of the folder: a second struct of this name in another
// test file would break the one-definition rule of the test program.

#include "tools/battle_anim/PlayBattleAni.h"

namespace Vexor::BattleAniEditor {

struct PlayBattleAniTestAccess {
#define PLAY_BATTLE_ANI_FIELD(name) \
  static auto& name(PlayBattleAni& p) { return p.name; }
  PLAY_BATTLE_ANI_FIELD(mapRootGo)
  PLAY_BATTLE_ANI_FIELD(showGo)
  PLAY_BATTLE_ANI_FIELD(atkNode)
  PLAY_BATTLE_ANI_FIELD(hurtNode)
  PLAY_BATTLE_ANI_FIELD(suppyNode)
  PLAY_BATTLE_ANI_FIELD(cameraNode)
  PLAY_BATTLE_ANI_FIELD(cameraOffsetNode)
  PLAY_BATTLE_ANI_FIELD(suppyCameraNode)
  PLAY_BATTLE_ANI_FIELD(suppyCameraOffsetNode)
  PLAY_BATTLE_ANI_FIELD(audioManager)
  PLAY_BATTLE_ANI_FIELD(bgmAudioSource)
  PLAY_BATTLE_ANI_FIELD(soundAudioSource)
  PLAY_BATTLE_ANI_FIELD(voiceAudioSource)
  PLAY_BATTLE_ANI_FIELD(atkMech)
  PLAY_BATTLE_ANI_FIELD(hurtMech)
  PLAY_BATTLE_ANI_FIELD(suppyBeforeMech)
  PLAY_BATTLE_ANI_FIELD(atkMechShadow)
  PLAY_BATTLE_ANI_FIELD(hurtMechShadows)
  PLAY_BATTLE_ANI_FIELD(hurtMechs)
  PLAY_BATTLE_ANI_FIELD(hurtMechAnis)
  PLAY_BATTLE_ANI_FIELD(mechalight)
  PLAY_BATTLE_ANI_FIELD(mainCamera)
  PLAY_BATTLE_ANI_FIELD(newCamera)
  PLAY_BATTLE_ANI_FIELD(suppyCamera)
  PLAY_BATTLE_ANI_FIELD(atkMechAni)
  PLAY_BATTLE_ANI_FIELD(hurtMechAni)
  PLAY_BATTLE_ANI_FIELD(suppyBeforeMechAni)
  PLAY_BATTLE_ANI_FIELD(weaponCameraAni)
  PLAY_BATTLE_ANI_FIELD(suppyCameraAni)
  PLAY_BATTLE_ANI_FIELD(atkZW)
  PLAY_BATTLE_ANI_FIELD(hurtZW)
  PLAY_BATTLE_ANI_FIELD(atkType)
  PLAY_BATTLE_ANI_FIELD(effectCom)
  PLAY_BATTLE_ANI_FIELD(mIsOpenBgm)
  PLAY_BATTLE_ANI_FIELD(mBattleAniBgmType)
  PLAY_BATTLE_ANI_FIELD(startPlay)
  PLAY_BATTLE_ANI_FIELD(playing)
  PLAY_BATTLE_ANI_FIELD(mSimulateAction)
  PLAY_BATTLE_ANI_FIELD(time)
  PLAY_BATTLE_ANI_FIELD(totallTime)
  PLAY_BATTLE_ANI_FIELD(data)
  PLAY_BATTLE_ANI_FIELD(weaponId)
  PLAY_BATTLE_ANI_FIELD(dialogData)
  PLAY_BATTLE_ANI_FIELD(aniEvents)
  PLAY_BATTLE_ANI_FIELD(effectAssetDic)
  PLAY_BATTLE_ANI_FIELD(soundAssetDic)
  PLAY_BATTLE_ANI_FIELD(sceneName)
  PLAY_BATTLE_ANI_FIELD(battleSceneTb)
  PLAY_BATTLE_ANI_FIELD(isTurnScene)
  PLAY_BATTLE_ANI_FIELD(isReversedPlay)
  PLAY_BATTLE_ANI_FIELD(isMutsTarget)
  PLAY_BATTLE_ANI_FIELD(suppyType)
  PLAY_BATTLE_ANI_FIELD(aniDataType)
  PLAY_BATTLE_ANI_FIELD(hurtType)
  PLAY_BATTLE_ANI_FIELD(hurtMechaId)
  PLAY_BATTLE_ANI_FIELD(hurtMechaOffset)
  PLAY_BATTLE_ANI_FIELD(lastPlayHurtSky2Time)
  PLAY_BATTLE_ANI_FIELD(startPlayHurtSkyTime)
#undef PLAY_BATTLE_ANI_FIELD
};

}  // namespace Vexor::BattleAniEditor
