#pragma once
// Tutorial guides as data (namespace Vexor::GuiderEditor): a guide is a list
// of steps, each with a trigger, events, appearances, named tracking
// conditions and a condition set; a master switch holds one flag. One JSON
// file per guide ("Assets/Data/guiderdata/Data/<id>.json") and one switch
// file, relative to the working directory. Nothing else in the client reads
// these; running guides is the Lua side's business.
//
// Readers are tolerant: a missing or unusable key gives the field's read
// default (0, false, ""), a record that cannot be read logs "加载数据出错："
// with the reason and is left out at its level. Writers return the file
// system's error to the caller.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Result.h"
#include "platform/json/Json.h"

namespace Vexor::GuiderEditor {

struct Define {
  static constexpr const char* uiDir = "Assets/3rd/Vexor/Tools/BattleAniEditor/UI/View/";
  static constexpr const char* SwitchDir = "Assets/Data/guiderdata/";
  static constexpr const char* SwitchFile = "switch.json";
  static constexpr const char* DataDir = "Assets/Data/guiderdata/Data/";
  static constexpr const char* DataHZ = ".json";
};

enum class GUIDER_APPEAR_TYPE {
  HALO = 1,
  ARROW = 2,
  HAND = 3,
  BUBBLE = 4,
  WINDOW = 5,
  DIALOG = 6,
  GRID = 7,
  GIFT = 8,
  TUTORIAL = 9,
  TWINKLE = 10
};
enum class GUIDER_TRIGGER_TYPE {
  BTNCLICK = 0,
  TRACKING = 1,
  MASKCLICK = 2,
  SELECT_MECHA_MONSTERID = 3,
  SELECT_GRID = 4,
  NONE = 5,
  GIFT = 6,
  CLOSE_TUTORIAL = 7,
  SELECT_MECHA_ID = 8
};
enum class GUIDER_EVENT { SKIP = 1, SAVE = 2, BTNEVENT = 3, PROLOGUE = 4, COMMON_DIALOG = 5 };
enum class GUIDER_COND_TYPE { TRACKING = 1, LV = 2 };
enum class GUIDER_CONDITION { LV = 1, MECHA = 2, PILOT = 3 };
enum class GUIDER_HAND_TYPE { UI = 0, SELECT_MECHA_MONSTERID = 1, SELECT_GRID = 2, SELECT_MECHA_ID = 3 };
enum class GUIDER_BUBBLE_TYPE { NORMAL = 0, TALK = 1 };
enum class GUIDER_GIFT_TYPE { MAN = 0, WOMAN = 1 };

using platform::JsonData;

struct TriggerData {
  int32_t id = 0;
  std::string str, btnpath, tracking;
  int32_t gridX = 0, gridZ = 0, mechaId = 0;
  bool isAdaptScale = false;

  // None for no object; a bad one logs and gives none.
  static std::optional<TriggerData> Deserialize(const JsonData* jData);
  TriggerData Clone() const { return *this; }
  bool operator==(const TriggerData&) const = default;
};

struct EventData {
  int32_t id = 0;
  std::string str, evtKey, selMechaId;
  int32_t skipId = 0, save_point = 0;
  bool doBtnEvt = false;
  int32_t order = 0, dialogID = 0;

  static std::optional<EventData> Deserialize(const JsonData* jData);
  EventData Clone() const { return *this; }
  bool operator==(const EventData&) const = default;
};

struct ConditionData {
  int32_t id = 0;
  std::string name, tracking;

  static std::optional<ConditionData> Deserialize(const JsonData* jData);
  ConditionData Clone() const { return *this; }
  bool operator==(const ConditionData&) const = default;
};

struct CondData {
  bool hasPassLevel = false;
  std::string passLevel;
  bool getLv = false;
  int32_t lv = 0;
  bool hasPilot = false;
  std::string pilotId;
  bool hasMecha = false;
  std::string mechaId;
  bool hasGuider = false;
  int32_t guiderState = 2;  // a file without the key reads 0
  bool hasGuiderId = false;
  int32_t guiderId = 0;
  bool hasCanRetirePilot = false;

  static std::optional<CondData> Deserialize(const JsonData* jData);
  CondData Clone() const { return *this; }
  bool operator==(const CondData&) const = default;
};

struct AppearData {
  int32_t id = 0;
  std::string str;
  float haloX = 0, haloY = 0, haloZ = 0;
  int32_t haloDepth = 0;
  bool haloIsPanel = false;
  float haloSX = 1, haloSY = 1, haloSZ = 1;  // a file without the keys reads 0
  bool haloForceParent = false;
  std::string haloParentPath;
  int32_t arrowMonsterID = 0;
  float arrowOffX = 0, arrowOffY = 0;
  float posX = 0, posY = 0, posZ = 0, rotX = 0, rotY = 0, rotZ = 0, sclX = 0, sclY = 0, sclZ = 0;
  int32_t gridX = 0, gridZ = 0;
  std::string content, title, imgPath;
  int32_t handType = 0, selectMonsterID = 0;
  float offsetX = 0, offsetY = 0;
  int32_t bubbleType = 0, giftType = 0;
  std::vector<int32_t> gridListX, gridListY;  // every element a JSON integer
  bool isFollowBtn = false;
  std::string objpath;

  static std::optional<AppearData> Deserialize(const JsonData* jData);
  AppearData Clone() const { return *this; }
  bool operator==(const AppearData&) const = default;
};

struct GuiderSubData {
  int32_t id = 0;
  std::string name;
  std::optional<TriggerData> trigger = TriggerData{};  // none when a file has no usable "trigger"
  std::vector<EventData> eventList;
  std::vector<AppearData> appearList;
  std::vector<ConditionData> condDatas;
  CondData cData;
  bool showMask = false, isForce = false, closeCollider = false;

  static std::optional<GuiderSubData> Deserialize(const JsonData* jData);
  // Every field; a step without a trigger copies as one without a trigger.
  GuiderSubData Clone() const { return *this; }
  bool operator==(const GuiderSubData&) const = default;
};

struct GuiderData {
  std::string name;
  int32_t id = 0;
  std::vector<GuiderSubData> subDatas;
  std::vector<ConditionData> condDatas;

  // Every guide file of Define::DataDir that could be read, in file name
  // order. Two files of one id would be saved over each other: the file
  // named after the id is kept (else the first), the others are left out
  // with a warning.
  static std::vector<GuiderData> ReadData();
  static std::optional<GuiderData> Deserialize(std::string_view jsonStr);
  // The JSON text SaveData writes.
  std::string ToJsonText() const;
  // DataDir + id + DataHZ, replaced whole; the folder must exist.
  platform::Status SaveData() const;
  // A copy of every field, the guide's own conditions included.
  GuiderData Clone() const { return *this; }
  std::string GetMark() const { return name; }
  bool operator==(const GuiderData&) const = default;
};

struct SwitchData {
  bool isOpen = false;

  // The switch file's switch (none when it is not JSON), or a new switch
  // when there is no file named exactly "switch.json" in SwitchDir.
  static std::optional<SwitchData> ReadData();
  static std::optional<SwitchData> Deserialize(std::string_view jsonStr);
  platform::Status SaveData() const;
  SwitchData Clone() const { return *this; }
  bool operator==(const SwitchData&) const = default;
};

// A component with no fields and no behaviour.
class PlayGuider : public platform::MonoBehaviour {};

}  // namespace Vexor::GuiderEditor
