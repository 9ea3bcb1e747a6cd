#pragma once
// The export split of a weapon: three records, each saved to its own folder
// under the weapon id, each holding every cut-scene of the weapon (in the
// weapon's order, even without events of its kinds) with only the events
// of its file's kinds (BattleAniTools::GetAniEventEditorType):
//
//   ExportAniData       DataExportAniDir       the weapon and cut-scene headers, animation events
//   ExportEffectData    DataExportEffectDir    weapon and cut-scene ids, effect events
//   ExportAudioSetData  DataExportAudioSetDir  weapon and cut-scene ids, audio and dialog events
//
// The records hold the weapon's own event objects, and a weapon merged back
// holds the records' objects. Readers keep only the kinds of their file.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "tools/battle_anim/BattleAniData.h"

namespace Vexor::BattleAniEditor {

// True for an event code that belongs to the file of `kind`.
bool BelongsTo(EditorType kind, int32_t code);

class ExportAniCData : public AniHeader {
 public:
  EventList events;  // animation kinds only

  // The header of the cut-scene and its animation events; none for none.
  static std::optional<ExportAniCData> BuildData(const BattleAniData* aniData);
  // None for a missing node, or (logged) for "events" that is no list;
  // events of other files are dropped.
  static std::optional<ExportAniCData> Deserialize(const platform::JsonData* jData);
  platform::JsonData ToJsonData() const;
};

class ExportAniData : public WeaponHeader {
 public:
  using CData = ExportAniCData;
  std::vector<CData> datas;

  // None for none, and (logged) for a weapon whose cut-scenes share an id:
  // their events could not be told apart when the files are merged.
  static std::optional<ExportAniData> BuildData(const BattleAniWeaponData* weaponData);
  // The events of the first element with the cut-scene id, as a new list;
  // empty for another weapon id or an unknown cut-scene.
  EventList GetEvents(int32_t _weaponId, int32_t _aniId) const;
  // DataExportAniDir + id + DataHZ, as BattleAniWeaponData::SaveData writes.
  [[nodiscard]] platform::Status SaveData(const platform::ProjectFolder& project) const;
  static std::optional<ExportAniData> Deserialize(const platform::JsonData* jData);
  platform::JsonData ToJsonData() const;
};

template <EditorType Kind>
class ExportEventCData {
 public:
  int32_t id = 0;  // cut-scene id
  EventList events;

  static std::optional<ExportEventCData> BuildData(const BattleAniData* aniData);
  static std::optional<ExportEventCData> Deserialize(const platform::JsonData* jData);
  platform::JsonData ToJsonData() const;
};

// ExportEffectData and ExportAudioSetData: the weapon id and, per cut-scene,
// its id and the events of the one kind.
template <EditorType Kind>
class ExportEventData {
 public:
  using CData = ExportEventCData<Kind>;
  static constexpr std::string_view Folder() {
    return Kind == EditorType::Effect ? Define::DataExportEffectDir : Define::DataExportAudioSetDir;
  }

  int32_t id = 0;  // weapon id
  std::vector<CData> datas;

  static std::optional<ExportEventData> BuildData(const BattleAniWeaponData* weaponData);
  EventList GetEvents(int32_t _weaponId, int32_t _aniId) const;
  [[nodiscard]] platform::Status SaveData(const platform::ProjectFolder& project) const;
  static std::optional<ExportEventData> Deserialize(const platform::JsonData* jData);
  platform::JsonData ToJsonData() const;
};

extern template class ExportEventCData<EditorType::Effect>;
extern template class ExportEventCData<EditorType::AudioSet>;
extern template class ExportEventData<EditorType::Effect>;
extern template class ExportEventData<EditorType::AudioSet>;

// The three-file export of one weapon: the three records built and saved,
// the animation file last, since ReadData finds a weapon by that file. A
// weapon whose cut-scenes share an id is refused before anything is
// written.
[[nodiscard]] platform::Status ExportWeapon(const platform::ProjectFolder& project, const BattleAniWeaponData& weapon);

}  // namespace Vexor::BattleAniEditor
