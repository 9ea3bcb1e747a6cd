/*
 * Loads the configuration rows and the map files at start-up, then adds, renames, copies, saves,
 * backs up and exports maps. Start builds the scene objects and runs Init, which has to read the
 * rows before the maps because ReadMapData repairs each map against them. From then on mapDatas is
 * the shared list: operations find maps in it by name or by address and sort it again after a
 * change. A new, renamed or copied map is written to disk before the list changes, so a failed
 * write leaves the list as it was.
 */
#include "tools/map_editor/MapEditorEngine.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <set>

#include "framework/Tools.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Text.h"
#include "platform/core/Transform.h"
#include "platform/desktop/LocalClock.h"
#include "platform/storage/FileHelpers.h"
#include "settings/Debug.h"
#include "tools/map_editor/Define.h"

namespace Vexor::MapEditor {

using platform::Error;
using platform::Status;

namespace {

// A static inside the function is built on first use, so a module may install its hook during
// static initialisation, whatever the order of the source files. An empty function means that
// nothing is installed.
std::function<void(MapEditorEngine&)>& WindowOpener() {
  static std::function<void(MapEditorEngine&)> opener;
  return opener;
}

MapEditorEngine::MapRefresher& Refresher() {
  static MapEditorEngine::MapRefresher refresher;
  return refresher;
}

void ForgetHooks() {
  WindowOpener() = nullptr;
  Refresher() = nullptr;
}

// The initialiser is run for its side effect, the registration; nothing reads the flag, hence
// maybe_unused.
[[maybe_unused]] const bool kResetRegistered = platform::GlobalState::Register("MapEditorEngine", &ForgetHooks);

constexpr std::string_view kFileEnd = ".mapdata";

// Full paths go through a folder of no root of its own.
const platform::DataFolder kAnywhere("");

// Each field is zero-padded to a fixed width and the remainders keep it from growing, so month 3
// becomes 03 and the stamp has 14 digits. ParseBackup cuts at that width, and ClearDataFile relies
// on text order being time order.
std::string Stamp(const platform::LocalDateTime& t) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d", t.year % 10000, t.month % 100, t.day % 100, t.hour % 100,
                t.minute % 100, t.second % 100);
  return buf;
}

// "yyyyMMddHHmmss[-n][name].mapdata": the backup's map, time and number.
struct BackupName {
  std::string map;
  std::string stamp;
  int number = 1;
};

// Reads back the names that Backup writes. Anything of another shape gives nullopt, which makes
// ClearDataFile pass over the file. Fourteen digits followed by "-2[cave].mapdata" give the map
// "cave" and number 2.
std::optional<BackupName> ParseBackup(std::string_view file) {
  if (!file.ends_with(std::string("]") + std::string(kFileEnd))) return std::nullopt;
  // The first bracket opens the map name and the last one closes it, so brackets within the name
  // stay part of it.
  const size_t open = file.find('[');
  if (open < 14 || open == std::string_view::npos) return std::nullopt;
  BackupName b;
  b.stamp = std::string(file.substr(0, 14));
  if (b.stamp.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  std::string_view rest = file.substr(14, open - 14);
  // Without a suffix the number stays 1. Backup starts its suffixes at 2, so "-1" and "-0" are not
  // its names and are refused below.
  if (!rest.empty()) {
    if (rest.front() != '-') return std::nullopt;
    rest.remove_prefix(1);
    // The whole suffix has to be digits: for "-2a" the parse stops before the end, and a number
    // too large for an int sets the error code.
    auto r = std::from_chars(rest.data(), rest.data() + rest.size(), b.number);
    if (r.ec != std::errc() || r.ptr != rest.data() + rest.size() || b.number < 2) return std::nullopt;
  }
  // Takes off the ending, one closing bracket and everything up to the opening one. For 14 digits
  // plus "[ab].mapdata" the size is 26, and 26 - 8 - 1 - 15 = 2 characters remain.
  b.map = std::string(file.substr(open + 1, file.size() - kFileEnd.size() - 1 - (open + 1)));
  return b;
}

}  // namespace

void MapEditorEngine::SetWindowOpener(std::function<void(MapEditorEngine&)> opener) {
  WindowOpener() = std::move(opener);
}

void MapEditorEngine::SetMapRefresher(MapRefresher refresher) { Refresher() = std::move(refresher); }

// ---------------------------------------------------------------- start-up

MapEditorEngine::MapEditorEngine() { SetPaths(); }

// Asks for the data folder afresh. If it has no root, the path fields keep their earlier values,
// which is why Writable tests the root and not just the path.
void MapEditorEngine::SetPaths() {
  files_ = platform::DataFolder::ApplicationData();
  if (files_.root().empty()) return;
  exportFilePath = files_.PathOf(kServerGridFile);
  exportClientFilePath = files_.PathOf(kClientGridFile);
  dataFileDir = files_.PathOf(kMapFolder);
}

// Tells whether the paths are known; it does not touch the disk, so a write can still fail after
// it.
Status MapEditorEngine::Writable() const {
  if (files_.root().empty() || dataFileDir.empty()) return Error("the editor has no application data folder");
  return {};
}

void MapEditorEngine::Start() {
  // Comes first so that code reached from the steps below, the window opener included, can already
  // use Instance().
  StoreAsInstance(this);
  using platform::GameObject;
  mapGo = GameObject::Create("map");
  mapDataGo = GameObject::Create("mapdata");
  mapDataGo->transform()->SetParent(mapGo->transform(), false);
  // Pointers to the three members let one loop body fill them; the name is picked by which member
  // the pointer addresses.
  for (auto* field : {&mapTerrainGo, &mapBuildGo, &mapGridGo}) {
    const char* name = field == &mapTerrainGo ? "terrain" : field == &mapBuildGo ? "build" : "grid";
    *field = GameObject::Create(name);
    (*field)->transform()->SetParent(mapDataGo->transform(), false);
  }
  passGridPrefab =
      Tools::LoadAssetAtPath<GameObject>(platform::Format("{0}Grid/gird_can_move.prefab", Define::MapGridPrefabDir));
  limitGridPrefab =
      Tools::LoadAssetAtPath<GameObject>(platform::Format("{0}Grid/gird_limit_move.prefab", Define::MapGridPrefabDir));

  // The preview objects exist by now even if this fails; a failure returns before the opener is
  // called.
  const Status init = Init();
  if (!init) {
    startError_ = init.error().message();
    Debug::LogError("map editor start-up failed: " + platform::LogSafe(startError_));
    Tools::DisplayDialog("Map editor", "The map editor cannot start:\n" + startError_, "OK");
    return;
  }
  // A copy: the opener may install another while it runs.
  if (const auto opener = WindowOpener()) opener(*this);
}

// The order matters: CheckData clears ground ids and drops parts that have no row, so reading maps
// ahead of the rows would strip them. The template steps can follow later because that repair
// looks at the full row tables, not at allTerrians and allParts.
Status MapEditorEngine::Init() {
  SetPaths();
  if (Status s = Writable(); !s) return s;
  if (Status s = ReadConfigTable(); !s) return s;
  if (Status s = ReadMapData(); !s) return s;
  if (Status s = LoadMapTerriansPrefab(); !s) return s;
  return LoadMapPartsPrefab();
}

Status MapEditorEngine::ReadConfigTable() {
  // Each call starts with a new MapConfig and empty tables, so a failing script leaves no rows of
  // an earlier run behind. If only GetParts fails, the terrain rows are filled and the part rows
  // stay empty.
  config_ = std::make_unique<MapConfig>(files_.PathOf(kConfigScriptFolder));
  terrain_cfg_dic.Clear();
  part_cfg_dic.Clear();
  if (Status s = config_->Run(kConfigScript); !s) return s;
  platform::Result<ConfigTable> terrains = config_->Rows("GetTerrains");
  if (!terrains) return terrains.error();
  terrain_cfg_dic = std::move(terrains).value();
  platform::Result<ConfigTable> parts = config_->Rows("GetParts");
  if (!parts) return parts.error();
  part_cfg_dic = std::move(parts).value();
  return {};
}

// Fills usable with the rows whose template file is present. rows and usable must be different
// tables, since usable is emptied before rows is read, and the groups hold pointers into rows.
Status MapEditorEngine::LoadPrefabRows(const char* folder, std::string& dirField, const ConfigTable& rows,
                                       ConfigTable& usable) {
  dirField = files_.PathOf(folder);
  usable.Clear();
  if (!files_.FolderExists(folder)) return Error("no template folder " + dirField);
  // Rows that share a route share a template file: grouped in the order of
  // their first row, each group in row order.
  OrderedMap<std::string, std::vector<const ConfigTable::Entry*>> groups;
  // Grouping means that each route's file is looked for once. It also sets the order: rows 1, 2
  // and 3 with routes a, b and a come out as 1, 3, 2.
  for (const auto& entry : rows) {
    const std::optional<std::string> route = entry.second.Text("route");
    if (!route) {
      Debug::LogWarning("config row \"ID\" " + std::to_string(entry.first) + " has no \"route\" and is left out");
      continue;
    }
    if (groups.Find(*route) == nullptr) groups.Add(*route, {});
    groups.Find(*route)->push_back(&entry);
  }
  for (const auto& [route, members] : groups) {
    // Rows without a template are left out here but stay in the full table, so maps that use their
    // ids keep them.
    if (!kAnywhere.FileExists(dirField + "/" + route + ".prefab")) continue;
    for (const ConfigTable::Entry* e : members) usable.Add(e->first, e->second);
  }
  return {};
}

Status MapEditorEngine::LoadMapTerriansPrefab() {
  return LoadPrefabRows(kTerrainFolder, terrianPrefabDir, terrain_cfg_dic, allTerrians);
}

Status MapEditorEngine::LoadMapPartsPrefab() {
  return LoadPrefabRows(kPartFolder, partPrefabDir, part_cfg_dic, allParts);
}

// ---------------------------------------------------------------- maps

Status MapEditorEngine::ReadMapData() {
  SetPaths();
  // The old list goes before the first check that can fail, so after an error no maps of an
  // earlier read remain listed.
  mapDatas.clear();
  skipped_.clear();
  if (Status s = Writable(); !s) return s;
  if (!files_.FolderExists(kMapFolder)) return {};
  platform::Result<std::vector<platform::DataFolder::Entry>> entries = files_.List(kMapFolder);
  if (!entries) return entries.error();

  // Saves that were killed half-way left their temp files beside the maps.
  std::set<std::string> interrupted;
  for (const auto& e : *entries) {
    // Cuts the temp name back to the file it was meant for: in "cave.mapdata.tmp-1" the match is
    // at 4, and 4 + 8 characters give "cave.mapdata". The set merges several temp files of one map
    // into one sweep.
    const size_t tmp = e.name.find(".mapdata.tmp-");
    if (tmp != std::string::npos) interrupted.insert(dataFileDir + e.name.substr(0, tmp + kFileEnd.size()));
  }
  for (const std::string& target : interrupted) {
    // A sweep that fails is logged and does not stop the maps from being read.
    platform::TempFileSweep sweep = platform::RemoveStaleTempFiles(target);
    for (const std::string& removed : sweep.removed)
      Debug::LogWarning("removed the temp file of a save that never finished: " + platform::LogSafe(removed));
    if (!sweep.status) Debug::LogWarning(platform::LogSafe(sweep.status.error().message()));
  }

  auto skip = [this](const std::string& path, const std::string& reason) {
    skipped_.push_back({path, reason});
    Debug::LogError("map file " + platform::LogSafe(path) +
                    " is skipped and left as it is: " + platform::LogSafe(reason));
  };
  // entry points into the listing above, which therefore has to stay unchanged until the function
  // ends.
  struct Read {
    const platform::DataFolder::Entry* entry;
    std::shared_ptr<MapData> map;
  };
  std::vector<Read> read;
  for (const auto& e : *entries) {
    if (e.kind != platform::DataFolder::Kind::File || !e.name.ends_with(kFileEnd)) continue;
    // A file that is too long, unreadable or malformed costs only itself: it is reported and the
    // loop goes on.
    platform::Result<std::string> bytes = kAnywhere.Read(e.path, kMaxMapFileBytes);
    if (!bytes) {
      skip(e.path, bytes.error().message());
      continue;
    }
    platform::Result<std::shared_ptr<MapData>> map = MapData::Deserialize(*bytes);
    if (!map) {
      skip(e.path, map.error().message());
      continue;
    }
    read.push_back({&e, std::move(map).value()});
  }
  // Two files with one map name (a copy made by hand): the file named after
  // the map is its own, the other is reported; saving writes only the first.
  auto own = [](const Read& r) { return r.entry->name == r.map->name + std::string(kFileEnd); };
  // Holds pointers into read, so this pass starts only once read is complete; a later push_back
  // there could move the elements.
  std::vector<const Read*> kept;
  for (const Read& r : read) {
    auto same = std::find_if(kept.begin(), kept.end(), [&r](const Read* k) { return k->map->name == r.map->name; });
    if (same == kept.end()) {
      kept.push_back(&r);
      continue;
    }
    const Read* loser = &r;
    // The swap replaces the entry in place. If "a copy.mapdata" came first and also holds map "a",
    // then "a.mapdata" takes over its slot and the copy is reported. When neither file is named
    // after the map, the first one listed stays.
    if (own(r) && !own(**same)) std::swap(loser, *same);
    skip(loser->entry->path, "another file holds a map of the same name, \"" + loser->map->name + "\"");
  }
  // Unreadable files and duplicate names are reported in separate passes; sorting by path merges
  // them into one order.
  std::sort(skipped_.begin(), skipped_.end(),
            [](const SkippedFile& a, const SkippedFile& b) { return a.path < b.path; });
  for (const Read* r : kept) {
    // The repair changes the map in memory only; its file keeps the old content until the map is
    // saved.
    r->map->CheckData([this](int32_t id) { return GetTerrainCfg(id) != nullptr; },
                      [this](int32_t id) { return GetPartCfg(id) != nullptr; });
    mapDatas.push_back(r->map);
  }
  SortData();
  return {};
}

void MapEditorEngine::SortData() {
  // Stable, so names that the collator ranks as equal keep their relative order when the list is
  // sorted again.
  std::stable_sort(mapDatas.begin(), mapDatas.end(),
                   [this](const auto& a, const auto& b) { return collator_.Less(a->name, b->name); });
}

std::shared_ptr<MapData> MapEditorEngine::GetMapData(std::string_view mapName) const {
  for (const auto& m : mapDatas)
    if (m->name == mapName) return m;
  return nullptr;
}

// Compares addresses, not names: another object with the same name does not count as listed, and
// the save functions use that to detect a clash.
bool MapEditorEngine::InList(const MapData* data) const {
  return std::any_of(mapDatas.begin(), mapDatas.end(), [data](const auto& m) { return m.get() == data; });
}

// Serialises before touching the file, so a map that cannot be serialised leaves the disk as it
// was. With create set, an existing file makes it fail; otherwise the file is replaced.
Status MapEditorEngine::SaveTo(const MapData& data, const std::string& path, bool create) const {
  if (Status s = Writable(); !s) return s;
  platform::Result<std::string> bytes = data.Serialize();
  if (!bytes) return bytes.error();
  return create ? kAnywhere.Create(path, *bytes) : kAnywhere.Write(path, *bytes);
}

Status MapEditorEngine::AddMapData(const std::shared_ptr<MapData>& data) {
  if (data == nullptr || InList(data.get())) return {};
  if (Status name = MapData::CheckName(data->name); !name) return name;
  // This catches names in the list; the create below also catches files that are not in it, such
  // as ones skipped while reading.
  if (GetMapData(data->name) != nullptr) return Error("a map named \"" + data->name + "\" exists already");
  if (Status s = SaveTo(*data, dataFileDir + data->name + std::string(kFileEnd), /*create=*/true); !s) return s;
  mapDatas.push_back(data);
  SortData();
  return {};
}

Status MapEditorEngine::RemoveMapData(const std::shared_ptr<MapData>& data) {
  if (data == nullptr || !InList(data.get())) return {};
  // Deleting takes one click and asks nothing: the map goes to the backups
  // first, so that it can be brought back.
  if (Status s = Backup(*data); !s) return Error("the map was not deleted, its backup failed: " + s.error().message());
  // Reached only with a backup on disk. The map leaves the list before its file is deleted, so a
  // failed deletion is reported for a map that is no longer listed.
  mapDatas.erase(std::find(mapDatas.begin(), mapDatas.end(), data));
  const std::string path = dataFileDir + data->name + std::string(kFileEnd);
  if (Status s = Writable(); !s) return s;
  // The caller gets the outcome of this deletion; trimming the old backups afterwards is best
  // effort and its status is dropped.
  Status deleted = kAnywhere.Delete(path);
  (void)ClearDataFile();
  return deleted;
}

bool MapEditorEngine::RenameMapData(std::string_view startName, std::string_view newName) {
  const std::shared_ptr<MapData> map = GetMapData(startName);
  // Renaming a map to its present name also ends here, because the lookup of newName finds the map
  // itself.
  if (map == nullptr || GetMapData(newName) != nullptr || !MapData::CheckName(newName)) return false;
  // Built while the map still has its old name, which is needed after the change to find the file
  // to delete.
  const std::string oldPath = dataFileDir + map->name + std::string(kFileEnd);
  const std::string newPath = dataFileDir + std::string(newName) + std::string(kFileEnd);
  // The file under the new name comes first: until it is whole, the map
  // keeps its old name and file.
  MapData renamed = *map;
  renamed.name = std::string(newName);
  if (Status s = SaveTo(renamed, newPath, /*create=*/true); !s) {
    Debug::LogWarning("rename of map \"" + platform::LogSafe(std::string(startName)) +
                      "\" refused: " + platform::LogSafe(s.error().message()));
    return false;
  }
  // The listed object itself is changed, so everyone who holds this map sees the new name, and its
  // place in the sorting may change.
  map->name = std::string(newName);
  SortData();
  // From here the rename counts as done: a missing old file is fine, and one that cannot be
  // deleted is logged while the answer stays true.
  if (kAnywhere.FileExists(oldPath)) {
    if (Status s = kAnywhere.Delete(oldPath); !s)
      Debug::LogWarning("the old file of a renamed map stays: " + platform::LogSafe(s.error().message()));
  }
  return true;
}

bool MapEditorEngine::DuplicateMapData(std::string_view startName, std::string_view newName) {
  const std::shared_ptr<MapData> map = GetMapData(startName);
  if (map == nullptr || GetMapData(newName) != nullptr || !MapData::CheckName(newName)) return false;
  // Copies the map as it is in memory, unsaved edits included. The new name is set before saving
  // because it is stored in the file as well as used for its path.
  std::shared_ptr<MapData> copy = MapData::Clone(map);
  copy->name = std::string(newName);
  if (Status s = SaveTo(*copy, dataFileDir + copy->name + std::string(kFileEnd), /*create=*/true); !s) {
    Debug::LogWarning("copy of map \"" + platform::LogSafe(std::string(startName)) +
                      "\" refused: " + platform::LogSafe(s.error().message()));
    return false;
  }
  mapDatas.push_back(std::move(copy));
  SortData();
  return true;
}

Status MapEditorEngine::SaveMapData(const std::shared_ptr<MapData>& data) {
  if (data == nullptr) return {};
  // The name is about to become a file name, so it is checked here; the overload with a path uses
  // that path as given and checks no name.
  if (Status name = MapData::CheckName(data->name); !name) return name;
  return SaveMapData(data, dataFileDir + data->name + std::string(kFileEnd));
}

Status MapEditorEngine::SaveMapData(const std::shared_ptr<MapData>& data, const std::string& path) {
  if (data == nullptr) return {};
  // A listed map skips the clash test, which would otherwise find the map itself. An unlisted one
  // joins the list only after its file is written.
  const bool listed = InList(data.get());
  if (!listed && GetMapData(data->name) != nullptr) return Error("another map is named \"" + data->name + "\" already");
  if (Status s = SaveTo(*data, path, /*create=*/false); !s) return s;
  if (!listed) {
    mapDatas.push_back(data);
    SortData();
  }
  return {};
}

Status MapEditorEngine::SaveAll() {
  // A copy of the list: a save may re-sort it.
  const std::vector<std::shared_ptr<MapData>> maps = mapDatas;
  // Stops at the first failure: maps before it are saved, those after it are not tried.
  for (const auto& m : maps)
    if (Status s = SaveMapData(m); !s) return s;
  return {};
}

Status MapEditorEngine::Backup(const MapData& data) {
  if (Status s = Writable(); !s) return s;
  const std::string folder = files_.PathOf(kBackupFolder);
  // Taken once, so all attempts below share one stamp and differ only in their number.
  const std::string stamp = Stamp(platform::LocalClock::Now());
  platform::Result<std::string> bytes = data.Serialize();
  if (!bytes) return bytes.error();
  // Create refuses an existing file, so the loop settles on the first free name: no suffix for 1,
  // then -2 up to -999.
  for (int n = 1; n < 1000; ++n) {
    const std::string name =
        stamp + (n > 1 ? "-" + std::to_string(n) : "") + "[" + data.name + "]" + std::string(kFileEnd);
    Status s = kAnywhere.Create(folder + name, *bytes);
    if (s) {
      lastBackup_ = folder + name;
      return {};
    }
    // Only a name that is taken is worth another number; any other error would most likely repeat,
    // so it is returned at once.
    if (s.error().code() != std::errc::file_exists) return s;
  }
  return Error("too many backups of \"" + data.name + "\" within one second");
}

// Writes a backup, not the map's own file; an unlisted map joins the list once that backup exists.
// The status returned at the end is that of the trimming, so an error there can come with a backup
// already written.
Status MapEditorEngine::ExportMap(const std::shared_ptr<MapData>& data) {
  if (data == nullptr) return {};
  const bool listed = InList(data.get());
  if (!listed && GetMapData(data->name) != nullptr) return Error("another map is named \"" + data->name + "\" already");
  if (Status s = Backup(*data); !s) return s;
  if (!listed) {
    mapDatas.push_back(data);
    SortData();
  }
  RefreshMap(data);
  return ClearDataFile();
}

Status MapEditorEngine::ClearDataFile() {
  if (Status s = Writable(); !s) return s;
  if (!files_.FolderExists(kBackupFolder)) return {};
  platform::Result<std::vector<platform::DataFolder::Entry>> entries = files_.List(kBackupFolder);
  if (!entries) return entries.error();
  struct Kept {
    BackupName name;
    std::string path;
  };
  OrderedMap<std::string, std::vector<Kept>> byMap;
  for (const auto& e : *entries) {
    if (e.kind != platform::DataFolder::Kind::File) continue;
    std::optional<BackupName> b = ParseBackup(e.name);
    if (!b) continue;
    if (byMap.Find(b->map) == nullptr) byMap.Add(b->map, {});
    // Since C++17 the object of a call is evaluated before its arguments, so Find has used b->map
    // before b is moved from.
    byMap.Find(b->map)->push_back({std::move(*b), e.path});
  }
  Status result;
  for (auto& [map, backups] : byMap) {
    // Newest first: equal-width stamps compare as text, while the number compares as an int, so
    // that -10 ranks above -9.
    std::sort(backups.begin(), backups.end(), [](const Kept& a, const Kept& b) {
      return a.name.stamp != b.name.stamp ? a.name.stamp > b.name.stamp : a.name.number > b.name.number;
    });
    // With 7 backups of a map, indexes 5 and 6 are deleted. A failure does not end the loop; the
    // first one is kept as the result.
    for (size_t i = kBackupsKept; i < backups.size(); ++i) {
      for (const std::string& path : {backups[i].path, backups[i].path + ".meta"}) {
        if (Status s = kAnywhere.Delete(path); !s && result) result = s;
      }
    }
  }
  return result;
}

void MapEditorEngine::RefreshMap(const std::shared_ptr<MapData>& data) {
  if (data == nullptr) return;
  // Calls a copy, so the hook may be replaced while it runs.
  if (const MapRefresher refresher = Refresher()) refresher(*this, data);
}

// ---------------------------------------------------------------- exports

GridExport MapEditorEngine::Exporter() const { return GridExport(allTerrians, allParts); }

// The exporter is made for each call from allTerrians and allParts, so it is given only rows whose
// template file was found.
platform::Result<ExportGridTable> MapEditorEngine::GetMapExportGridData(const MapData& data) const {
  return Exporter().Records(data);
}

Status MapEditorEngine::ExportGridFiles() {
  if (Status s = Writable(); !s) return s;
  exportFilePath = files_.PathOf(kServerGridFile);
  exportClientFilePath = files_.PathOf(kClientGridFile);
  // Both texts are built before anything is written, so an error in either leaves the two files
  // untouched.
  auto texts = Exporter().ServerAndClientText(mapDatas);
  if (!texts) return texts.error();
  return kAnywhere.WriteTogether({{exportFilePath, texts->first}, {exportClientFilePath, texts->second}});
}

// Replaces the server file alone; the client file keeps what it had, so after a map has changed
// the two can differ until the other is exported too.
Status MapEditorEngine::ExportMapData() {
  if (Status s = Writable(); !s) return s;
  exportFilePath = files_.PathOf(kServerGridFile);
  auto text = Exporter().ServerText(mapDatas);
  if (!text) return text.error();
  return kAnywhere.Write(exportFilePath, *text);
}

Status MapEditorEngine::ExportClientMapData() {
  if (Status s = Writable(); !s) return s;
  exportClientFilePath = files_.PathOf(kClientGridFile);
  auto text = Exporter().ClientText(mapDatas);
  if (!text) return text.error();
  return kAnywhere.Write(exportClientFilePath, *text);
}

Status MapEditorEngine::ExportClientMapData(const MapData& data) {
  if (Status s = Writable(); !s) return s;
  // The name becomes part of the file name: map "cave" is written to "map_cave.json". That file
  // lies in the map folder, but ReadMapData passes over it because of its ending.
  if (Status name = MapData::CheckName(data.name); !name) return name;
  auto text = Exporter().SingleMapText(data);
  if (!text) return text.error();
  return kAnywhere.Write(files_.PathOf(kMapFolder) + platform::Format("map_{0}.json", data.name), *text);
}

}  // namespace Vexor::MapEditor
