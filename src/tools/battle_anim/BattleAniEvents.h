#pragma once
// The event kinds of a battle cut-scene. Each kind's own fields live in a
// plain record (`...Fields`) whose field list (BattleAniEvents.cpp) holds
// every key with its constructor and reader default; the event class adds
// only its labels. Codes and file kinds: BattleAniEnums.h and
// BattleAniTools::GetAniEventEditorType.

#include <cstdint>
#include <span>
#include <string>

#include "tools/battle_anim/AniCure.h"
#include "tools/battle_anim/BaseEvent.h"

namespace Vexor::BattleAniEditor {

// ---- The fields of each kind, in declaration (and file) order.

struct CameraClipFields {  // CameraAniEvent and CameraTargetAniEvent
  bool isSuppyCamera{};
  std::string clipName;
  static std::span<const Field<CameraClipFields>> List();
};

struct MechaAniFields {
  std::string clipName;
  int32_t mechaType{};  // BatttleAniMechaType
  bool isMulTarget{};
  bool isPlayByTime{};
  float playTime{};
  bool isMove{};
  float moveTime{};
  bool isOpposeMove{};
  bool isMoveLocal{};
  float posFromX{}, posFromY{}, posFromZ{};
  float posToX{}, posToY{}, posToZ{};
  CurvePtr curePosX, curePosY, curePosZ;  // none: the straight line (BAEvent_AniCure::GetCure)
  static std::span<const Field<MechaAniFields>> List();
};

struct MechaZWFields {
  int32_t zwType{};     // BatttleAniMechaZWType
  int32_t mechaType{};  // BatttleAniMechaType
  static std::span<const Field<MechaZWFields>> List();
};

struct MechaWYFields {
  int32_t mechaType{};  // BatttleAniMechaType
  static std::span<const Field<MechaWYFields>> List();
};

struct EnableFields {
  bool enable{};
  bool ignoreNode{};
  int32_t nodeType{};  // BatttleAniNodeType
  std::string nodeName;
  bool isMulTarget{};
  static std::span<const Field<EnableFields>> List();
};

struct TransformFields {
  int32_t nodeType{};  // BatttleAniNodeType
  std::string nodeName;
  bool isLocal{};
  bool isChangePos{};
  bool isChangeRotate{};
  bool isChangeScale{};
  float posX{}, posY{}, posZ{};
  float rotateX{}, rotateY{}, rotateZ{};
  float scaleX{}, scaleY{}, scaleZ{};
  static std::span<const Field<TransformFields>> List();
};

struct ChangeBattleAreaFields {
  int32_t areaType{};  // BatttleAreaType
  static std::span<const Field<ChangeBattleAreaFields>> List();
};

struct FollowNodeFields {
  int32_t eType{};  // BatttleAniFollowNodeTYpe
  std::string nodeName;
  float posX{}, posY{}, posZ{};
  float rotateX{}, rotateY{}, rotateZ{};
  static std::span<const Field<FollowNodeFields>> List();
};

struct PlayEffectFields {
  std::string effectName;  // may hold "/"-separated folders
  int32_t nodeType{};      // BatttleAniNodeType
  std::string nodeName;
  std::string offset;  // "x,y,z"
  std::string rotate;  // "x,y,z"
  bool isMulTarget{};
  static std::span<const Field<PlayEffectFields>> List();
};

struct CameraEffectFields {
  int32_t eType{};  // BatttleAniCameraEffectType
  float duration{};
  float shake_fd{}, shake_rate{}, shake_low{};
  float color_cIn{}, color_cOut{};
  int32_t color_type{};  // BatttleAniCameraColorEffectType
  float color_r{}, color_g{}, color_b{}, color_a{};
  int32_t blur_type{};  // BatttleAniCameraBlurEffectType
  float blur_dis{};
  float blur_strength{};
  float blur_centreX{};
  float blur_centreY{};
  float blur_cIn{}, blur_cOut{};
  bool isChange_bgBlurXS{};
  bool isChange_mechaBlurXS{};
  float bg_blurXS{};
  float mecha_blurXS{};
  static std::span<const Field<CameraEffectFields>> List();
};

struct MechaEffectFields {
  int32_t eType{};  // BatttleAniMechaEffectType
  float duration{};
  int32_t mechaType{};  // BatttleAniMechaType
  float color_cIn{}, color_cOut{};
  float color_r{}, color_g{}, color_b{}, color_a{};
  int32_t mechaGhost_Type{};  // BatttleAniMechaGhostType
  float ghost_duration{};
  float ghost_interval{};
  bool ignoreOffset{};
  float pureColor_intension{};
  float ghost_color_r{}, ghost_color_g{}, ghost_color_b{}, ghost_color_a{};
  static std::span<const Field<MechaEffectFields>> List();
};

struct DialogFields {
  int32_t sjType{};       // BatttleAniDialogSJType
  int32_t arg{};          // selects the line
  std::string pilotLH;    // portrait template name
  std::string voicePath;  // voice clip name
  static std::span<const Field<DialogFields>> List();
};

struct MomentFields {
  int32_t mType{};  // BattleAniMomentType
  float shake_duration{};
  float shake_fd{};
  float shake_rate{};
  float shake_low{};
  float color_duration{};
  float color_cIn{};
  float color_cOut{};
  int32_t color_type{};  // BatttleAniCameraColorEffectType
  float color_r{}, color_g{}, color_b{};
  float color_a{};
  std::string arg;  // effect name
  static std::span<const Field<MomentFields>> List();
};

struct AudioFields {
  int32_t audioType{};    // BattleAniAudioType
  std::string audioName;  // sound clip name
  static std::span<const Field<AudioFields>> List();
};

struct OtherFields {
  int32_t oType{};  // BatttleAniOtherType
  std::string arg;  // for PilotLH: "1" the left side, anything else the right
  static std::span<const Field<OtherFields>> List();
};

// ---- The kinds stored in files.

class CameraAniEvent final : public DescribedEvent<CameraAniEvent, CameraClipFields> {
 public:
  static constexpr BattleAniEventType kType = BattleAniEventType::CameraAni;
  std::string GetMark() const override { return clipName; }
  std::string Name() const override { return clipName; }
};

class MechaAniEvent final : public DescribedEvent<MechaAniEvent, MechaAniFields> {
 public:
  static constexpr BattleAniEventType kType = BattleAniEventType::MechaAni;
  std::string GetMark() const override { return clipName; }
  std::string Name() const override { return clipName; }
};

// "空", "地", "海" by zwType; any other value reads "空".
class MechaZWChange final : public DescribedEvent<MechaZWChange, MechaZWFields> {
 public:
  static constexpr BattleAniEventType kType = BattleAniEventType::MechaZW;
  std::string GetMark() const override;
  std::string Name() const override { return GetMark(); }
};

class MechaWYChange final : public DescribedEvent<MechaWYChange, MechaWYFields> {
 public:
  static constexpr BattleAniEventType kType = BattleAniEventType::MechaWY;
  std::string GetMark() const override { return std::to_string(mechaType); }
  std::string Name() const override { return GetMark(); }
};

// nodeName + "【显示】" or "【隐藏】"; the name is the node's.
class EnableEvent final : public DescribedEvent<EnableEvent, EnableFields> {
 public:
  static constexpr BattleAniEventType kType = BattleAniEventType::Enable;
  std::string GetMark() const override;
  std::string Name() const override { return nodeName; }
};

class TransformEvent final : public DescribedEvent<TransformEvent, TransformFields> {
 public:
  static constexpr BattleAniEventType kType = BattleAniEventType::Transform;
  std::string GetMark() const override;
  std::string Name() const override { return GetMark(); }
};

class ChangeBattleAreaEvent final : public DescribedEvent<ChangeBattleAreaEvent, ChangeBattleAreaFields> {
 public:
  static constexpr BattleAniEventType kType = BattleAniEventType::ChangeBattleArea;
  std::string GetMark() const override;
  std::string Name() const override { return GetMark(); }
};

class FollowNodeEvent final : public DescribedEvent<FollowNodeEvent, FollowNodeFields> {
 public:
  static constexpr BattleAniEventType kType = BattleAniEventType::FollowNode;
  std::string GetMark() const override;
  std::string Name() const override { return GetMark(); }
};

class CameraTargetAniEvent final : public DescribedEvent<CameraTargetAniEvent, CameraClipFields> {
 public:
  static constexpr BattleAniEventType kType = BattleAniEventType::CameraTargetAni;
  std::string GetMark() const override { return clipName; }
  std::string Name() const override { return clipName; }
};

// The effect's own name: what follows the last "/" of effectName.
class PlayEffectEvent final : public DescribedEvent<PlayEffectEvent, PlayEffectFields> {
 public:
  static constexpr BattleAniEventType kType = BattleAniEventType::PlayEffect;
  std::string GetMark() const override;
  std::string Name() const override { return GetMark(); }
};

// A new event has blur 1, 1, 0.5, 0.5 (distance, strength, centre); one
// read without those keys has 0, 0, 0, 0.
class CameraEffectEvent final : public DescribedEvent<CameraEffectEvent, CameraEffectFields> {
 public:
  static constexpr BattleAniEventType kType = BattleAniEventType::CameraEffect;
  std::string GetMark() const override;
  std::string Name() const override { return GetMark(); }
};

class MechaEffectEvent final : public DescribedEvent<MechaEffectEvent, MechaEffectFields> {
 public:
  static constexpr BattleAniEventType kType = BattleAniEventType::MechaEffect;
  std::string GetMark() const override;
  std::string Name() const override { return GetMark(); }
};

class DialogEvent final : public DescribedEvent<DialogEvent, DialogFields> {
 public:
  static constexpr BattleAniEventType kType = BattleAniEventType::Dialog;
  std::string GetMark() const override;
  std::string Name() const override { return GetMark(); }
};

class MomentEvent final : public DescribedEvent<MomentEvent, MomentFields> {
 public:
  static constexpr BattleAniEventType kType = BattleAniEventType::Moment;
  std::string GetMark() const override;
  std::string Name() const override { return GetMark(); }
};

class AudioEvent final : public DescribedEvent<AudioEvent, AudioFields> {
 public:
  static constexpr BattleAniEventType kType = BattleAniEventType::Audio;
  std::string GetMark() const override { return "音效"; }
  std::string Name() const override { return GetMark(); }
};

class AddComEvent final : public DescribedEvent<AddComEvent, NoFields> {
 public:
  static constexpr BattleAniEventType kType = BattleAniEventType::AddCom;
  std::string GetMark() const override { return {}; }
  std::string Name() const override { return {}; }
};

class OtherEvent final : public DescribedEvent<OtherEvent, OtherFields> {
 public:
  static constexpr BattleAniEventType kType = BattleAniEventType::Other;
  std::string GetMark() const override;
  std::string Name() const override { return GetMark(); }
};

// Has no fields and no code of its own; nothing makes one.
class HurtMomentEvent final : public DescribedEvent<HurtMomentEvent, NoFields> {
 public:
  std::string GetMark() const override { return "受击时刻"; }
  std::string Name() const override { return GetMark(); }
};

// ---- The kinds only the preview makes (type 0, marked by extraType), never
// written or read. They keep the base labels and comparison; a copy keeps
// the class, the marks and the field, so a copied preview list still plays.

class PlayGhostShadowEvent final : public BaseEvent {
 public:
  EventPtr Clone() const override { return std::make_shared<PlayGhostShadowEvent>(*this); }
};

class PlayParticleEvent final : public BaseEvent {
 public:
  bool isForward = false;
  EventPtr Clone() const override { return std::make_shared<PlayParticleEvent>(*this); }

 protected:
  void WriteOwnFields(platform::JsonData& out) const override { out["isForward"] = isForward; }
};

class PlayArmorEvent final : public BaseEvent {
 public:
  bool isOpen = false;
  EventPtr Clone() const override { return std::make_shared<PlayArmorEvent>(*this); }

 protected:
  void WriteOwnFields(platform::JsonData& out) const override { out["isOpen"] = isOpen; }
};

}  // namespace Vexor::BattleAniEditor
