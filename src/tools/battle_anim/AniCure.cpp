#include "tools/battle_anim/AniCure.h"

#include <algorithm>

namespace Vexor::BattleAniEditor {

using platform::JsonData;

namespace {

constexpr Field<BAEvent_KeyFrame> kKeyFrameFields[] = {
    Float("inTangent", &BAEvent_KeyFrame::inTangent, 0, 0),
    Float("outTangent", &BAEvent_KeyFrame::outTangent, 0, 0),
    Float("time", &BAEvent_KeyFrame::time, 0, 0),
    Float("value", &BAEvent_KeyFrame::value, 0, 0),
    Int("tangentMode", &BAEvent_KeyFrame::tangentMode, 0, 0),
};

}  // namespace

std::span<const Field<BAEvent_KeyFrame>> BAEvent_KeyFrame::List() { return kKeyFrameFields; }

bool BAEvent_KeyFrame::IsSame(const BAEvent_KeyFrame& keyframe) const { return fields::Equal(*this, keyframe, List()); }

BAEvent_KeyFrame BAEvent_KeyFrame::New(const platform::Keyframe& key) {
  BAEvent_KeyFrame k;
  k.time = key.time;
  k.value = key.value;
  k.inTangent = key.inTangent;
  k.outTangent = key.outTangent;
  return k;
}

std::optional<BAEvent_KeyFrame> BAEvent_KeyFrame::Deserialize(const JsonData* node) {
  if (platform::IsAbsent(node)) return std::nullopt;
  BAEvent_KeyFrame k;
  fields::Read(k, node, List());
  return k;
}

JsonData BAEvent_KeyFrame::ToJsonData() const {
  JsonData out = JsonData::object();
  fields::Write(*this, out, List());
  return out;
}

std::shared_ptr<BAEvent_AniCure> BAEvent_AniCure::Clone() const { return std::make_shared<BAEvent_AniCure>(*this); }

std::shared_ptr<BAEvent_AniCure> BAEvent_AniCure::New(const platform::AnimationCurve& curve) {
  auto c = std::make_shared<BAEvent_AniCure>();
  c->keyframes.reserve(curve.keys().size());
  for (const platform::Keyframe& key : curve.keys()) c->keyframes.push_back(BAEvent_KeyFrame::New(key));
  return c;
}

platform::AnimationCurve BAEvent_AniCure::GetCure(const BAEvent_AniCure* data) {
  platform::AnimationCurve curve;
  if (data == nullptr || data->keyframes.size() < 2) {
    curve.AddKey(platform::Keyframe(0, 0, -1, 1));
    curve.AddKey(platform::Keyframe(1, 1, 1, -1));
    return curve;
  }
  // A key frame at a time already taken follows the engine curve's rule.
  for (const BAEvent_KeyFrame& k : data->keyframes) {
    (void)curve.AddKey(platform::Keyframe(k.time, k.value, k.inTangent, k.outTangent));
  }
  return curve;
}

std::shared_ptr<BAEvent_AniCure> BAEvent_AniCure::Deserialize(const JsonData* node) {
  if (platform::IsAbsent(node)) return nullptr;
  auto curve = std::make_shared<BAEvent_AniCure>();
  const JsonData* list = Tools::FixJsonData(node, "keyframes");
  if (platform::IsAbsent(list)) return curve;
  if (!list->is_array()) return nullptr;
  curve->keyframes.reserve(list->size());
  for (const JsonData& entry : *list) {
    if (auto k = BAEvent_KeyFrame::Deserialize(&entry)) curve->keyframes.push_back(*k);
  }
  return curve;
}

bool BAEvent_AniCure::IsSame(const BAEvent_AniCure* cureA, const BAEvent_AniCure* cureB) {
  if (cureA == nullptr || cureB == nullptr) return cureA == cureB;
  if (cureA->keyframes.size() != cureB->keyframes.size()) return false;
  return std::all_of(cureA->keyframes.begin(), cureA->keyframes.end(), [&](const BAEvent_KeyFrame& a) {
    return std::any_of(cureB->keyframes.begin(), cureB->keyframes.end(),
                       [&](const BAEvent_KeyFrame& b) { return a.IsSame(b); });
  });
}

JsonData BAEvent_AniCure::ToJsonData(const BAEvent_AniCure* cure) {
  if (cure == nullptr) return JsonData();
  JsonData frames = JsonData::array();
  frames.get_ref<JsonData::array_t&>().reserve(cure->keyframes.size());
  for (const BAEvent_KeyFrame& k : cure->keyframes) frames.push_back(k.ToJsonData());
  JsonData out = JsonData::object();
  out["keyframes"] = std::move(frames);
  return out;
}

namespace curve_fields {
CurvePtr Read(const JsonData* node) { return BAEvent_AniCure::Deserialize(node); }
CurvePtr Copy(const CurvePtr& curve) { return curve ? curve->Clone() : nullptr; }
bool Same(const CurvePtr& a, const CurvePtr& b) { return BAEvent_AniCure::IsSame(a.get(), b.get()); }
JsonData Write(const CurvePtr& curve) { return BAEvent_AniCure::ToJsonData(curve.get()); }
}  // namespace curve_fields

}  // namespace Vexor::BattleAniEditor
