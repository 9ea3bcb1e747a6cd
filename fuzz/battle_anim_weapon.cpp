// Arbitrary bytes as a battle-animation weapon file: the whole-weapon reader
// and, on the same document, the three export readers and their merge.
// Checks beyond "does not crash": a weapon that reads writes a text that
// reads back to the same weapon (both ways) and to the same text again, a
// copy is the same weapon, and the export split of a readable weapon merges
// back to it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/json/Json.h"
#include "tools/battle_anim/BattleAniData.h"
#include "tools/battle_anim/ExportData.h"

using platform::JsonData;
using namespace Vexor::BattleAniEditor;

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

std::string Text(const JsonData& doc) { return platform::ToJson(doc, platform::JsonFloatForm::ShortestSingle); }

void Labels(const BattleAniWeaponData& w) {
  for (const auto& a : w.aniDatas) {
    for (const auto& e : a->events) {
      (void)e->GetMark();
      (void)e->Name();
    }
  }
}

void Weapon(std::string_view text) {
  auto weapon = BattleAniWeaponData::Deserialize(text);
  if (!weapon) return;
  Labels(*weapon);
  const std::string written = Text(weapon->ToJsonData());
  auto back = BattleAniWeaponData::Deserialize(written);
  Check(back != nullptr);
  Check(back->IsSame(weapon.get()) && weapon->IsSame(back.get()));
  Check(Text(back->ToJsonData()) == written);
  Check(weapon->Clone()->IsSame(weapon.get()));

  // Split and merged again: the same weapon, unless its cut-scene ids
  // repeat, which the export refuses.
  auto ani = ExportAniData::BuildData(weapon.get());
  auto effect = ExportEffectData::BuildData(weapon.get());
  auto audio = ExportAudioSetData::BuildData(weapon.get());
  Check(ani.has_value() == effect.has_value() && ani.has_value() == audio.has_value());
  if (!ani) return;
  auto merged = BattleAniWeaponData::BuildData(&*ani, &*effect, &*audio);
  Check(merged != nullptr && merged->IsSame(weapon.get()));
  (void)BattleAniWeaponData_Compare::Build(merged);
}

void Exports(std::string_view text) {
  auto doc = platform::ParseJson(text);
  if (!doc) return;
  auto ani = ExportAniData::Deserialize(&*doc);
  auto effect = ExportEffectData::Deserialize(&*doc);
  auto audio = ExportAudioSetData::Deserialize(&*doc);
  if (!ani) return;
  auto merged = BattleAniWeaponData::BuildData(&*ani, effect ? &*effect : nullptr, audio ? &*audio : nullptr);
  Check(merged != nullptr && merged->aniDatas.size() == ani->datas.size());
  Labels(*merged);
  for (const auto& a : merged->aniDatas) {
    for (const auto& e : a->events) Check(e != nullptr);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    platform::LogSink::SetConsoleOutput(false);
    return true;
  }();
  (void)quiet;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Weapon(text);
  Exports(text);
  return 0;
}
