/*
 * Converts guides and the master switch between JSON files and C++ records. For the flat records a
 * table of key and member pointer drives both directions: ReadFields and WriteFields walk the same
 * table, so a member listed there is read and written under one key. Steps and guides are nested
 * and name their keys by hand in both Deserialize and ToJson. A reader that meets a bad record
 * throws inside its own try block, logs the reason and returns none, and ReadList then drops that
 * element while its neighbours stay. Saving builds the JSON tree, turns it into text and passes it
 * through WriteText.
 */
#include "tools/map_editor/GuiderData.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <type_traits>
#include <variant>

#include "framework/Tools.h"
#include "platform/core/Parse.h"
#include "platform/core/Text.h"
#include "platform/core/Utf8.h"
#include "platform/desktop/DataFolder.h"
#include "settings/Debug.h"

namespace Vexor::GuiderEditor {
namespace {

using Vexor::Tools;

// A record that cannot be read: the reason goes to the log at the level it
// happened, the levels above leave the record out.
struct ReadFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Messages can quote file content, as ReadInts does with the offending element, so the text goes
// through LogSafe first.
void LogFailure(const std::string& message) { Debug::LogError("加载数据出错：" + platform::LogSafe(message)); }

// ---------------------------------------------------------------- fields

template <class R>
using Member = std::variant<int32_t R::*, float R::*, bool R::*, std::string R::*>;

// One table row. The same name is the key for reading and for writing, so renaming it makes
// existing files read as if the key were missing.
template <class R>
struct Field {
  const char* name;
  // The variant's alternatives limit which member types a table can hold. A new type needs an
  // alternative in Member and a branch of its own in ReadFields, whose last else handles strings.
  Member<R> member;
};

// Declared without a general body: a record type used with ReadLeaf needs its own specialization,
// or the program does not build.
template <class R>
const std::vector<Field<R>>& Fields();

// A member left out of its table is neither read nor written, and nothing reports it. The table is
// a local static, built on the first call, so the returned reference stays valid.
template <>
const std::vector<Field<TriggerData>>& Fields() {
  using R = TriggerData;
  static const std::vector<Field<R>> f{
      {"id", &R::id},       {"str", &R::str},     {"btnpath", &R::btnpath}, {"tracking", &R::tracking},
      {"gridX", &R::gridX}, {"gridZ", &R::gridZ}, {"mechaId", &R::mechaId}, {"isAdaptScale", &R::isAdaptScale}};
  return f;
}

template <>
const std::vector<Field<EventData>>& Fields() {
  using R = EventData;
  static const std::vector<Field<R>> f{{"id", &R::id},
                                       {"str", &R::str},
                                       {"evtKey", &R::evtKey},
                                       {"selMechaId", &R::selMechaId},
                                       {"skipId", &R::skipId},
                                       {"save_point", &R::save_point},
                                       {"doBtnEvt", &R::doBtnEvt},
                                       {"order", &R::order},
                                       {"dialogID", &R::dialogID}};
  return f;
}

template <>
const std::vector<Field<ConditionData>>& Fields() {
  using R = ConditionData;
  static const std::vector<Field<R>> f{{"id", &R::id}, {"name", &R::name}, {"tracking", &R::tracking}};
  return f;
}

template <>
const std::vector<Field<CondData>>& Fields() {
  using R = CondData;
  static const std::vector<Field<R>> f{{"hasPassLevel", &R::hasPassLevel},
                                       {"passLevel", &R::passLevel},
                                       {"getLv", &R::getLv},
                                       {"lv", &R::lv},
                                       {"hasPilot", &R::hasPilot},
                                       {"pilotId", &R::pilotId},
                                       {"hasMecha", &R::hasMecha},
                                       {"mechaId", &R::mechaId},
                                       {"hasGuider", &R::hasGuider},
                                       {"guiderState", &R::guiderState},
                                       {"hasGuiderId", &R::hasGuiderId},
                                       {"guiderId", &R::guiderId},
                                       {"hasCanRetirePilot", &R::hasCanRetirePilot}};
  return f;
}

// In the record's order, without the two integer lists and what follows
// them (AppearTail).
template <>
const std::vector<Field<AppearData>>& Fields() {
  using R = AppearData;
  static const std::vector<Field<R>> f{
      {"id", &R::id},
      {"str", &R::str},
      {"haloX", &R::haloX},
      {"haloY", &R::haloY},
      {"haloZ", &R::haloZ},
      {"haloDepth", &R::haloDepth},
      {"haloIsPanel", &R::haloIsPanel},
      {"haloSX", &R::haloSX},
      {"haloSY", &R::haloSY},
      {"haloSZ", &R::haloSZ},
      {"haloForceParent", &R::haloForceParent},
      {"haloParentPath", &R::haloParentPath},
      {"arrowMonsterID", &R::arrowMonsterID},
      {"arrowOffX", &R::arrowOffX},
      {"arrowOffY", &R::arrowOffY},
      {"posX", &R::posX},
      {"posY", &R::posY},
      {"posZ", &R::posZ},
      {"rotX", &R::rotX},
      {"rotY", &R::rotY},
      {"rotZ", &R::rotZ},
      {"sclX", &R::sclX},
      {"sclY", &R::sclY},
      {"sclZ", &R::sclZ},
      {"gridX", &R::gridX},
      {"gridZ", &R::gridZ},
      {"content", &R::content},
      {"title", &R::title},
      {"imgPath", &R::imgPath},
      {"handType", &R::handType},
      {"selectMonsterID", &R::selectMonsterID},
      {"offsetX", &R::offsetX},
      {"offsetY", &R::offsetY},
      {"bubbleType", &R::bubbleType},
      {"giftType", &R::giftType},
  };
  return f;
}

// Kept apart from Fields<AppearData>() so that ToJson can set gridListX and gridListY between the
// two tables. Both tables have to be applied in each direction; using only the first would lose
// isFollowBtn and objpath.
const std::vector<Field<AppearData>>& AppearTail() {
  using R = AppearData;
  static const std::vector<Field<R>> f{{"isFollowBtn", &R::isFollowBtn}, {"objpath", &R::objpath}};
  return f;
}

// Each field from the key of its name, with the read default of its type.
template <class R>
void ReadFields(const JsonData* j, R& r, const std::vector<Field<R>>& fields) {
  // Every listed member is assigned, so the struct's own initializers do not survive a read. That
  // is why haloSX, which starts at 1, ends up 0 when its key is missing.
  for (const Field<R>& f : fields) {
    std::visit(
        [&](auto member) {
          using T = std::remove_cvref_t<decltype(r.*member)>;
          if constexpr (std::is_same_v<T, int32_t>)
            r.*member = Tools::FixJsonDataToInt(j, f.name, 0);
          else if constexpr (std::is_same_v<T, float>)
            r.*member = Tools::FixJsonDataToFloat(j, f.name, 0);
          else if constexpr (std::is_same_v<T, bool>)
            r.*member = Tools::FixJsonDataToBool(j, f.name, false);
          else
            r.*member = Tools::FixJsonDataToString(j, f.name, "");
        },
        f.member);
  }
}

// A float as the shortest decimal that reads back to it ("0.1", not the
// double 0.10000000149011612).
JsonData FloatJson(float v) {
  // std::to_chars would spell these values "inf" or "nan", which are not JSON numbers, so they
  // skip the text round trip.
  if (!std::isfinite(v)) return JsonData(static_cast<double>(v));  // written as null
  // The shortest form of a float stays far below 32 characters even with sign and exponent, for
  // example -1.1754944e-38, so the error code in r is not needed.
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  // std::to_chars writes no terminating zero, so the length has to come from r.ptr.
  return JsonData(platform::ParseDouble(std::string_view(buf, static_cast<size_t>(r.ptr - buf))).value_or(0));
}

// Sets keys on an object the caller has already created and leaves its other keys alone, which
// lets ToJson for AppearData call it twice on the same object.
template <class R>
void WriteFields(JsonData& j, const R& r, const std::vector<Field<R>>& fields) {
  for (const Field<R>& f : fields) {
    std::visit(
        [&](auto member) {
          using T = std::remove_cvref_t<decltype(r.*member)>;
          if constexpr (std::is_same_v<T, float>)
            j[f.name] = FloatJson(r.*member);
          else
            j[f.name] = r.*member;
        },
        f.member);
  }
}

// Not an object (a number, a list...) is a record that cannot be read; an
// absent node is no record at all.
bool Present(const JsonData* j, const char* what) {
  // Absence is tested before j is dereferenced. It also separates the two outcomes: an absent node
  // returns false and leaves no log line, while a node of the wrong kind throws and is logged by
  // the calling Deserialize.
  if (platform::IsAbsent(j)) return false;
  if (!j->is_object()) throw ReadFailure(std::string(what) + " is not an object");
  return true;
}

// Shared reader for records made only of table fields. Exceptions end here, so a bad leaf costs
// its parent just that leaf. The caller sees none both for an absent node and for a failed one;
// only the failed one is logged.
template <class R>
std::optional<R> ReadLeaf(const JsonData* j, const char* what) {
  try {
    if (!Present(j, what)) return std::nullopt;
    R r;
    ReadFields(j, r, Fields<R>());
    return r;
  } catch (const std::exception& e) {
    LogFailure(e.what());
    return std::nullopt;
  }
}

// The elements of the list under `key` through `read`, leaving out those
// that give none. A key holding something else than a list cannot be read.
template <class R, class F>
std::vector<R> ReadList(const JsonData* j, const char* key, F read) {
  // Order is kept but positions may shift: if the second of three elements is a bare number, its
  // reader logs it and returns none, and the result holds the first and third.
  std::vector<R> out;
  const JsonData* list = Tools::FixJsonData(j, key, nullptr);
  if (platform::IsAbsent(list)) return out;
  // This leaves through the enclosing Deserialize, so a key of the wrong kind costs the whole step
  // or guide, whereas a bad element costs only itself.
  if (!list->is_array()) throw ReadFailure(std::string("\"") + key + "\" is not a list");
  for (const JsonData& element : *list)
    if (std::optional<R> r = read(&element)) out.push_back(std::move(*r));
  return out;
}

// Stricter than ReadList: one bad element throws and the whole appearance is left out, so a list
// never comes back shorter than it stands in the file.
std::vector<int32_t> ReadInts(const JsonData* j, const char* key) {
  std::vector<int32_t> out;
  const JsonData* list = Tools::FixJsonData(j, key, nullptr);
  if (platform::IsAbsent(list)) return out;
  if (!list->is_array()) throw ReadFailure(std::string("\"") + key + "\" is not a list");
  for (size_t i = 0; i < list->size(); ++i) {
    const JsonData& v = (*list)[i];
    // The type test turns away 1.5 and "3"; parsing the element's text then checks the range.
    // 3000000000 is an integer but exceeds 2147483647, so it gives none and the read fails.
    std::optional<int32_t> n = v.is_number_integer() ? platform::ParseInt32(platform::ToJson(v)) : std::nullopt;
    if (!n)
      throw ReadFailure(std::string("\"") + key + "\" element " + std::to_string(i) +
                        " is not a 32-bit integer: " + platform::ToJson(v));
    out.push_back(*n);
  }
  return out;
}

// ---------------------------------------------------------------- writing

JsonData ToJson(const TriggerData& r) {
  JsonData j = JsonData::object();
  WriteFields(j, r, Fields<TriggerData>());
  return j;
}
JsonData ToJson(const EventData& r) {
  JsonData j = JsonData::object();
  WriteFields(j, r, Fields<EventData>());
  return j;
}
JsonData ToJson(const ConditionData& r) {
  JsonData j = JsonData::object();
  WriteFields(j, r, Fields<ConditionData>());
  return j;
}
JsonData ToJson(const CondData& r) {
  JsonData j = JsonData::object();
  WriteFields(j, r, Fields<CondData>());
  return j;
}
JsonData ToJson(const AppearData& r) {
  JsonData j = JsonData::object();
  WriteFields(j, r, Fields<AppearData>());
  j["gridListX"] = r.gridListX;
  j["gridListY"] = r.gridListY;
  WriteFields(j, r, AppearTail());
  return j;
}
// Must stay ahead of ListJson. Its unqualified ToJson call sees the overloads declared before the
// template, and argument-dependent lookup does not reach into the unnamed namespace, so without
// this line a list of steps would not compile.
JsonData ToJson(const GuiderSubData& r);
template <class R>
JsonData ListJson(const std::vector<R>& list) {
  JsonData a = JsonData::array();
  for (const R& r : list) a.push_back(ToJson(r));
  return a;
}
// No table backs this record: each key here has to match the one GuiderSubData::Deserialize reads,
// and a new member has to be added in both places.
JsonData ToJson(const GuiderSubData& r) {
  JsonData j = JsonData::object();
  j["id"] = r.id;
  j["name"] = r.name;
  // The key is written even for a step without a trigger, with an empty value in place of an
  // object.
  j["trigger"] = r.trigger ? ToJson(*r.trigger) : JsonData();
  j["eventList"] = ListJson(r.eventList);
  j["appearList"] = ListJson(r.appearList);
  j["condDatas"] = ListJson(r.condDatas);
  j["cData"] = ToJson(r.cData);
  j["showMask"] = r.showMask;
  j["isForce"] = r.isForce;
  j["closeCollider"] = r.closeCollider;
  return j;
}

// JSON text that a reader can take back: the file system's errors and text
// that is not UTF-8 go to the caller.
platform::Status WriteText(const std::string& path, const std::string& text) {
  // Checked before the write, so a refused text leaves the file already on disk as it was.
  if (!platform::utf8::IsUtf8(text)) return platform::Error(path + ": a text of the record is not UTF-8");
  return platform::DataFolder::WorkingDirectory().Write(path, text);
}

}  // namespace

// ---------------------------------------------------------------- readers

std::optional<TriggerData> TriggerData::Deserialize(const JsonData* j) { return ReadLeaf<TriggerData>(j, "a trigger"); }
std::optional<EventData> EventData::Deserialize(const JsonData* j) { return ReadLeaf<EventData>(j, "an event"); }
std::optional<ConditionData> ConditionData::Deserialize(const JsonData* j) {
  return ReadLeaf<ConditionData>(j, "a condition");
}
std::optional<CondData> CondData::Deserialize(const JsonData* j) { return ReadLeaf<CondData>(j, "a condition set"); }

// Does not go through ReadLeaf because the two integer lists sit outside the tables. If either
// list throws, the partly filled record is discarded.
std::optional<AppearData> AppearData::Deserialize(const JsonData* j) {
  try {
    if (!Present(j, "an appearance")) return std::nullopt;
    AppearData r;
    ReadFields(j, r, Fields<AppearData>());
    r.gridListX = ReadInts(j, "gridListX");
    r.gridListY = ReadInts(j, "gridListY");
    ReadFields(j, r, AppearTail());
    return r;
  } catch (const std::exception& e) {
    LogFailure(e.what());
    return std::nullopt;
  }
}

// Failures act at two depths. A bad trigger, event, appearance or condition is logged by its own
// reader and the step survives; a list key that holds something other than a list throws here and
// the step is lost.
std::optional<GuiderSubData> GuiderSubData::Deserialize(const JsonData* j) {
  try {
    if (!Present(j, "a step")) return std::nullopt;
    GuiderSubData r;
    r.id = Tools::FixJsonDataToInt(j, "id", 0);
    r.name = Tools::FixJsonDataToString(j, "name", "");
    r.showMask = Tools::FixJsonDataToBool(j, "showMask", false);
    r.isForce = Tools::FixJsonDataToBool(j, "isForce", false);
    r.closeCollider = Tools::FixJsonDataToBool(j, "closeCollider", false);
    r.trigger = TriggerData::Deserialize(Tools::FixJsonData(j, "trigger", nullptr));
    // With no usable set the struct's defaults apply, so guiderState is 2; a set that is present
    // but lacks that key gives 0.
    r.cData = CondData::Deserialize(Tools::FixJsonData(j, "cData", nullptr)).value_or(CondData{});
    r.eventList = ReadList<EventData>(j, "eventList", &EventData::Deserialize);
    r.appearList = ReadList<AppearData>(j, "appearList", &AppearData::Deserialize);
    r.condDatas = ReadList<ConditionData>(j, "condDatas", &ConditionData::Deserialize);
    return r;
  } catch (const std::exception& e) {
    LogFailure(e.what());
    return std::nullopt;
  }
}

std::optional<GuiderData> GuiderData::Deserialize(std::string_view jsonStr) {
  try {
    platform::Result<JsonData> doc = platform::ParseJson(jsonStr);
    if (!doc) throw ReadFailure(doc.error().message());
    const JsonData* j = &*doc;
    // Tested directly instead of through Present, so a document with any other root is logged as a
    // failure and not passed over as absent.
    if (!j->is_object()) throw ReadFailure("a guide is not an object");
    GuiderData g;
    g.name = Tools::FixJsonDataToString(j, "name", "");
    g.id = Tools::FixJsonDataToInt(j, "id", 0);
    g.subDatas = ReadList<GuiderSubData>(j, "subDatas", &GuiderSubData::Deserialize);
    int i = 0;
    g.condDatas = ReadList<ConditionData>(j, "condDatas", [&i](const JsonData* element) {
      const std::string name = element->is_object() ? Tools::FixJsonDataToString(element, "name", "") : "";
      // Logs every element of the guide's own conditions, good ones included. The counter advances
      // before the element is read, so the number is its position in the file's list even when
      // earlier elements were dropped.
      Debug::LogWarning(std::to_string(i++) + ":" + platform::LogSafe(name) + "," +
                        platform::LogSafe(platform::ToJson(*element)));
      return ConditionData::Deserialize(element);
    });
    return g;
  } catch (const std::exception& e) {
    LogFailure(e.what());
    return std::nullopt;
  }
}

std::vector<GuiderData> GuiderData::ReadData() {
  std::vector<GuiderData> guides;
  const platform::DataFolder here = platform::DataFolder::WorkingDirectory();
  // A missing folder means no guides and logs nothing; a folder that cannot be listed also gives
  // an empty result, but with a log entry.
  if (!here.FolderExists(Define::DataDir)) return guides;
  platform::Result<std::vector<platform::DataFolder::Entry>> entries = here.List(Define::DataDir);
  if (!entries) {
    LogFailure(entries.error().message());
    return guides;
  }
  // Runs parallel to guides: index n in both belongs to the same guide, so every push or swap has
  // to be done on both.
  std::vector<std::string> fileOf;  // the file each guide came from
  for (const auto& e : *entries) {
    // The suffix comparison is case-sensitive, so "7.JSON" is passed over.
    if (e.kind != platform::DataFolder::Kind::File || !e.name.ends_with(Define::DataHZ)) continue;
    platform::Result<std::string> text = here.Read(e.path, 64u << 20);
    if (!text) {
      LogFailure(text.error().message());
      continue;
    }
    std::optional<GuiderData> g = Deserialize(*text);
    if (!g) continue;
    // The name SaveData would give this guide, for example "7.json" for id 7.
    const std::string own = std::to_string(g->id) + Define::DataHZ;
    size_t same = 0;
    while (same < guides.size() && guides[same].id != g->id) ++same;
    if (same == guides.size()) {
      guides.push_back(std::move(*g));
      fileOf.push_back(e.name);
      continue;
    }
    // Both would be saved to <id>.json: keep one, never let them overwrite each other.
    std::string dropped = e.name;
    // Say "a.json" and "7.json" both hold id 7. If "a.json" came first, the swaps put the guide
    // from "7.json" in its slot and leave "a.json" as the dropped name. Between "a.json" and
    // "b.json" nothing is swapped and the first stays.
    if (e.name == own) {
      std::swap(guides[same], *g);
      std::swap(fileOf[same], dropped);
    }
    // After a swap g holds the displaced guide, but both share the id, so the message is right in
    // either case.
    Debug::LogWarning("guide file " + platform::LogSafe(dropped) + " has the id " + std::to_string(g->id) +
                      " of guide file " + platform::LogSafe(fileOf[same]) + " and is left out");
  }
  return guides;
}

std::string GuiderData::ToJsonText() const {
  JsonData j = JsonData::object();
  j["name"] = name;
  j["id"] = id;
  j["subDatas"] = ListJson(subDatas);
  j["condDatas"] = ListJson(condDatas);
  return platform::ToJson(j);
}

// The path comes from the id, not from the file the guide was read from. A guide with id 7 loaded
// from "a.json" is saved as "7.json" and "a.json" stays behind; the next ReadData then keeps
// "7.json", because it is named after the id.
platform::Status GuiderData::SaveData() const {
  return WriteText(std::string(Define::DataDir) + std::to_string(id) + Define::DataHZ, ToJsonText());
}

// Only text that does not parse gives none; a document without isOpen yields a switch that is off.
std::optional<SwitchData> SwitchData::Deserialize(std::string_view jsonStr) {
  platform::Result<JsonData> doc = platform::ParseJson(jsonStr);
  if (!doc) {
    LogFailure(doc.error().message());
    return std::nullopt;
  }
  return SwitchData{Tools::FixJsonDataToBool(&*doc, "isOpen", false)};
}

// Callers can tell two cases apart: a default switch when the folder or file is missing or the
// folder cannot be listed, and none when the file is there but cannot be read or parsed.
std::optional<SwitchData> SwitchData::ReadData() {
  const platform::DataFolder here = platform::DataFolder::WorkingDirectory();
  if (!here.FolderExists(Define::SwitchDir)) return SwitchData{};
  platform::Result<std::vector<platform::DataFolder::Entry>> entries = here.List(Define::SwitchDir);
  if (!entries) {
    LogFailure(entries.error().message());
    return SwitchData{};
  }
  for (const auto& e : *entries) {
    // Comparing listed names makes the match exact, so "Switch.json" is not taken even where the
    // file system ignores case.
    if (e.kind != platform::DataFolder::Kind::File || e.name != Define::SwitchFile) continue;
    platform::Result<std::string> text = here.Read(e.path, 1u << 20);
    if (!text) {
      LogFailure(text.error().message());
      return std::nullopt;
    }
    return Deserialize(*text);
  }
  return SwitchData{};
}

platform::Status SwitchData::SaveData() const {
  JsonData j = JsonData::object();
  j["isOpen"] = isOpen;
  return WriteText(std::string(Define::SwitchDir) + Define::SwitchFile, platform::ToJson(j));
}

}  // namespace Vexor::GuiderEditor
