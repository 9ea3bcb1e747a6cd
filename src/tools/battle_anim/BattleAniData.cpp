#include "tools/battle_anim/BattleAniData.h"

#include <algorithm>

#include "settings/Debug.h"
#include "tools/battle_anim/DataFiles.h"
#include "tools/battle_anim/ExportData.h"

namespace Vexor::BattleAniEditor {

using platform::JsonData;

namespace {

using WH = WeaponHeader;
constexpr Field<WH> kWeaponHeader[] = {
    Text("name", &WH::name),
    Int("id", &WH::id, 0, 0),
    Text("atkMechaPath", &WH::atkMechaPath),
    Text("hurtMechaPath", &WH::hurtMechaPath),
    Text("showCameraPath", &WH::showCameraPath),
    Text("weaponCameraPath", &WH::weaponCameraPath),
    Int("targetNum", &WH::targetNum, 1, 1),
    Bool("isMultTarget", &WH::isMultTarget),
    Int("zwSolution", &WH::zwSolution, 1, 1),
};

using AH = AniHeader;
constexpr Field<AH> kAniHeader[] = {
    Text("name", &AH::name),
    Int("id", &AH::id, 0, 0),
    Int("atk_type", &AH::atk_type, 1, 1),
    Int("atk_result", &AH::atk_result, 1, 1),
    Bool("isMeAtk", &AH::isMeAtk, true, true),
    Float("totallTime", &AH::totallTime, 0, 0),
};

}  // namespace

WeaponHeader::WeaponHeader() { fields::SetConstructed(*this, List()); }
std::span<const Field<WeaponHeader>> WeaponHeader::List() { return kWeaponHeader; }

AniHeader::AniHeader() { fields::SetConstructed(*this, List()); }
std::span<const Field<AniHeader>> AniHeader::List() { return kAniHeader; }

EditorType BattleAniTools::GetAniEventEditorType(int32_t _eventType) {
  if (_eventType > 200) return EditorType::AudioSet;
  if (_eventType > 100 || _eventType == Value(BattleAniEventType::Enable)) return EditorType::Effect;
  return EditorType::Ani;
}

// ---- Cut-scenes.

std::shared_ptr<BattleAniData> BattleAniData::Clone() const {
  auto copy = std::make_shared<BattleAniData>();
  static_cast<AniHeader&>(*copy) = *this;
  copy->events.reserve(events.size());
  for (const EventPtr& e : events) copy->events.push_back(e ? e->Clone() : nullptr);
  return copy;
}

bool BattleAniData::IsSame(const BattleAniData* data) const {
  if (data == nullptr || !fields::Equal<AniHeader>(*this, *data, List())) return false;
  if (events.size() != data->events.size()) return false;
  for (const EventPtr& theirs : data->events) {
    const bool found = theirs && std::any_of(events.begin(), events.end(),
                                             [&](const EventPtr& mine) { return theirs->IsSame(mine.get()); });
    if (!found) {
      Debug::LogWarning(data->name + "," + std::to_string(data->id) + "||" +
                        (theirs ? std::to_string(theirs->type) + "," + platform::ToText(theirs->startTime) : "null"));
      return false;
    }
  }
  return true;
}

std::shared_ptr<BattleAniData> BattleAniData::BuildData(int32_t weaponId, const ExportAniCData* aniData,
                                                        const ExportEffectData* exportEffectData,
                                                        const ExportAudioSetData* exportAudioSetData) {
  if (aniData == nullptr) return nullptr;
  auto data = std::make_shared<BattleAniData>();
  static_cast<AniHeader&>(*data) = *aniData;
  auto append = [&](const EventList& from, EditorType kind) {
    for (const EventPtr& e : from) {
      if (e && BelongsTo(kind, e->type)) data->events.push_back(e);
    }
  };
  append(aniData->events, EditorType::Ani);
  if (exportEffectData != nullptr) append(exportEffectData->GetEvents(weaponId, aniData->id), EditorType::Effect);
  if (exportAudioSetData != nullptr) {
    append(exportAudioSetData->GetEvents(weaponId, aniData->id), EditorType::AudioSet);
  }
  return data;
}

std::shared_ptr<BattleAniData> BattleAniData::Deserialize(const JsonData* jData) {
  if (platform::IsAbsent(jData)) return nullptr;
  auto data = std::make_shared<BattleAniData>();
  fields::Read<AniHeader>(*data, jData, List());
  platform::Result<EventList> events = data_files::ReadEvents(jData, "events");
  if (!events) {
    data_files::LogReadError(events.error().message());
    return nullptr;
  }
  data->events = std::move(events).value();
  return data;
}

JsonData BattleAniData::ToJsonData() const {
  JsonData out = JsonData::object();
  fields::Write<AniHeader>(*this, out, List());
  out["events"] = data_files::WriteEvents(events);
  return out;
}

// ---- Weapons.

std::shared_ptr<BattleAniWeaponData> BattleAniWeaponData::Clone() const {
  auto copy = std::make_shared<BattleAniWeaponData>();
  static_cast<WeaponHeader&>(*copy) = *this;
  copy->aniDatas.reserve(aniDatas.size());
  for (const auto& a : aniDatas) copy->aniDatas.push_back(a ? a->Clone() : nullptr);
  return copy;
}

bool BattleAniWeaponData::IsSame(const BattleAniWeaponData* data) const {
  if (data == nullptr || !fields::Equal<WeaponHeader>(*this, *data, List())) return false;
  if (aniDatas.size() != data->aniDatas.size()) return false;
  for (const auto& theirs : data->aniDatas) {
    const bool found = theirs && std::any_of(aniDatas.begin(), aniDatas.end(),
                                             [&](const auto& mine) { return theirs->IsSame(mine.get()); });
    if (!found) return false;
  }
  return true;
}

JsonData BattleAniWeaponData::ToJsonData() const {
  JsonData out = JsonData::object();
  fields::Write<WeaponHeader>(*this, out, List());
  JsonData list = JsonData::array();
  for (const auto& a : aniDatas) list.push_back(a ? a->ToJsonData() : JsonData());
  out["aniDatas"] = std::move(list);
  return out;
}

platform::Status BattleAniWeaponData::SaveData(const platform::ProjectFolder& project) const {
  return data_files::Save(project, Define::DataDir, id, ToJsonData());
}

std::shared_ptr<BattleAniWeaponData> BattleAniWeaponData::BuildData(const ExportAniData* exportAniData,
                                                                    const ExportEffectData* exportEffectData,
                                                                    const ExportAudioSetData* exportAudioSetData) {
  if (exportAniData == nullptr) return nullptr;
  auto weapon = std::make_shared<BattleAniWeaponData>();
  static_cast<WeaponHeader&>(*weapon) = *exportAniData;
  weapon->aniDatas.reserve(exportAniData->datas.size());
  for (const ExportAniCData& c : exportAniData->datas) {
    weapon->aniDatas.push_back(BattleAniData::BuildData(exportAniData->id, &c, exportEffectData, exportAudioSetData));
  }
  return weapon;
}

namespace {

std::shared_ptr<BattleAniWeaponData> WeaponFromDocument(const JsonData& doc) {
  if (doc.is_null()) return nullptr;
  auto weapon = std::make_shared<BattleAniWeaponData>();
  fields::Read<WeaponHeader>(*weapon, &doc, WeaponHeader::List());
  platform::Status cuts = data_files::ReadEach(&doc, "aniDatas", weapon->aniDatas,
                                               [](const JsonData* node) { return BattleAniData::Deserialize(node); });
  if (!cuts) {
    data_files::LogReadError(cuts.error().message());
    return nullptr;
  }
  return weapon;
}

}  // namespace

std::shared_ptr<BattleAniWeaponData> BattleAniWeaponData::Deserialize(std::string_view jsonStr) {
  platform::Result<JsonData> doc = platform::ParseJson(jsonStr);
  if (!doc) {
    data_files::LogReadError(doc.error().message());
    return nullptr;
  }
  return WeaponFromDocument(*doc);
}

namespace {

using WeaponList = std::vector<std::shared_ptr<BattleAniWeaponData>>;

std::string Join(std::string_view folder, const std::string& name) { return std::string(folder) + name; }

// The record of one export file, or none when the file is missing or not
// JSON (logged); file-system errors are errors.
template <class Record>
platform::Result<std::optional<Record>> ReadRecord(const platform::ProjectFolder& project, const std::string& path) {
  auto doc = data_files::ReadDocument(project, path);
  if (!doc) return doc.error();
  if (!*doc) return std::optional<Record>();
  return Record::Deserialize(&**doc);
}

}  // namespace

platform::Result<WeaponList> BattleAniWeaponData::ReadData(const platform::ProjectFolder& project) {
  WeaponList weapons;
  if (!project.FolderExists(Define::DataExportAniDir)) return weapons;
  auto names = project.ListFiles(Define::DataExportAniDir, Define::DataHZ);
  if (!names) return names.error();
  for (const std::string& name : *names) {
    auto ani = ReadRecord<ExportAniData>(project, Join(Define::DataExportAniDir, name));
    if (!ani) return ani.error();
    if (!*ani) continue;
    auto effect = ReadRecord<ExportEffectData>(project, Join(Define::DataExportEffectDir, name));
    if (!effect) return effect.error();
    auto audio = ReadRecord<ExportAudioSetData>(project, Join(Define::DataExportAudioSetDir, name));
    if (!audio) return audio.error();
    weapons.push_back(BuildData(&**ani, *effect ? &**effect : nullptr, *audio ? &**audio : nullptr));
  }
  return weapons;
}

platform::Result<WeaponList> BattleAniWeaponData::ReadDataOld(const platform::ProjectFolder& project) {
  WeaponList weapons;
  if (!project.FolderExists(Define::DataDir)) return weapons;
  auto names = project.ListFiles(Define::DataDir, Define::DataHZ);
  if (!names) return names.error();
  for (const std::string& name : *names) {
    auto doc = data_files::ReadDocument(project, Join(Define::DataDir, name));
    if (!doc) return doc.error();
    if (!*doc) continue;
    if (auto weapon = WeaponFromDocument(**doc)) weapons.push_back(std::move(weapon));
  }
  return weapons;
}

// ---- The id index.

std::shared_ptr<BattleAniWeaponData_Compare> BattleAniWeaponData_Compare::Build(
    std::shared_ptr<BattleAniWeaponData> _data) {
  if (!_data) return nullptr;
  auto index = std::make_shared<BattleAniWeaponData_Compare>();
  for (const auto& a : _data->aniDatas) {
    if (a) index->aniDataDic.emplace(a->id, a);  // the first of an id stays
  }
  index->weaponData = std::move(_data);
  return index;
}

}  // namespace Vexor::BattleAniEditor
