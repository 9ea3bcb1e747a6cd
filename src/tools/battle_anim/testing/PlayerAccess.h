/*
 * Opens the player's private fields and its event handler to tests through static functions that
 * take the player as their argument. The struct holds no state: a field accessor hands back a
 * reference into the player it was given, so a test reads and writes the live object. A test
 * typically sets up the fields it needs, lets the player act, and then looks at the same fields
 * again.
 */
#pragma once
// Test access to the preview player's private state: one accessor per field,
// shared by every test of the folder (the player befriends this one struct,
// so a test adds the accessor it needs here rather than its own friend).

#include "tools/battle_anim/PlayBattleAni.h"

namespace Vexor::BattleAniEditor {

// The return type auto& follows the type of the field, so a changed field type needs no edit here.
// A caller that wants to write through it must bind the result with auto& too, as plain auto makes
// a copy. The references are valid only as long as the player exists.
struct PlayBattleAniTestAccess {
  static auto& mapRootGo(PlayBattleAni& p) { return p.mapRootGo; }
  static auto& showGo(PlayBattleAni& p) { return p.showGo; }
  static auto& atkNode(PlayBattleAni& p) { return p.atkNode; }
  static auto& hurtNode(PlayBattleAni& p) { return p.hurtNode; }
  static auto& suppyNode(PlayBattleAni& p) { return p.suppyNode; }
  static auto& cameraNode(PlayBattleAni& p) { return p.cameraNode; }
  static auto& cameraOffsetNode(PlayBattleAni& p) { return p.cameraOffsetNode; }
  static auto& suppyCameraNode(PlayBattleAni& p) { return p.suppyCameraNode; }
  static auto& suppyCameraOffsetNode(PlayBattleAni& p) { return p.suppyCameraOffsetNode; }
  static auto& audioManager(PlayBattleAni& p) { return p.audioManager; }
  // This and the next two give the handle stored in the player, not the audio source behind it. A
  // caller goes through get() and has to expect null when no source is set.
  static auto& bgmAudioSource(PlayBattleAni& p) { return p.bgmAudioSource; }
  static auto& soundAudioSource(PlayBattleAni& p) { return p.soundAudioSource; }
  static auto& voiceAudioSource(PlayBattleAni& p) { return p.voiceAudioSource; }
  static auto& atkMech(PlayBattleAni& p) { return p.atkMech; }
  static auto& hurtMech(PlayBattleAni& p) { return p.hurtMech; }
  static auto& suppyBeforeMech(PlayBattleAni& p) { return p.suppyBeforeMech; }
  static auto& atkMechShadow(PlayBattleAni& p) { return p.atkMechShadow; }
  static auto& hurtMechShadows(PlayBattleAni& p) { return p.hurtMechShadows; }
  static auto& hurtMechs(PlayBattleAni& p) { return p.hurtMechs; }
  static auto& hurtMechAnis(PlayBattleAni& p) { return p.hurtMechAnis; }
  static auto& mainCamera(PlayBattleAni& p) { return p.mainCamera; }
  static auto& newCamera(PlayBattleAni& p) { return p.newCamera; }
  static auto& suppyCamera(PlayBattleAni& p) { return p.suppyCamera; }
  static auto& atkMechAni(PlayBattleAni& p) { return p.atkMechAni; }
  static auto& hurtMechAni(PlayBattleAni& p) { return p.hurtMechAni; }
  static auto& suppyBeforeMechAni(PlayBattleAni& p) { return p.suppyBeforeMechAni; }
  static auto& weaponCameraAni(PlayBattleAni& p) { return p.weaponCameraAni; }
  static auto& suppyCameraAni(PlayBattleAni& p) { return p.suppyCameraAni; }
  static auto& atkZW(PlayBattleAni& p) { return p.atkZW; }
  static auto& hurtZW(PlayBattleAni& p) { return p.hurtZW; }
  static auto& atkType(PlayBattleAni& p) { return p.atkType; }
  static auto& effectCom(PlayBattleAni& p) { return p.effectCom; }
  static auto& mIsOpenBgm(PlayBattleAni& p) { return p.mIsOpenBgm; }
  static auto& mBattleAniBgmType(PlayBattleAni& p) { return p.mBattleAniBgmType; }
  // A write goes straight into the field and runs none of the player's own code. A test that arms
  // the player by hand therefore has to set the related fields, such as playing, time and data, to
  // values that fit together.
  static auto& startPlay(PlayBattleAni& p) { return p.startPlay; }
  static auto& playing(PlayBattleAni& p) { return p.playing; }
  static auto& mSimulateAction(PlayBattleAni& p) { return p.mSimulateAction; }
  static auto& time(PlayBattleAni& p) { return p.time; }
  static auto& totallTime(PlayBattleAni& p) { return p.totallTime; }
  static auto& data(PlayBattleAni& p) { return p.data; }
  static auto& weaponId(PlayBattleAni& p) { return p.weaponId; }
  static auto& dialogData(PlayBattleAni& p) { return p.dialogData; }
  static auto& aniEvents(PlayBattleAni& p) { return p.aniEvents; }
  static auto& effectAssetDic(PlayBattleAni& p) { return p.effectAssetDic; }
  static auto& soundAssetDic(PlayBattleAni& p) { return p.soundAssetDic; }
  static auto& sceneName(PlayBattleAni& p) { return p.sceneName; }
  static auto& battleSceneTb(PlayBattleAni& p) { return p.battleSceneTb; }
  static auto& isTurnScene(PlayBattleAni& p) { return p.isTurnScene; }
  static auto& isReversedPlay(PlayBattleAni& p) { return p.isReversedPlay; }
  static auto& isMutsTarget(PlayBattleAni& p) { return p.isMutsTarget; }
  static auto& suppyType(PlayBattleAni& p) { return p.suppyType; }
  static auto& aniDataType(PlayBattleAni& p) { return p.aniDataType; }
  static auto& hurtType(PlayBattleAni& p) { return p.hurtType; }
  static auto& hurtMechaId(PlayBattleAni& p) { return p.hurtMechaId; }
  static auto& hurtMechaOffset(PlayBattleAni& p) { return p.hurtMechaOffset; }
  static auto& lastPlayHurtSky2Time(PlayBattleAni& p) { return p.lastPlayHurtSky2Time; }
  static auto& startPlayHurtSkyTime(PlayBattleAni& p) { return p.startPlayHurtSkyTime; }
  // Hands one event directly to the player, so a test can check its effect without stepping frames
  // up to its start time. The pointer is passed on as it is, and ownership stays with the caller's
  // side.
  static void ExcuteEvent(PlayBattleAni& p, BaseEvent* e) { p.ExcuteEvent(e); }
};

}  // namespace Vexor::BattleAniEditor
