#include "tools/battle_anim/BattleAniEvents.h"

#include "platform/core/Text.h"

namespace Vexor::BattleAniEditor {

using platform::JsonData;

// ---- Field lists: key, member, constructor default, reader default.

namespace {

using CC = CameraClipFields;
constexpr Field<CC> kCameraClip[] = {
    Bool("isSuppyCamera", &CC::isSuppyCamera),
    Text("clipName", &CC::clipName),
};

using MA = MechaAniFields;
constexpr Field<MA> kMechaAni[] = {
    Text("clipName", &MA::clipName),        Int("mechaType", &MA::mechaType, 1, 1),
    Bool("isMulTarget", &MA::isMulTarget),  Bool("isPlayByTime", &MA::isPlayByTime),
    Float("playTime", &MA::playTime, 0, 0), Bool("isMove", &MA::isMove),
    Float("moveTime", &MA::moveTime, 0, 0), Bool("isOpposeMove", &MA::isOpposeMove),
    Bool("isMoveLocal", &MA::isMoveLocal),  Float("posFromX", &MA::posFromX, 0, 0),
    Float("posFromY", &MA::posFromY, 0, 0), Float("posFromZ", &MA::posFromZ, 0, 0),
    Float("posToX", &MA::posToX, 0, 0),     Float("posToY", &MA::posToY, 0, 0),
    Float("posToZ", &MA::posToZ, 0, 0),     Curve("curePosX", &MA::curePosX),
    Curve("curePosY", &MA::curePosY),       Curve("curePosZ", &MA::curePosZ),
};

constexpr Field<MechaZWFields> kMechaZW[] = {
    Int("zwType", &MechaZWFields::zwType, 1, 1),
    Int("mechaType", &MechaZWFields::mechaType, 1, 1),
};

constexpr Field<MechaWYFields> kMechaWY[] = {
    Int("mechaType", &MechaWYFields::mechaType, 1, 1),
};

using EN = EnableFields;
constexpr Field<EN> kEnable[] = {
    Bool("enable", &EN::enable),     Bool("ignoreNode", &EN::ignoreNode),   Int("nodeType", &EN::nodeType, 1, 1),
    Text("nodeName", &EN::nodeName), Bool("isMulTarget", &EN::isMulTarget),
};

using TF = TransformFields;
constexpr Field<TF> kTransform[] = {
    Int("nodeType", &TF::nodeType, 1, 1),
    Text("nodeName", &TF::nodeName),
    Bool("isLocal", &TF::isLocal),
    Bool("isChangePos", &TF::isChangePos),
    Bool("isChangeRotate", &TF::isChangeRotate),
    Bool("isChangeScale", &TF::isChangeScale),
    Float("posX", &TF::posX, 0, 0),
    Float("posY", &TF::posY, 0, 0),
    Float("posZ", &TF::posZ, 0, 0),
    Float("rotateX", &TF::rotateX, 0, 0),
    Float("rotateY", &TF::rotateY, 0, 0),
    Float("rotateZ", &TF::rotateZ, 0, 0),
    Float("scaleX", &TF::scaleX, 1, 1),
    Float("scaleY", &TF::scaleY, 1, 1),
    Float("scaleZ", &TF::scaleZ, 1, 1),
};

constexpr Field<ChangeBattleAreaFields> kChangeBattleArea[] = {
    Int("areaType", &ChangeBattleAreaFields::areaType, 1, 1),
};

using FN = FollowNodeFields;
constexpr Field<FN> kFollowNode[] = {
    Int("eType", &FN::eType, 1, 1),       Text("nodeName", &FN::nodeName),      Float("posX", &FN::posX, 0, 0),
    Float("posY", &FN::posY, 0, 0),       Float("posZ", &FN::posZ, 0, 0),       Float("rotateX", &FN::rotateX, 0, 0),
    Float("rotateY", &FN::rotateY, 0, 0), Float("rotateZ", &FN::rotateZ, 0, 0),
};

using PE = PlayEffectFields;
constexpr Field<PE> kPlayEffect[] = {
    Text("effectName", &PE::effectName), Int("nodeType", &PE::nodeType, 1, 1), Text("nodeName", &PE::nodeName),
    Text("offset", &PE::offset),         Text("rotate", &PE::rotate),          Bool("isMulTarget", &PE::isMulTarget),
};

using CE = CameraEffectFields;
constexpr Field<CE> kCameraEffect[] = {
    Int("eType", &CE::eType, 1, 1),
    Float("duration", &CE::duration, 1, 1),
    Float("shake_fd", &CE::shake_fd, 0, 0),
    Float("shake_rate", &CE::shake_rate, 0, 0),
    Float("shake_low", &CE::shake_low, 0, 0),
    Float("color_cIn", &CE::color_cIn, 0, 0),
    Float("color_cOut", &CE::color_cOut, 0, 0),
    Int("color_type", &CE::color_type, 1, 1),
    Float("color_r", &CE::color_r, 1, 1),
    Float("color_g", &CE::color_g, 1, 1),
    Float("color_b", &CE::color_b, 1, 1),
    Float("color_a", &CE::color_a, 1, 1),
    Int("blur_type", &CE::blur_type, 1, 1),
    // A new event and a read one differ here, and files rely on both.
    Float("blur_dis", &CE::blur_dis, 1, 0),
    Float("blur_strength", &CE::blur_strength, 1, 0),
    Float("blur_centreX", &CE::blur_centreX, 0.5f, 0),
    Float("blur_centreY", &CE::blur_centreY, 0.5f, 0),
    Float("blur_cIn", &CE::blur_cIn, 0, 0),
    Float("blur_cOut", &CE::blur_cOut, 0, 0),
    Bool("isChange_bgBlurXS", &CE::isChange_bgBlurXS),
    Bool("isChange_mechaBlurXS", &CE::isChange_mechaBlurXS),
    Float("bg_blurXS", &CE::bg_blurXS, 1, 1),
    Float("mecha_blurXS", &CE::mecha_blurXS, 1, 1),
};

using ME = MechaEffectFields;
constexpr Field<ME> kMechaEffect[] = {
    Int("eType", &ME::eType, 1, 1),
    Float("duration", &ME::duration, 1, 1),
    Int("mechaType", &ME::mechaType, 1, 1),
    Float("color_cIn", &ME::color_cIn, 0, 0),
    Float("color_cOut", &ME::color_cOut, 0, 0),
    Float("color_r", &ME::color_r, 1, 1),
    Float("color_g", &ME::color_g, 1, 1),
    Float("color_b", &ME::color_b, 1, 1),
    Float("color_a", &ME::color_a, 1, 1),
    Int("mechaGhost_Type", &ME::mechaGhost_Type, 1, 1),
    Float("ghost_duration", &ME::ghost_duration, 0.2f, 0.2f),
    Float("ghost_interval", &ME::ghost_interval, 0.1f, 0.1f),
    Bool("ignoreOffset", &ME::ignoreOffset, true, true),
    Float("pureColor_intension", &ME::pureColor_intension, 1, 1),
    Float("ghost_color_r", &ME::ghost_color_r, 1, 1),
    Float("ghost_color_g", &ME::ghost_color_g, 1, 1),
    Float("ghost_color_b", &ME::ghost_color_b, 1, 1),
    Float("ghost_color_a", &ME::ghost_color_a, 1, 1),
};

constexpr Field<DialogFields> kDialog[] = {
    Int("sjType", &DialogFields::sjType, 1, 1),
    Int("arg", &DialogFields::arg, 1, 1),
    Text("pilotLH", &DialogFields::pilotLH),
    Text("voicePath", &DialogFields::voicePath),
};

using MO = MomentFields;
constexpr Field<MO> kMoment[] = {
    Int("mType", &MO::mType, 2, 2),
    Float("shake_duration", &MO::shake_duration, 1, 1),
    Float("shake_fd", &MO::shake_fd, 3, 3),
    Float("shake_rate", &MO::shake_rate, 35, 35),
    Float("shake_low", &MO::shake_low, 2, 2),
    Float("color_duration", &MO::color_duration, 0.07f, 0.07f),
    Float("color_cIn", &MO::color_cIn, 0, 0),
    Float("color_cOut", &MO::color_cOut, 0.4f, 0.4f),
    Int("color_type", &MO::color_type, 3, 3),
    Float("color_r", &MO::color_r, 1, 1),
    Float("color_g", &MO::color_g, 1, 1),
    Float("color_b", &MO::color_b, 1, 1),
    Float("color_a", &MO::color_a, 0.8666667f, 0.8666667f),
    Text("arg", &MO::arg),
};

constexpr Field<AudioFields> kAudio[] = {
    Int("audioType", &AudioFields::audioType, 1, 1),
    Text("audioName", &AudioFields::audioName),
};

constexpr Field<OtherFields> kOther[] = {
    Int("oType", &OtherFields::oType, 1, 1),
    Text("arg", &OtherFields::arg),
};

}  // namespace

std::span<const Field<CameraClipFields>> CameraClipFields::List() { return kCameraClip; }
std::span<const Field<MechaAniFields>> MechaAniFields::List() { return kMechaAni; }
std::span<const Field<MechaZWFields>> MechaZWFields::List() { return kMechaZW; }
std::span<const Field<MechaWYFields>> MechaWYFields::List() { return kMechaWY; }
std::span<const Field<EnableFields>> EnableFields::List() { return kEnable; }
std::span<const Field<TransformFields>> TransformFields::List() { return kTransform; }
std::span<const Field<ChangeBattleAreaFields>> ChangeBattleAreaFields::List() { return kChangeBattleArea; }
std::span<const Field<FollowNodeFields>> FollowNodeFields::List() { return kFollowNode; }
std::span<const Field<PlayEffectFields>> PlayEffectFields::List() { return kPlayEffect; }
std::span<const Field<CameraEffectFields>> CameraEffectFields::List() { return kCameraEffect; }
std::span<const Field<MechaEffectFields>> MechaEffectFields::List() { return kMechaEffect; }
std::span<const Field<DialogFields>> DialogFields::List() { return kDialog; }
std::span<const Field<MomentFields>> MomentFields::List() { return kMoment; }
std::span<const Field<AudioFields>> AudioFields::List() { return kAudio; }
std::span<const Field<OtherFields>> OtherFields::List() { return kOther; }

// ---- Labels.

std::string MechaZWChange::GetMark() const {
  switch (zwType) {
    case 2: return "地";
    case 3: return "海";
    default: return "空";
  }
}

std::string EnableEvent::GetMark() const { return nodeName + (enable ? "【显示】" : "【隐藏】"); }

std::string TransformEvent::GetMark() const {
  switch (nodeType) {
    case 1: return "攻击方";
    case 2: return "受击方";
    case 3: return "援助方";
    case 4: return "UI相机";
    case 5: return "主相机";
    case 6: return "Root";
    default: return {};
  }
}

std::string ChangeBattleAreaEvent::GetMark() const {
  switch (areaType) {
    case 1: return "攻击区域";
    case 2: return "受击区域";
    default: return {};
  }
}

std::string FollowNodeEvent::GetMark() const {
  switch (eType) {
    case 1: return "抓住";
    case 2: return "放开";
    default: return "抓举跟随";
  }
}

std::string PlayEffectEvent::GetMark() const {
  const size_t slash = effectName.rfind('/');
  return slash == std::string::npos ? effectName : effectName.substr(slash + 1);
}

std::string CameraEffectEvent::GetMark() const {
  switch (eType) {
    case 2: return "变色";
    case 3: return "模糊";
    default: return "震动";
  }
}

std::string MechaEffectEvent::GetMark() const { return eType == 2 ? "残影" : "变色"; }

std::string DialogEvent::GetMark() const {
  switch (sjType) {
    case 1: return "展示";
    case 2: return "攻击";
    case 3: return "结算";
    case 4: return "援助";
    default: return {};
  }
}

std::string MomentEvent::GetMark() const {
  switch (mType) {
    case 1: return "受击时刻";
    case 2: return "击爆时刻";
    default: return "无";
  }
}

std::string OtherEvent::GetMark() const {
  switch (oType) {
    case 1: return "立绘";
    case 2: return "结算";
    case 3: return "援攻";
    case 4: return "援防";
    default: return {};
  }
}

// ---- The base and the factory.

std::string BaseEvent::GetMark() const { return platform::ToText(startTime); }

std::string BaseEvent::Name() const { return {}; }

EventPtr BaseEvent::Clone() const { return NewEvent(type, startTime); }

bool BaseEvent::IsSameBase(const BaseEvent* data) const {
  return data != nullptr && data->type == type && data->extraType == extraType && data->startTime == startTime;
}

bool BaseEvent::IsSame(const BaseEvent* data) const { return IsSameBase(data); }

void BaseEvent::ParseByJsonData(const JsonData* /*jData*/) {}

void BaseEvent::WriteOwnFields(JsonData& /*out*/) const {}

JsonData BaseEvent::ToJsonData() const {
  JsonData out = JsonData::object();
  out["type"] = type;
  out["extraType"] = extraType;
  out["startTime"] = startTime;
  WriteOwnFields(out);
  return out;
}

namespace {

EventPtr MakeKind(int32_t code) {
  switch (static_cast<BattleAniEventType>(code)) {
    case BattleAniEventType::MechaAni: return std::make_shared<MechaAniEvent>();
    case BattleAniEventType::MechaZW: return std::make_shared<MechaZWChange>();
    case BattleAniEventType::MechaWY: return std::make_shared<MechaWYChange>();
    case BattleAniEventType::Enable: return std::make_shared<EnableEvent>();
    case BattleAniEventType::Transform: return std::make_shared<TransformEvent>();
    case BattleAniEventType::ChangeBattleArea: return std::make_shared<ChangeBattleAreaEvent>();
    case BattleAniEventType::FollowNode: return std::make_shared<FollowNodeEvent>();
    case BattleAniEventType::CameraTargetAni: return std::make_shared<CameraTargetAniEvent>();
    case BattleAniEventType::PlayEffect: return std::make_shared<PlayEffectEvent>();
    case BattleAniEventType::CameraEffect: return std::make_shared<CameraEffectEvent>();
    case BattleAniEventType::MechaEffect: return std::make_shared<MechaEffectEvent>();
    case BattleAniEventType::Dialog: return std::make_shared<DialogEvent>();
    case BattleAniEventType::Moment: return std::make_shared<MomentEvent>();
    case BattleAniEventType::Audio: return std::make_shared<AudioEvent>();
    case BattleAniEventType::AddCom: return std::make_shared<AddComEvent>();
    case BattleAniEventType::Other: return std::make_shared<OtherEvent>();
    case BattleAniEventType::CameraAni: break;
  }
  // Code 1, and every code without a class of its own.
  return std::make_shared<CameraAniEvent>();
}

}  // namespace

EventPtr BaseEvent::NewEvent(int32_t _type, float _startTime, const JsonData* jData) {
  EventPtr e = MakeKind(_type);
  e->type = _type;
  e->startTime = _startTime;
  if (jData != nullptr) e->ParseByJsonData(jData);
  return e;
}

EventPtr BaseEvent::Deserialize(const JsonData* jData) {
  const int32_t code = Tools::FixJsonDataToInt(jData, "type", 0);
  const float start = Tools::FixJsonDataToFloat(jData, "startTime", 0);
  return NewEvent(code, start, jData);
}

}  // namespace Vexor::BattleAniEditor
