#pragma once
// The map editor's engine: one component in the editor's scene that owns the
// maps and their files, the configuration rows of its private Lua state, the
// preview's roots and records, and the grid exports. The editor window calls
// it through Instance(); everything runs on the main thread.
//
// File operations answer with a Status: what failed and where, for the
// window's tip line. Nothing here loses a map: saves replace a file through
// a complete temp file, a rename or a copy never writes over a file that is
// there already, a deleted map is backed up first, and a file that cannot be
// read is skipped and reported, never overwritten.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Singleton.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Result.h"
#include "platform/desktop/Collator.h"
#include "platform/desktop/DataFolder.h"
#include "tools/map_editor/GridExport.h"
#include "tools/map_editor/MapConfig.h"
#include "tools/map_editor/MapData.h"
#include "tools/map_editor/OrderedMap.h"

namespace Vexor::MapEditor {

class MapEditorEngine : public SingletonMono<MapEditorEngine> {
 public:
  // Preview records (what the 3D preview shows for a cell key).
  struct SceneTerrain {
    MapTerrian data;
    platform::Ref<platform::GameObject> go;
  };
  struct SceneGrid {
    MapGrid data;
    platform::Ref<platform::GameObject> go;
  };
  struct ScenePart {
    MapPart data;
    platform::Ref<platform::GameObject> go;
  };

  // A map file that could not be read at start: left as it is, and reported.
  struct SkippedFile {
    std::string path;
    std::string reason;
  };

  // Folders and files, relative to the application data folder.
  static constexpr const char* kMapFolder = "/../Assets/Data/mapdata/";
  static constexpr const char* kBackupFolder = "/../Assets/Scene/SceneRes/MapEditorOutput/data/";
  static constexpr const char* kServerGridFile = "/../Assets/Data/mapdata/server/map.json";
  static constexpr const char* kClientGridFile = "/../Assets/Data/mapdata/client/map.json";
  static constexpr const char* kConfigScriptFolder = "/Scripts/Corvane/Lua";
  static constexpr const char* kConfigScript = "Common/Tools";
  static constexpr const char* kTerrainFolder = "/../Assets/Model/Terrain";
  static constexpr const char* kPartFolder = "/../Assets/Model/Build";
  // Backups kept per map.
  static constexpr size_t kBackupsKept = 5;
  // Longest map file read.
  static constexpr size_t kMaxMapFileBytes = 512u << 20;

  // ---- Fields, in the order the editor's parts know them.
  std::vector<std::shared_ptr<MapData>> mapDatas;  // sorted by name
  ConfigTable allTerrians;                         // terrain rows whose template file exists
  ConfigTable allParts;                            // part rows whose template file exists
  std::string dataFileDir;                         // the map folder
  std::string terrianPrefabDir;
  std::string partPrefabDir;
  std::string exportFilePath;        // the server grid file
  std::string exportClientFilePath;  // the client grid file
  platform::Ref<platform::GameObject> mapGo, mapDataGo, mapTerrainGo, mapBuildGo, mapGridGo;
  platform::Ref<platform::GameObject> passGridPrefab, limitGridPrefab;
  std::map<int32_t, platform::Ref<platform::GameObject>> terrainPrefabs, partPrefabs;
  ConfigTable terrain_cfg_dic;  // every row of GetTerrains, by "ID"
  ConfigTable part_cfg_dic;     // every row of GetParts, by "ID"
  OrderedMap<int32_t, SceneTerrain> sceneTerrains;
  OrderedMap<int32_t, ScenePart> sceneParts;
  OrderedMap<int32_t, SceneGrid> sceneGrids;

  // The paths follow the application data folder as it is now (and again
  // at ReadMapData). Without one, every file operation fails: the editor
  // writes only below the project.
  MapEditorEngine();

  // ---- Start-up.

  // Makes this component the instance, builds the preview roots
  // "map" > "mapdata" > "terrain", "build", "grid", loads the two cell
  // markers, runs Init and then opens the window (SetWindowOpener). When
  // Init fails, the window stays shut (with rows missing, loading would
  // drop the parts and ground ids of every map, and a save would lose
  // them): the error is logged, shown in a dialog and kept in startError().
  void Start() override;
  // ReadConfigTable, ReadMapData, LoadMapTerriansPrefab, LoadMapPartsPrefab;
  // the first error stops it.
  platform::Status Init();
  // Runs the map config script in the editor's own Lua state and fills
  // terrain_cfg_dic and part_cfg_dic.
  platform::Status ReadConfigTable();
  // allTerrians / allParts: the rows whose template file exists, by route.
  platform::Status LoadMapTerriansPrefab();
  platform::Status LoadMapPartsPrefab();

  const std::string& startError() const { return startError_; }
  // What opens the editor window once start-up succeeded (the window's
  // module installs it); none: no window.
  static void SetWindowOpener(std::function<void(MapEditorEngine&)> opener);

  // ---- Maps and their files.

  // Sets the paths and reads every "*.mapdata" file of the map folder
  // (files only, in name order), repairing each against the rows. A file
  // that cannot be read is skipped, logged and listed in skippedFiles();
  // temp files of saves that never finished are removed. A missing map
  // folder leaves the list empty.
  platform::Status ReadMapData();
  const std::vector<SkippedFile>& skippedFiles() const { return skipped_; }

  // Sorts mapDatas by name in the tools' locale (platform::Collator).
  void SortData();
  // The first map of that exact name (case-sensitive); none.
  std::shared_ptr<MapData> GetMapData(std::string_view mapName) const;

  // A new map: its file is created (never over an existing file), then it
  // joins the list. None, or a map in the list already: nothing.
  platform::Status AddMapData(const std::shared_ptr<MapData>& data);
  // Backs the map up, then takes it out of the list and deletes its file.
  // A map not in the list: nothing.
  platform::Status RemoveMapData(const std::shared_ptr<MapData>& data);
  // False when no map has startName, newName is taken or not a valid name,
  // or the file under the new name cannot be created (a file is there
  // already); the map then keeps its old name. Otherwise the file under the
  // new name is written first, the old one deleted after.
  [[nodiscard]] bool RenameMapData(std::string_view startName, std::string_view newName);
  // A deep copy under the new name, its file created first; false as for
  // a rename.
  [[nodiscard]] bool DuplicateMapData(std::string_view startName, std::string_view newName);

  // Writes the map's file (the map folder + name + ".mapdata"); a map not
  // in the list joins it. Refused for a name another map of the list has.
  platform::Status SaveMapData(const std::shared_ptr<MapData>& data);
  // The same to the given file (its folder must exist).
  platform::Status SaveMapData(const std::shared_ptr<MapData>& data, const std::string& path);
  platform::Status SaveAll();

  // A timestamped backup "yyyyMMddHHmmss[name].mapdata" in the backup
  // folder ("yyyyMMddHHmmss-2[name].mapdata" and so on within one second),
  // then RefreshMap and ClearDataFile.
  platform::Status ExportMap(const std::shared_ptr<MapData>& data);
  // The file the latest backup went to (what an export reports); empty
  // before the first.
  const std::string& lastBackupPath() const { return lastBackup_; }
  // Keeps the kBackupsKept newest backups of each map, by the time in their
  // names, with their ".meta" files; files of other names are left alone.
  platform::Status ClearDataFile();

  const ConfigRow* GetTerrainCfg(int32_t id) const { return terrain_cfg_dic.Find(id); }
  const ConfigRow* GetPartCfg(int32_t id) const { return part_cfg_dic.Find(id); }

  // ---- The preview: brings it in line with a map through what the 3D
  // preview installs (SetMapRefresher); none for none.
  void RefreshMap(const std::shared_ptr<MapData>& data);
  using MapRefresher = std::function<void(MapEditorEngine&, const std::shared_ptr<MapData>&)>;
  static void SetMapRefresher(MapRefresher refresher);

  // ---- Grid exports (GridExport.h).
  static int32_t GetGridPosId(const GridPos& pos) { return GridExport::GridPosId(pos); }
  platform::Result<ExportGridTable> GetMapExportGridData(const MapData& data) const;
  // The server and the client grid file of all maps, built first and
  // replaced together, so the two never disagree. What the window's export
  // command calls.
  platform::Status ExportGridFiles();
  // One of them alone.
  platform::Status ExportMapData();
  platform::Status ExportClientMapData();
  // The client layout of one map in "map_<name>.json" beside the map files.
  platform::Status ExportClientMapData(const MapData& data);

 private:
  void SetPaths();
  platform::Status Writable() const;
  platform::Status SaveTo(const MapData& data, const std::string& path, bool create) const;
  platform::Status Backup(const MapData& data);
  platform::Status LoadPrefabRows(const char* folder, std::string& dirField, const ConfigTable& rows,
                                  ConfigTable& usable);
  GridExport Exporter() const;
  bool InList(const MapData* data) const;

  platform::DataFolder files_ = platform::DataFolder::ApplicationData();
  platform::Collator collator_;
  std::unique_ptr<MapConfig> config_;
  std::vector<SkippedFile> skipped_;
  std::string startError_;
  std::string lastBackup_;
};

}  // namespace Vexor::MapEditor
