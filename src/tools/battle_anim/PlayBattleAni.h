#pragma once
// The battle-animation preview player: one component that plays one
// cut-scene of a weapon inside a battle scene. `Play` stages the battle
// (the scene config, the stage nodes, the cameras, the attacker, one to six
// defenders, shadows and audio), turns the cut-scene's events into one
// prepared timed list with what they need loaded, and arms the frame clock;
// from the next frame on the timeline runs the list until "PlayEnd".
//
// The host fills the Lua configuration maps (battle scene configs and mecha
// config rows) and installs the editor asset source that answers project
// paths (platform::EditorAssets); nothing in the game calls `Play`.
//
// Every stored reference to a scene object, component or asset is a weak
// handle (platform::Ref): the stage of one `Play` is destroyed by the next,
// and routines started by events outlive both.
//
// Files: PlayBattleAni.cpp (fields, small stage operations),
// PlayBattleAni_Stage.cpp (the staging), PlayBattleAni_Prepare.cpp (the
// event list), PlayBattleAni_Timeline.cpp (the clock and the motion codes),
// PlayBattleAni_Effects.cpp (effect, dialog, moment and result codes, the
// preview's own marks and the material helpers).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/Animation.h"
#include "platform/assets/Sprite.h"
#include "platform/audio/Audio.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/gui/ImmediateGui.h"
#include "platform/lua/LuaState.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "tools/battle_anim/BattleAniData.h"
#include "tools/battle_anim/BattleAniEnums.h"
#include "tools/battle_anim/BattleAniEvents.h"

class BlurAndColorEffect;

namespace Vexor::BattleAniEditor {

class DialogView;

// What stops a `Play` half-way: a template the asset source cannot supply, a
// zone value that is not a list, a missing or short light text, a result
// `arg` that is not a number. The objects made so far stay under "ShowGo";
// the player stays unarmed. what() names the step and the value.
class PlayBattleAniError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class PlayBattleAni : public platform::gui::GuiBehaviour {
 public:
  template <class T>
  using Ref = platform::Ref<T>;
  using GameObjectRef = Ref<platform::GameObject>;
  using ClipPlayerRef = Ref<platform::anim::Animation>;
  using CameraRef = Ref<platform::render::Camera>;
  using AudioSourceRef = Ref<platform::audio::AudioSource>;
  // Lua table references by id, visited in key order.
  using LuaConfigMap = std::map<int32_t, platform::lua::LuaTable>;
  // A key whose asset the source could not supply holds an empty handle.
  using TemplateMap = std::map<std::string, GameObjectRef, std::less<>>;
  using SoundMap = std::map<std::string, Ref<platform::AudioClip>, std::less<>>;
  using SimulateAction = std::function<void(float)>;

  // ---- Public configuration (the host's).
  LuaConfigMap weapon_cfg_dic;  // not read by the player
  LuaConfigMap pilot_cfg_dic;   // not read by the player
  LuaConfigMap mecha_cfg_dic;   // mecha config rows by mecha id
  LuaConfigMap dialog_cfg_dic;  // not read by the player
  LuaConfigMap scene_cfg_dic;   // battle scene configs by scene id
  GameObjectRef ContainerGo;    // "Container_UI" of the preview UI root
  CameraRef uiCamera;
  Ref<DialogView> dialogView;  // while one is open

  // ---- Settings nothing in the system changes; a tool or a test may.
  bool isOpenMechaShadow = false;
  GameObjectRef uiRt_newCamera;  // optional view of the overlay camera
  std::string hurtMechaPath = "Assets/Model/Torvek/TORVEK_MOD0001/TORVEK_MOD0001_A/BIP.prefab";
  std::string softShadowPath = "Assets/Effect/Torvek/SoftShadow.prefab";
  std::string mechalightPath = "Assets/Effect/UI/mechalight.prefab";
  std::string cameraColorEffect = "UI/UICameraColor";
  std::string lizihuaEffect1 = "Skill/Lizihua1";
  std::string lizihuaEffect2 = "Skill/Lizihua2";
  std::string DeadEffectUrl = "Skill/50003a2";
  platform::Color FlowColor{1, 1, 1, 1};

  // Plays one cut-scene of a weapon: stages, prepares and arms, within the
  // call. `_data` or `_weaponData` none: nothing happens. No fitting scene
  // config, or another scene to load first: a message box, unarmed. Throws
  // PlayBattleAniError for the failures it names, unarmed.
  void Play(const BattleAniData* _data, const BattleAniWeaponData* _weaponData, bool reversedPlay,
            std::string_view zdScene, int32_t zdSceneID, bool isPause, const BattleAniData* _supplyAniData,
            SuppyType _suppyType, int32_t _playHurtAniType, int32_t _playMissAniType, bool _isPlaySameLandLand,
            bool _isPlayDeadAni, bool _isOpenBgm, int32_t _battleAniBgmType, bool _isOpenBalckUI,
            const BattleDialogData* _dialogData, SimulateAction _simulateAction);

  bool IsPlay(int32_t _weaponId, int32_t _dataId) const;

  // Registers, for instantiation, the component classes a stage copies in
  // their current state (clip players with their clips, cameras with their
  // effects, audio, the shadow kit). Once at start-up; again is harmless.
  static void RegisterComponents();

  // ---- Stage operations (the timeline uses them too).
  static std::string GetZWName(int32_t zw, bool isMe);
  // False for no table or nothing under the key; otherwise the value must be
  // a list (PlayBattleAniError when not): logs "zwName:" + its count.
  bool HasBattleZW(std::string_view zwName, const platform::lua::LuaTable& lua_tb) const;
  // Where the map root goes so that a zone's stand point is at the origin.
  platform::Vector3 GetBattleZWPos(int32_t zw, bool isMe) const;
  static void SetParent(platform::Transform* tr, platform::Transform* parent, platform::Vector3 offset,
                        platform::Vector3 rotate);
  static void SetParent(platform::GameObject* obj, platform::GameObject* parent);
  static void SetSameTransformInfo(platform::Transform* tr, platform::Transform* cTr);
  void SetNodeZW();
  // Layer "OnGrid" on obj and its descendants.
  static void SetLayer(platform::GameObject* obj);
  static void SetMechaMat(platform::GameObject* mechaObj) { (void)mechaObj; }
  static platform::Vector3 GetMulTargetPos(int32_t index, int32_t targetCount, bool isMutTarget, int32_t zwSolution);
  platform::Vector3 GetRealMechaPos(platform::Vector3 pos) const;
  // tr itself for an empty name; else depth-first, tr first, inactive included.
  static platform::Transform* GetNode(platform::Transform* tr, std::string_view nodeName);

  // ---- Music.
  static std::string GetBgmAssetName(int32_t bgmType);
  // Where the editor's asset source finds an event's effect, sound and voice.
  static std::string EffectAssetPath(std::string_view effectName);
  static std::string SoundAssetPath(std::string_view soundName);
  static std::string VoiceAssetPath(std::string_view voiceName);
  void LoadBgmAsset(int32_t bgmType);

  // ---- Timeline.
  // The frame clock: arms to running (and starts the music), runs due events.
  void Update() override;
  // The elapsed-time label while running, and the progress callback.
  void OnGUI() override;
  void PlayEnd();
  void ExcuteEvent(BaseEvent* aniEvent);
  // obj none or already in that state: nothing; hurtMech: every defender.
  void SetActive(platform::GameObject* obj, bool active);
  void PlayAni(platform::anim::Animation* ani, std::string_view clipName, bool playSoon);
  void PlayAniByTime(platform::anim::Animation* ani, std::string_view clipName, float playTime);
  static std::vector<platform::Transform*> GetAllNode(platform::Transform* tr, std::string_view nodeName);
  static void SetRenderComActive(platform::GameObject* gameObj, bool active);
  // Waits `time` seconds of game time, then runs action once.
  platform::Routine IE_DeleteExcute(std::function<void()> action, float time);
  platform::Routine IE_Delete(GameObjectRef obj, float time);

  // ---- Effects and materials.
  static void SetLumoLayer(platform::GameObject* obj);
  // The saved materials are owning handles: a fade puts copies into the
  // slots meanwhile, which would otherwise let the originals go.
  using SavedMaterials = std::vector<std::shared_ptr<platform::render::Material>>;
  static SavedMaterials SaveMechasMaterial(platform::GameObject* gameObj);
  static void SetMechasMaterial(platform::GameObject* gameObj, const SavedMaterials& sMat);
  // Fades the body's "_Color" alpha from `from` to `to`; the first restores
  // the original materials at the end, the second leaves the copies.
  platform::Routine IE_SetMechaActice(GameObjectRef gameObj, bool active, float durtion, float from, float to,
                                      bool ignoreEndActive);
  platform::Routine IE_SetMechaActiceGS(GameObjectRef gameObj, bool active, float durtion, float from, float to,
                                        bool ignoreEndActive);

  // ---- Read access for hosts and tests.
  bool startPlayState() const { return startPlay; }
  bool playingState() const { return playing; }
  const EventList& preparedEvents() const { return aniEvents; }
  float totalTime() const { return totallTime; }

 private:
  friend struct PlayBattleAniTestAccess;

  // Staging steps (PlayBattleAni_Stage.cpp). False from the scene choice:
  // Play returns there (a message box told why).
  bool ChooseBattleScene(std::string_view zdScene, int32_t zdSceneID);
  void PrepareMapRoot();
  void StageNodes();
  void StageUiRoot();
  void StageCameras(const BattleAniWeaponData& weapon, bool reversedPlay);
  void StageAudio();
  void StageMechas(const BattleAniWeaponData& weapon);
  void SetupShadow(platform::GameObject* mech, platform::GameObject* shadow);
  // Preparation steps (PlayBattleAni_Prepare.cpp).
  void PrepareEvents(const BattleAniData* _supplyAniData, int32_t _playHurtAniType, int32_t _playMissAniType,
                     bool _isPlayDeadAni, bool _isOpenBalckUI);
  void PrepareMainPass(int32_t _playHurtAniType, int32_t _playMissAniType, bool _isPlayDeadAni, bool _isOpenBalckUI);
  void LoadEffect(const std::string& effectName);
  void LoadSound(const std::string& soundName);
  void LoadVoice(const std::string& voiceName);

  // Motion codes 1-9 (PlayBattleAni_Timeline.cpp).
  void ExcuteCameraAni(CameraAniEvent& e);
  void ExcuteMechaAni(MechaAniEvent& e);
  void MoveMecha(platform::Transform* tr, const MechaAniEvent& e);
  void ExcuteMechaZW(MechaZWChange& e);
  void ExcuteEnable(EnableEvent& e);
  void ExcuteTransform(TransformEvent& e);
  void ExcuteChangeBattleArea(ChangeBattleAreaEvent& e);
  void ExcuteFollowNode(FollowNodeEvent& e);
  void ExcuteCameraTargetAni(CameraTargetAniEvent& e);
  // Codes 101 and above and the marks (PlayBattleAni_Effects.cpp).
  void ExcuteEffectCode(BaseEvent& e);
  void ExcuteExtraType(BaseEvent& e);
  void ExcutePlayEffect(PlayEffectEvent& e);
  void ExcuteCameraEffect(CameraEffectEvent& e);
  void ExcuteMechaEffect(MechaEffectEvent& e);
  void ExcuteDialog(DialogEvent& e);
  void ExcuteMoment(MomentEvent& e);
  void ExcuteAudio(AudioEvent& e);
  void ExcuteOther(OtherEvent& e);
  void PlayGhostShadowDodge();
  void PlayParticleDodge(bool isForward);
  void PlayArmor(bool isOpen);

  // ---- Private state, in declared order.
  GameObjectRef mapRootGo;
  GameObjectRef showGo;
  GameObjectRef atkNode;
  GameObjectRef hurtNode;
  GameObjectRef suppyNode;
  GameObjectRef cameraNode;
  GameObjectRef cameraOffsetNode;
  GameObjectRef suppyCameraNode;
  GameObjectRef suppyCameraOffsetNode;
  GameObjectRef audioManager;
  AudioSourceRef bgmAudioSource;
  AudioSourceRef soundAudioSource;
  AudioSourceRef voiceAudioSource;
  GameObjectRef atkMech;
  GameObjectRef hurtMech;
  GameObjectRef suppyBeforeMech;
  GameObjectRef atkMechShadow;
  std::vector<GameObjectRef> hurtMechShadows;
  std::vector<GameObjectRef> hurtMechs;
  std::vector<ClipPlayerRef> hurtMechAnis;
  GameObjectRef mechalight;  // not read by the player
  CameraRef mainCamera;
  CameraRef newCamera;
  CameraRef suppyCamera;
  ClipPlayerRef atkMechAni;
  ClipPlayerRef hurtMechAni;
  ClipPlayerRef suppyBeforeMechAni;
  ClipPlayerRef weaponCameraAni;
  ClipPlayerRef suppyCameraAni;
  int32_t atkZW = 0;    // BatttleAniMechaZWType
  int32_t hurtZW = 0;   // BatttleAniMechaZWType
  int32_t atkType = 0;  // BatttleAniAtkType
  Ref<BlurAndColorEffect> effectCom;
  bool mIsOpenBgm = false;
  int32_t mBattleAniBgmType = 0;
  bool startPlay = false;
  bool playing = false;
  SimulateAction mSimulateAction;
  float time = 0;
  float totallTime = 0;
  std::shared_ptr<BattleAniData> data;
  int32_t weaponId = 0;
  std::shared_ptr<BattleDialogData> dialogData;
  EventList aniEvents;
  TemplateMap effectAssetDic;
  SoundMap soundAssetDic;
  std::string sceneName;
  platform::lua::LuaTable battleSceneTb;  // none: no valid reference
  bool isTurnScene = false;
  bool isReversedPlay = false;
  bool isMutsTarget = false;
  SuppyType suppyType = SuppyType::None;
  platform::Vector3 seaPos{}, groundPos{}, skyPos{};  // not read by the player
  AniDataType aniDataType = AniDataType::Normal;
  int32_t hurtType = 1;  // 1 plain, 2 ghost-shadow dodge, 3 particle dodge
  int32_t hurtMechaId = 0;
  platform::Vector3 hurtMechaOffset{};
  float lastPlayHurtSky2Time = 0;
  float startPlayHurtSkyTime = 0;
  float checkTime = 0;  // not read by the player

  // Light values of the chosen scene config, read during staging.
  platform::Vector3 lightPos{};
  platform::Vector3 lightAng{};
  // How far the supply-defend merge moved the main events (0 or 3.7 s).
  float supplyShift_ = 0;
};

}  // namespace Vexor::BattleAniEditor
