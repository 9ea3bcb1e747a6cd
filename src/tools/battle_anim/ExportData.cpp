#include "tools/battle_anim/ExportData.h"

#include <set>

#include "settings/Debug.h"
#include "tools/battle_anim/DataFiles.h"

namespace Vexor::BattleAniEditor {

using platform::JsonData;

bool BelongsTo(EditorType kind, int32_t code) { return BattleAniTools::GetAniEventEditorType(code) == kind; }

namespace {

EventList Filtered(const EventList& events, EditorType kind) {
  EventList out;
  for (const EventPtr& e : events) {
    if (e && BelongsTo(kind, e->type)) out.push_back(e);
  }
  return out;
}

// Why the weapon cannot be exported, or nothing: cut-scenes sharing an id
// would each get all of that id's effect and audio events when merged.
std::optional<std::string> Unexportable(const BattleAniWeaponData& weapon) {
  std::set<int32_t> ids;
  for (const auto& a : weapon.aniDatas) {
    if (!a) return "weapon " + std::to_string(weapon.id) + " holds an empty cut-scene entry";
    if (!ids.insert(a->id).second) {
      return "weapon " + std::to_string(weapon.id) + " has two cut-scenes with the id " + std::to_string(a->id) +
             "; their events could not be told apart in the export";
    }
  }
  return std::nullopt;
}

bool Exportable(const BattleAniWeaponData& weapon) {
  if (auto why = Unexportable(weapon)) {
    Debug::LogError("cannot export: " + *why);
    return false;
  }
  return true;
}

template <class CData>
EventList EventsOf(const std::vector<CData>& datas, int32_t recordId, int32_t weaponId, int32_t aniId) {
  if (weaponId != recordId) return {};
  for (const CData& c : datas) {
    if (c.id == aniId) return c.events;
  }
  return {};
}

template <class CData>
JsonData WriteDatas(const std::vector<CData>& datas) {
  JsonData list = JsonData::array();
  for (const CData& c : datas) list.push_back(c.ToJsonData());
  return list;
}

}  // namespace

// ---- The animation record.

std::optional<ExportAniCData> ExportAniCData::BuildData(const BattleAniData* aniData) {
  if (aniData == nullptr) return std::nullopt;
  ExportAniCData c;
  static_cast<AniHeader&>(c) = *aniData;
  c.events = Filtered(aniData->events, EditorType::Ani);
  return c;
}

std::optional<ExportAniCData> ExportAniCData::Deserialize(const JsonData* jData) {
  if (platform::IsAbsent(jData)) return std::nullopt;
  ExportAniCData c;
  fields::Read<AniHeader>(c, jData, List());
  auto events = data_files::ReadEvents(jData, "events", [](int32_t code) { return BelongsTo(EditorType::Ani, code); });
  if (!events) {
    data_files::LogReadError(events.error().message());
    return std::nullopt;
  }
  c.events = std::move(events).value();
  return c;
}

JsonData ExportAniCData::ToJsonData() const {
  JsonData out = JsonData::object();
  fields::Write<AniHeader>(*this, out, List());
  out["events"] = data_files::WriteEvents(events);
  return out;
}

std::optional<ExportAniData> ExportAniData::BuildData(const BattleAniWeaponData* weaponData) {
  if (weaponData == nullptr || !Exportable(*weaponData)) return std::nullopt;
  ExportAniData record;
  static_cast<WeaponHeader&>(record) = *weaponData;
  record.datas.reserve(weaponData->aniDatas.size());
  for (const auto& a : weaponData->aniDatas) record.datas.push_back(*CData::BuildData(a.get()));
  return record;
}

EventList ExportAniData::GetEvents(int32_t _weaponId, int32_t _aniId) const {
  return EventsOf(datas, id, _weaponId, _aniId);
}

platform::Status ExportAniData::SaveData(const platform::ProjectFolder& project) const {
  return data_files::Save(project, Define::DataExportAniDir, id, ToJsonData());
}

std::optional<ExportAniData> ExportAniData::Deserialize(const JsonData* jData) {
  if (platform::IsAbsent(jData)) return std::nullopt;
  ExportAniData record;
  fields::Read<WeaponHeader>(record, jData, List());
  platform::Status read =
      data_files::ReadEach(jData, "datas", record.datas, [](const JsonData* node) { return CData::Deserialize(node); });
  if (!read) {
    data_files::LogReadError(read.error().message());
    return std::nullopt;
  }
  return record;
}

JsonData ExportAniData::ToJsonData() const {
  JsonData out = JsonData::object();
  fields::Write<WeaponHeader>(*this, out, List());
  out["datas"] = WriteDatas(datas);
  return out;
}

// ---- The effect and audio records.

template <EditorType Kind>
std::optional<ExportEventCData<Kind>> ExportEventCData<Kind>::BuildData(const BattleAniData* aniData) {
  if (aniData == nullptr) return std::nullopt;
  ExportEventCData c;
  c.id = aniData->id;
  c.events = Filtered(aniData->events, Kind);
  return c;
}

template <EditorType Kind>
std::optional<ExportEventCData<Kind>> ExportEventCData<Kind>::Deserialize(const JsonData* jData) {
  if (platform::IsAbsent(jData)) return std::nullopt;
  ExportEventCData c;
  c.id = Tools::FixJsonDataToInt(jData, "id", 0);
  auto events = data_files::ReadEvents(jData, "events", [](int32_t code) { return BelongsTo(Kind, code); });
  if (!events) {
    data_files::LogReadError(events.error().message());
    return std::nullopt;
  }
  c.events = std::move(events).value();
  return c;
}

template <EditorType Kind>
JsonData ExportEventCData<Kind>::ToJsonData() const {
  JsonData out = JsonData::object();
  out["id"] = id;
  out["events"] = data_files::WriteEvents(events);
  return out;
}

template <EditorType Kind>
std::optional<ExportEventData<Kind>> ExportEventData<Kind>::BuildData(const BattleAniWeaponData* weaponData) {
  if (weaponData == nullptr || !Exportable(*weaponData)) return std::nullopt;
  ExportEventData record;
  record.id = weaponData->id;
  record.datas.reserve(weaponData->aniDatas.size());
  for (const auto& a : weaponData->aniDatas) record.datas.push_back(*CData::BuildData(a.get()));
  return record;
}

template <EditorType Kind>
EventList ExportEventData<Kind>::GetEvents(int32_t _weaponId, int32_t _aniId) const {
  return EventsOf(datas, id, _weaponId, _aniId);
}

template <EditorType Kind>
platform::Status ExportEventData<Kind>::SaveData(const platform::ProjectFolder& project) const {
  return data_files::Save(project, Folder(), id, ToJsonData());
}

template <EditorType Kind>
std::optional<ExportEventData<Kind>> ExportEventData<Kind>::Deserialize(const JsonData* jData) {
  if (platform::IsAbsent(jData)) return std::nullopt;
  ExportEventData record;
  record.id = Tools::FixJsonDataToInt(jData, "id", 0);
  platform::Status read =
      data_files::ReadEach(jData, "datas", record.datas, [](const JsonData* node) { return CData::Deserialize(node); });
  if (!read) {
    data_files::LogReadError(read.error().message());
    return std::nullopt;
  }
  return record;
}

template <EditorType Kind>
JsonData ExportEventData<Kind>::ToJsonData() const {
  JsonData out = JsonData::object();
  out["id"] = id;
  out["datas"] = WriteDatas(datas);
  return out;
}

template class ExportEventCData<EditorType::Effect>;
template class ExportEventCData<EditorType::AudioSet>;
template class ExportEventData<EditorType::Effect>;
template class ExportEventData<EditorType::AudioSet>;

// ---- The three-file export.

platform::Status ExportWeapon(const platform::ProjectFolder& project, const BattleAniWeaponData& weapon) {
  if (auto why = Unexportable(weapon)) return platform::Error("cannot export: " + *why);
  if (platform::Status s = ExportEffectData::BuildData(&weapon)->SaveData(project); !s) return s;
  if (platform::Status s = ExportAudioSetData::BuildData(&weapon)->SaveData(project); !s) return s;
  return ExportAniData::BuildData(&weapon)->SaveData(project);
}

}  // namespace Vexor::BattleAniEditor
