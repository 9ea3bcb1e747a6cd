#include "tools/battle_anim/PlayBattleAni.h"

#include <string>
#include <variant>

#include "effects/Effects.h"
#include "effects/PostEffects.h"
#include "framework/Tools.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/Screen.h"
#include "platform/gui/Gui.h"
#include "platform/render/ProjectedShadow.h"
#include "settings/Debug.h"

namespace Vexor::BattleAniEditor {

using platform::GameObject;
using platform::Transform;
using platform::Vector3;

void PlayBattleAni::RegisterComponents() {
  using platform::ComponentRegistry;
  effects::RegisterEffectComponents();
  platform::gui::RegisterComponents();
  platform::render::RegisterProjectedShadow();
  ComponentRegistry::Register<platform::anim::Animation>("Animation")
      .Field("playAutomatically", &platform::anim::Animation::playAutomatically)
      .Field("cullingType", &platform::anim::Animation::cullingType)
      .CopyState([](const platform::anim::Animation& from, platform::anim::Animation& to) { to.CopyStateFrom(from); });
  ComponentRegistry::Register<platform::audio::AudioListener>("AudioListener");
  ComponentRegistry::Register<platform::audio::AudioSource>("AudioSource")
      .Field("volume", &platform::audio::AudioSource::volume)
      .Field("playOnAwake", &platform::audio::AudioSource::playOnAwake)
      .Field("loop", &platform::audio::AudioSource::loop)
      .Reference("clip", &platform::audio::AudioSource::clip);
  ComponentRegistry::Register<BlurAndColorEffect>("BlurAndColorEffect");
}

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

bool PlayBattleAni::HasBattleZW(std::string_view zwName, const platform::lua::LuaTable& lua_tb) const {
  if (!lua_tb.isTable()) return false;
  const auto value = lua_tb.TryGet<platform::lua::LuaValue>(zwName);
  if (!value || std::holds_alternative<std::monostate>(*value)) return false;
  const auto* ref = std::get_if<platform::lua::LuaRef>(&*value);
  if (ref == nullptr || ref->type() != LUA_TTABLE)
    throw PlayBattleAniError("battle scene config: zone \"" + std::string(zwName) + "\" is not a list");
  const int count = platform::lua::LuaTable(*ref).Length();
  Debug::LogWarning("zwName:" + std::to_string(count));
  return count != 0;
}

Vector3 PlayBattleAni::GetBattleZWPos(int32_t zw, bool isMe) const {
  if (battleSceneTb.isTable()) {
    const std::string key = GetZWName(zw, isMe);
    const auto value = battleSceneTb.TryGet<platform::lua::LuaValue>(key);
    if (value && !std::holds_alternative<std::monostate>(*value)) {
      const auto* ref = std::get_if<platform::lua::LuaRef>(&*value);
      if (ref == nullptr || ref->type() != LUA_TTABLE)
        throw PlayBattleAniError("battle scene config: zone \"" + key + "\" is not a list");
      const platform::lua::LuaTable list(*ref);
      if (list.Length() > 0) {
        const auto first = list.TryGet<std::string>(1);
        return Vector3{} - Vexor::Tools::StrToVector3(first.value_or(""));
      }
    }
  }
  switch (zw) {
    case Value(BatttleAniMechaZWType::Sky): return {0, -30, 0};
    case Value(BatttleAniMechaZWType::Sea): return {0, 30, 0};
    default: return {0, 0, 0};
  }
}

void PlayBattleAni::SetNodeZW() {
  struct Row {
    Vector3 meAtk, meHurt, otherAtk, otherHurt;
  };
  static constexpr Row kRows[] = {
      {{0, 10, 15}, {0, -10, -7.36f}, {0, 10, -7.36f}, {0, -10, 15}},  // Sky
      {{0, 10, 15}, {0, 0, -13.28f}, {0, 10, -13.28f}, {0, 0, 15}},    // Down
      {{0, 0, 15}, {0, 0, -15}, {0, 0, -15}, {0, 0, 15}},              // Same
      {{0, 0, 15}, {0, 10, -13.28f}, {0, 0, -13.28f}, {0, 10, 15}},    // Up
      {{0, -10, 15}, {0, 10, -7.36f}, {0, -10, -7.36f}, {0, 10, 15}},  // Sea
      {{0, -10, 15}, {0, 0, -13.28f}, {0, -10, -13.28f}, {0, 0, 15}},  // SeaLand
      {{0, 0, 15}, {0, -10, -13.28f}, {0, 0, -13.28f}, {0, -10, 15}},  // LandSea
      {{0, -10, 15}, {0, -10, -15}, {0, -10, -15}, {0, -10, 15}},      // SeaSea
  };
  Vector3 atk{}, hurt{};
  if (atkType >= 1 && atkType <= 8) {
    const Row& row = kRows[atkType - 1];
    const bool isMeAtk = data != nullptr && data->isMeAtk;
    atk = isMeAtk ? row.meAtk : row.otherAtk;
    hurt = isMeAtk ? row.meHurt : row.otherHurt;
  }
  if (auto* node = atkNode.get()) node->transform()->set_localPosition(atk);
  if (auto* node = hurtNode.get()) node->transform()->set_localPosition(hurt);
}

Vector3 PlayBattleAni::GetMulTargetPos(int32_t index, int32_t targetCount, bool isMutTarget, int32_t zwSolution) {
  if (index < 0 || index >= targetCount || targetCount < 1 || targetCount > 6) return {};
  // Shared rows of the formations.
  static constexpr Vector3 kSol3[] = {{3, 0, 3.2f}, {2.8f, 0, -1.3f}, {-8.5f, 0, -0.5f}, {-5.3f, 0, -6.3f}};
  static constexpr Vector3 kSol4[] = {{0.4f, 0, -4.4f}, {-8.5f, 0, -4.7f}, {-4.5f, 0, -15.3f}};
  static constexpr Vector3 kSol5[] = {{-0.5f, 0, 1.2f}, {0.4f, 0, -4.4f}, {-8.5f, 0, -4.7f}};
  static constexpr Vector3 kWide[] = {{6.4f, 0, -6.2f},  {-11.4f, 0, -18.4f}, {3.5f, 0, -11.8f},
                                      {-1.7f, 0, -7.5f}, {-4.5f, 0, -20.5f},  {-11, 0, -7.9f}};
  switch (targetCount) {
    case 1:
      if (!isMutTarget) return {};
      if (zwSolution == 3) return kSol3[0];
      if (zwSolution == 4) return kSol4[0];
      if (zwSolution == 5) return kSol5[0];
      return {4, 0, -7.5f};
    case 2:
      if (zwSolution == 3) return kSol3[index];
      if (zwSolution == 4) return kSol4[index];
      if (zwSolution == 5) return kSol5[index];
      return index == 0 ? Vector3{6.4f, 0, -5.6f} : Vector3{-1.7f, 0, -12};
    case 3: {
      if (zwSolution == 2) {
        static constexpr Vector3 kSol2[] = {{0, 0.25f, 0}, {2, 0, -11.8f}, {-7, 0, -7.5f}};
        return kSol2[index];
      }
      if (zwSolution == 3) return kSol3[index];
      if (zwSolution == 4) return kSol4[index];
      if (zwSolution == 5) return kSol5[index];
      static constexpr Vector3 kOther[] = {{6.4f, 0, -6.2f}, {3.5f, 0, -11.8f}, {-4.5f, 0, -7.5f}};
      return kOther[index];
    }
    case 4: {
      if (zwSolution == 3) return kSol3[index];
      static constexpr Vector3 kOther[] = {{6.4f, 0, -6.2f}, {-11.4f, 0, -18.4f}, {3.5f, 0, -11.8f}, {-4.5f, 0, -7.5f}};
      return kOther[index];
    }
    case 5: {
      static constexpr Vector3 kFive[] = {
          {6.4f, 0, -6.2f}, {-11.4f, 0, -18.4f}, {3.5f, 0, -11.8f}, {-1.7f, 0, -7.5f}, {-11, 0, -7.9f}};
      return kFive[index];
    }
    default: return kWide[index];
  }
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
