#pragma once
// The curve records a mecha move follows per axis: key frames as the files
// hold them, turned into engine curves for the movement.

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "platform/anim/AnimationCurve.h"
#include "platform/json/Json.h"
#include "tools/battle_anim/FieldList.h"

namespace Vexor::BattleAniEditor {

struct BAEvent_KeyFrame {
  float inTangent = 0;
  float outTangent = 0;
  float time = 0;
  float value = 0;
  // Kept through reading, writing, copying and comparing; nothing applies
  // it (engine curves are built from the other four).
  int32_t tangentMode = 0;

  BAEvent_KeyFrame Clone() const { return *this; }
  // All five fields equal.
  bool IsSame(const BAEvent_KeyFrame& keyframe) const;

  // The key's time, value and tangents; tangentMode 0.
  static BAEvent_KeyFrame New(const platform::Keyframe& key);
  // None for a missing node (or JSON null); missing keys read 0.
  static std::optional<BAEvent_KeyFrame> Deserialize(const platform::JsonData* node);
  platform::JsonData ToJsonData() const;

  static std::span<const Field<BAEvent_KeyFrame>> List();
};

class BAEvent_AniCure {
 public:
  std::vector<BAEvent_KeyFrame> keyframes;

  // A separate curve with a copy of every key frame, in order.
  std::shared_ptr<BAEvent_AniCure> Clone() const;

  // One key frame per key of the engine curve, in its order.
  static std::shared_ptr<BAEvent_AniCure> New(const platform::AnimationCurve& curve);
  // The engine curve of the key frames, added in list order. Without a
  // curve, or with fewer than 2 key frames, the straight line from (0, 0)
  // to (1, 1): keys (0, 0, in -1, out 1) and (1, 1, in 1, out -1).
  static platform::AnimationCurve GetCure(const BAEvent_AniCure* data);
  // None for a missing node, or when "keyframes" is neither a list nor
  // missing; entries that read as none are left out. Never logs.
  static std::shared_ptr<BAEvent_AniCure> Deserialize(const platform::JsonData* node);
  // Both none: true; one none: false; otherwise the same number of key
  // frames and each of cureA's has an equal one somewhere in cureB (one of
  // cureB's may answer for several), so the test is not symmetric.
  static bool IsSame(const BAEvent_AniCure* cureA, const BAEvent_AniCure* cureB);
  // {"keyframes":[...]}, or JSON null for none.
  static platform::JsonData ToJsonData(const BAEvent_AniCure* cure);
};

}  // namespace Vexor::BattleAniEditor
