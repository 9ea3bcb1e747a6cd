#include "tools/battle_anim/PlayBattleAni.h"

#include <string>

#include "framework/Tools.h"
#include "platform/core/Screen.h"
#include "settings/Debug.h"

namespace Vexor::BattleAniEditor {

using platform::GameObject;
using platform::Transform;
using platform::Vector3;

bool PlayBattleAni::IsPlay(int32_t _weaponId, int32_t _dataId) const {
  return startPlay && _weaponId == weaponId && data != nullptr && _dataId == data->id;
}

std::string PlayBattleAni::GetZWName(int32_t zw, bool isMe) {
  switch (zw) {
    case Value(BatttleAniMechaZWType::Sky): return isMe ? "sky" : "enemysky";
    case Value(BatttleAniMechaZWType::Ground): return isMe ? "land" : "enemyland";
    case Value(BatttleAniMechaZWType::Sea): return isMe ? "sea" : "enemysea";
    default: return "";
  }
}

void PlayBattleAni::SetParent(Transform* tr, Transform* parent, Vector3 offset, Vector3 rotate) {
  if (tr == nullptr) return;
  tr->SetParent(parent);
  tr->set_localPosition(offset);
  tr->set_localEulerAngles(rotate);
  tr->set_localScale(Vector3::one());
}

void PlayBattleAni::SetParent(GameObject* obj, GameObject* parent) {
  if (obj == nullptr) return;
  SetParent(obj->transform(), parent ? parent->transform() : nullptr, Vector3{}, Vector3{});
}

void PlayBattleAni::SetSameTransformInfo(Transform* tr, Transform* cTr) {
  if (tr == nullptr || cTr == nullptr) return;
  tr->SetParent(cTr->parent());
  tr->set_localPosition(cTr->localPosition());
  tr->set_localRotation(cTr->localRotation());
  tr->set_localScale(cTr->localScale());
}

void PlayBattleAni::SetLayer(GameObject* obj) {
  if (obj == nullptr) return;
  const int layer = platform::LayerMask::NameToLayer("OnGrid");
  for (auto* tr : obj->GetComponentsInChildren<Transform>(true)) tr->gameObject()->set_layer(layer);
}

Vector3 PlayBattleAni::GetRealMechaPos(Vector3 pos) const {
  if (hurtMechaOffset == Vector3{}) return pos;
  return pos + hurtMechaOffset;
}

Transform* PlayBattleAni::GetNode(Transform* tr, std::string_view nodeName) {
  if (tr == nullptr || nodeName.empty()) return tr;
  if (tr->gameObject()->name() == nodeName) return tr;
  for (int i = 0; i < tr->childCount(); ++i) {
    if (auto* found = GetNode(tr->GetChild(i), nodeName)) return found;
  }
  return nullptr;
}

}  // namespace Vexor::BattleAniEditor
