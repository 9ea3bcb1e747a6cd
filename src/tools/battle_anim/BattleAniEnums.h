#pragma once
// The enumerations of the battle-animation format. Their values are the
// numbers the files hold; event fields keep them as int32_t, so a file may
// hold a value no enumerator names (the labels and the player treat those
// by their own rules). `Value(e)` gives an enumerator's number.

#include <cstdint>
#include <type_traits>

namespace Vexor::BattleAniEditor {

template <class E>
  requires std::is_enum_v<E>
constexpr int32_t Value(E e) { return static_cast<int32_t>(e); }

// The type code of an event; it selects the event's class.
enum class BattleAniEventType : int32_t {
  CameraAni = 1,
  MechaAni = 2,
  MechaZW = 3,
  MechaWY = 4,
  Enable = 5,
  Transform = 6,
  ChangeBattleArea = 7,
  FollowNode = 8,
  CameraTargetAni = 9,
  PlayEffect = 101,
  CameraEffect = 102,
  MechaEffect = 103,
  Dialog = 201,
  Moment = 202,
  Audio = 777,
  AddCom = 888,
  Other = 999,
};

// Which of the three export files holds an event kind.
enum class EditorType : int32_t { Ani = 1, Effect = 2, AudioSet = 3 };

// 1 for every authored event; the preview marks the events it makes itself.
enum class BattleAniEventExtraType : int32_t { Normal = 1, GhostShadow = 2, Particles = 3, Armor = 4 };

enum class BatttleAniCameraEffectType : int32_t { Shake = 1, Color = 2, Blur = 3 };
enum class BatttleAniMechaEffectType : int32_t { Color = 1, Ghost = 2 };
enum class BatttleAniMechaGoType : int32_t { AttackMecha = 1, HurtMecha = 2 };
enum class BatttleAniMechaGhostType : int32_t { Entity = 1, PureColor = 2 };
enum class BatttleAniCameraColorEffectType : int32_t { All = 1, ExceptMecha = 2, UIDown = 3 };
enum class BatttleAniCameraBlurEffectType : int32_t { Normal = 1, Gaussian = 2, Average = 3 };
enum class BatttleAniNodeType : int32_t { Atk = 1, Hurt = 2, Assist = 3, UICamera = 4, MainCamera = 5, Root = 6 };
enum class BatttleAreaType : int32_t { Atk = 1, Hurt = 2 };
enum class BatttleAniMechaType : int32_t { Atk = 1, Hurt = 2, Assist = 3 };
enum class BatttleAniMechaZWType : int32_t { Sky = 1, Ground = 2, Sea = 3 };
enum class BatttleAniAtkType : int32_t {
  Sky = 1,
  Down = 2,
  Same = 3,
  Up = 4,
  Sea = 5,
  SeaLand = 6,
  LandSea = 7,
  SeaSea = 8,
};
enum class BatttleAniResultType : int32_t {
  Normal = 1,
  Miss = 2,
  Crit = 3,
  Parry = 4,
  Block = 5,
  FieldEffect = 6,
  FieldUnEffect = 7,
  ArmorUnEffect = 8,
  ArmorEffect = 9,
};
enum class BatttleAniDialogSJType : int32_t { Show = 1, Atk = 2, Result = 3, Supply = 4 };
enum class BatttleAniOtherType : int32_t { PilotLH = 1, Result = 2, SupplyAttack = 3, SupplyDefend = 4 };
enum class AniDataType : int32_t { Normal = 0, SupplyAtk = 1, SupplyDefend = 2 };
enum class SuppyType : int32_t { None = 0, Attack = 1, Defend = 2 };
enum class BatttleAniFollowNodeTYpe : int32_t { Follow = 1, PutDown = 2 };
enum class BattleAniMomentType : int32_t { Hurt = 1, Die = 2 };
enum class BattleAniAudioType : int32_t { Sound = 1 };
enum class BattleAniBgmType : int32_t {
  Normal = 0,
  Enemy = 1,
  LinDun = 2,
  XinDongHuang = 3,
  NEU = 4,
  HaXiMu = 5,
  LuoMan = 6,
  TianZui = 7,
  JuShen = 8,
};

}  // namespace Vexor::BattleAniEditor
