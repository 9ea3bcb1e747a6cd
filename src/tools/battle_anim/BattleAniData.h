#pragma once
// Cut-scenes (`BattleAniData`: one attack with its result, a list of timed
// events) grouped into weapons (`BattleAniWeaponData`), the two JSON forms a
// weapon is kept in, the dialog texts handed to the preview, the id index
// of a weapon's cut-scenes, the rule that files each event kind, and the
// folders. Paths are relative to the project folder (platform::ProjectFolder).
//
// A weapon lives as one whole file below Define::DataDir and as an export
// split into three files (ExportData.h); ReadData merges the export back.
// Events are shared, not copied, between a weapon and the export records.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Result.h"
#include "platform/json/Json.h"
#include "platform/storage/ProjectFolder.h"
#include "tools/battle_anim/BaseEvent.h"
#include "tools/battle_anim/BattleAniEnums.h"

namespace Vexor::BattleAniEditor {

struct Define {
  static constexpr std::string_view uiDir = "Assets/3rd/Vexor/Tools/BattleAniEditor/UI/View/";
  static constexpr std::string_view DataDir = "Assets/Data/battleanidata/";
  static constexpr std::string_view DataExportAniDir = "Assets/Data/battleaniexport/ani/";
  static constexpr std::string_view DataExportEffectDir = "Assets/Data/battleaniexport/effect/";
  static constexpr std::string_view DataExportAudioSetDir = "Assets/Data/battleaniexport/audioset/";
  static constexpr std::string_view DataHZ = ".json";
};

class BattleAniTools {
 public:
  // Above 200: AudioSet; 5 and 101 to 200: Effect; everything else (0 and
  // negative codes included): Ani.
  static EditorType GetAniEventEditorType(int32_t _eventType);
  static EditorType GetAniEventEditorType(BattleAniEventType _eventType) {
    return GetAniEventEditorType(Value(_eventType));
  }
};

// The header fields a weapon shares with its animation export.
struct WeaponHeader {
  std::string name;
  int32_t id{};  // also the file name
  std::string atkMechaPath;
  std::string hurtMechaPath;  // empty: the preview's default defender
  std::string showCameraPath;
  std::string weaponCameraPath;
  int32_t targetNum{};  // defenders; the preview clamps it to 1..6
  bool isMultTarget{};
  int32_t zwSolution{};  // formation of several defenders

  WeaponHeader();
  static std::span<const Field<WeaponHeader>> List();
};

// The header fields a cut-scene shares with its animation export.
struct AniHeader {
  std::string name;
  int32_t id{};          // the export files and the id index find the cut-scene by it
  int32_t atk_type{};    // BatttleAniAtkType
  int32_t atk_result{};  // BatttleAniResultType
  bool isMeAtk{};        // the player's side attacks
  float totallTime{};    // seconds

  AniHeader();
  static std::span<const Field<AniHeader>> List();
};

class ExportAniData;
class ExportAniCData;
template <EditorType Kind>
class ExportEventData;
using ExportEffectData = ExportEventData<EditorType::Effect>;
using ExportAudioSetData = ExportEventData<EditorType::AudioSet>;

class BattleAniData : public AniHeader {
 public:
  EventList events;  // in stored order

  std::string GetMark() const { return name; }
  // The six header fields and a Clone of each event, in order.
  std::shared_ptr<BattleAniData> Clone() const;
  // Same header and as many events, and each of data's events IsSame one of
  // this cut-scene's (any position; one may answer for several). The first
  // of data's events without a partner is logged as a warning
  // ("name,id||type,startTime") and gives false.
  bool IsSame(const BattleAniData* data) const;

  // One cut-scene merged from its animation element and the effect and
  // audio records (either may be none): the element's animation events,
  // then the effect record's effect events for (weaponId, id), then the
  // audio record's audio-and-dialog events, each in stored order, shared.
  static std::shared_ptr<BattleAniData> BuildData(int32_t weaponId, const ExportAniCData* aniData,
                                                  const ExportEffectData* exportEffectData,
                                                  const ExportAudioSetData* exportAudioSetData);
  // One cut-scene object with every event of every kind. None for a missing
  // node; "events" that is neither a list nor missing logs "加载数据出错："
  // with the reason and gives none.
  static std::shared_ptr<BattleAniData> Deserialize(const platform::JsonData* jData);
  platform::JsonData ToJsonData() const;
};

class BattleAniWeaponData : public WeaponHeader {
 public:
  std::vector<std::shared_ptr<BattleAniData>> aniDatas;

  std::string GetMark() const { return name; }
  // The nine header fields and a Clone of each cut-scene, in order.
  std::shared_ptr<BattleAniWeaponData> Clone() const;
  // Same header and as many cut-scenes, and each of data's cut-scenes
  // IsSame one of this weapon's (any position). Every cut-scene comparison
  // that reaches the events may log its warning.
  bool IsSame(const BattleAniWeaponData* data) const;

  // Writes the whole weapon to DataDir + id + DataHZ as compact UTF-8 JSON
  // through a temp file renamed into place, so a failed write keeps the old
  // file. The folder must exist.
  [[nodiscard]] platform::Status SaveData(const platform::ProjectFolder& project) const;
  platform::JsonData ToJsonData() const;

  // One weapon merged from its three export records; none without the
  // animation record. Cut-scenes in the animation record's order.
  static std::shared_ptr<BattleAniWeaponData> BuildData(const ExportAniData* exportAniData,
                                                        const ExportEffectData* exportEffectData,
                                                        const ExportAudioSetData* exportAudioSetData);
  // One whole-weapon text. Text that is not valid JSON, or a list key that
  // holds no list, logs "加载数据出错：" with the reason and gives none.
  static std::shared_ptr<BattleAniWeaponData> Deserialize(std::string_view jsonStr);

  // The weapons of the export folders: each "*.json" file directly in
  // DataExportAniDir (exact ending, byte order of the names) merged with the
  // effect and audio files of the same name when they are there. An empty
  // list without that folder. A file that is not valid JSON is logged
  // ("加载数据出错：") and left out: an animation file drops its weapon, an
  // effect or audio file its part. An error of the file system stops the
  // reading and is the result.
  static platform::Result<std::vector<std::shared_ptr<BattleAniWeaponData>>> ReadData(
      const platform::ProjectFolder& project);
  // The weapons of the whole-weapon files in DataDir, likewise.
  static platform::Result<std::vector<std::shared_ptr<BattleAniWeaponData>>> ReadDataOld(
      const platform::ProjectFolder& project);
};

// The dialog texts and switches a caller hands to the preview; never
// written to a file.
class BattleDialogData {
 public:
  using Lines = std::shared_ptr<std::vector<std::string>>;

  std::string atkPilotName;
  std::string atkPilotIcon;
  std::string hurtPilotName;
  std::string hurtPilotIcon;
  std::string showDialog;
  Lines atkDialog;  // none until given
  std::string resultDialog;
  std::string showPath;
  Lines atkPath;  // voice clips parallel to atkDialog
  std::string resultPath;
  bool isOpenDialogView = true;
  bool isOpenPilotLH = true;
  bool isOpenResultEF = true;
  bool isDialogData = false;  // use these texts instead of the built-in demo lines

  // All fourteen fields; the two line lists are shared with the source.
  std::shared_ptr<BattleDialogData> Clone() const { return std::make_shared<BattleDialogData>(*this); }
};

// A weapon with its cut-scenes by id.
class BattleAniWeaponData_Compare {
 public:
  std::shared_ptr<BattleAniWeaponData> weaponData;
  std::map<int32_t, std::shared_ptr<BattleAniData>> aniDataDic;

  // None without a weapon. Of cut-scenes sharing an id the first in the
  // list is indexed (as the export's readers find the first; the export
  // itself refuses such a weapon).
  static std::shared_ptr<BattleAniWeaponData_Compare> Build(std::shared_ptr<BattleAniWeaponData> _data);
};

}  // namespace Vexor::BattleAniEditor
