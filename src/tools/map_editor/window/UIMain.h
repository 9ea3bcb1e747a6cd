#pragma once
// The map editor's one window: the map file list, the ground and part
// lists with their thumbnails, the grid view of the open map, and the
// commands on maps and cells. It keeps the open map, the chosen ground
// piece or part, the selected cells and the edit mode; it changes the map
// model directly and asks the engine (MapEditorEngine::Instance()) for
// list, file, export and preview work. Results show only in the tip line.
//
// Every widget handler runs guarded: an error out of a command shows the
// tip "操作失败" with its message and the editor goes on.
//
// Coordinates: a cell's grid coordinates are its position in the map
// (posX the line, posY the row); its display coordinates add the map's
// offset. The user types display coordinates; the selection and the lists
// hold grid coordinates.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "framework/UIBase.h"
#include "platform/core/Math.h"
#include "tools/map_editor/MapData.h"
#include "tools/map_editor/window/Capture.h"
#include "tools/map_editor/window/Lib_MapGrid.h"
#include "tools/map_editor/window/Lib_MapTerrian.h"
#include "tools/map_editor/window/UIMainMono.h"

namespace Vexor::MapEditor {

class MapEditorEngine;

class UIMain : public SingletonUI<UIMain> {
 public:
  // The tip a second click of the reset button needs, and the one shown
  // for an error out of a command.
  static constexpr const char* kResetConfirmTip = "再次点击重置以清空地图";
  static constexpr const char* kFailedTip = "操作失败\n{0}";

  UIMain();

  // ---- State, in the order the editor knows it.
  platform::Ref<UIMainMono> mono;
  int viewControl_status = 0;
  std::shared_ptr<MapData> mapData;
  std::optional<MapTerrian> curMapTerrian;
  std::optional<MapPart> curMapPart;
  std::map<std::pair<int32_t, int32_t>, platform::Ref<Lib_MapGrid>> grid_libs;
  std::vector<GridPos> choice_grids;
  platform::Ref<platform::render::Camera> camera_terrain;
  platform::Ref<platform::render::Camera> camera_part;
  platform::Ref<Capture> capture;
  float mScale = 0;
  std::map<int32_t, platform::Ref<platform::GameObject>> terrain_objs;
  std::map<int32_t, platform::Ref<platform::GameObject>> part_objs;
  std::map<int32_t, platform::Ref<Lib_MapTerrian>> terrain_libs;
  std::map<int32_t, platform::Ref<Lib_MapPart>> part_libs;
  std::map<int32_t, MapTerrian> terrain_assets;
  std::map<int32_t, MapPart> part_assets;
  int showLine_grids = 0, showRow_grids = 0;
  int showLine_files = 0, showLine_ground = 0, showLine_part = 0;

  UIMainMono* Mono();

  // ---- Screen slots: only the start does anything.
  void DoStart() override;
  void DoUpdate(int) override {}
  void DoLateUpdate() override {}
  void DoClose() override {}
  void Init();

  // ---- Map file commands.
  void OnClickControlTipOk();
  void OnClickNew();
  void OnClickSave();
  void OnClickExport();
  void OnClickExportMap();
  void OnClickNewClose();
  void OnClickNewOk();
  void OnClickRenameClose();
  void OnClickRenameOk();
  void OnClickDuplicateClose();
  void OnClickDuplicateOk();
  void OnClickOpenMap(const std::string& mapName);
  void OnClickDuplicateMap(const std::string& mapName);
  void OnClickRenameMap(const std::string& mapName);
  void OnClickDeleteMap(const std::string& mapName);

  // ---- Modes and view helpers.
  void OnClickGround() { ChangeViewControl(1); }
  void OnClickPart() { ChangeViewControl(2); }
  void OnSetMoveArea() { ChangeViewControl(3); }
  void OnSetGridType() { ChangeViewControl(4); }
  void OnResetGridPos() { ChangeViewControl(5); }
  void ResetData();
  void ChangeViewControl(int status);
  void ResetChoiceAsset();
  void ShowControlTip(const std::string& content);
  void RefreshViewControl(bool isRefreshGrid);
  void RefreshViewProperty();
  void RefeshNewGroup();
  void RefeshNormaGroup();
  float GetScale() const;
  void OnChangeViewScale(float value);
  void ChangeSlider(float value);
  static float GetHeigh(int heigh_lv);

  // ---- Views (lists, grid, scrolling).
  void RefreshFileArea(bool isReset);
  void RefreshGroundArea(bool isReset);
  void RefreshPartArea(bool isReset);
  void ReRefreshGroundArea();
  void ReRefreshPartArea();
  void RefreshViewGrid(bool isReset);
  void OnViewScrollRectChanged(platform::Vector2 pos);
  void OnFilesScrollRectChanged(platform::Vector2 pos);
  void OnGroundScrollRectChanged(platform::Vector2 pos);
  void OnPartScrollRectChanged(platform::Vector2 pos);
  static bool CheckScrollRectChanged(platform::Vector2 pos, platform::Transform* trContent, int& showLine, int& showRow,
                                     platform::Vector2 size);
  static bool CheckScrollRectChanged(platform::Vector2 pos, platform::Transform* trContent, int& showLine, float sizeY);

  // ---- Selection and cell edits.
  void OnClickGrid(int32_t posX, int32_t posY);
  void OnClickTerrain(int32_t id);
  void OnClickPart(int32_t id);
  void OnChoiceArea();
  void OnClickChoiceAll();
  void OnClickCancelChoice();
  void OnClickReset();
  void OnGroundOK();
  void OnGroundDelete();
  void OnPartOK();
  void OnPartDelete();
  void OnMoveAreaOK();
  void OnMoveAreaDelete();
  void OnGridTypeOK();
  void OnGridTypeDelete();
  void OnResetGridPosOk();
  bool IsChoieGrid(const GridPos* gridPos) const;
  bool IsHavePart(const GridPos* gridPos) const;
  void RomvePart(const GridPos* gridPos);
  static bool IsGridPosSame(const GridPos* pos1, const GridPos* pos2);

  // Runs a widget handler: an error out of it shows kFailedTip; any handler
  // but the reset button's takes back a pending reset confirmation.
  void Guarded(const std::function<void()>& handler, bool isReset = false);

 private:
  MapEditorEngine& Engine() const;
  template <class Lib, class Piece>
  void RefreshPieceArea(bool isReset, bool terrain);
  template <class Lib>
  void ReRefreshPieceArea(const std::map<int32_t, platform::Ref<Lib>>& libs, bool terrain);
  void ShowCell(Lib_MapGrid& lib, const MapGrid& cell, int32_t x, int32_t y);
  void ClearChoice();
  void AddChoice(GridPos pos);
  void EditDone(bool gridFirst);
  static int64_t Key(int32_t x, int32_t y) { return (static_cast<int64_t>(x) << 32) | static_cast<uint32_t>(y); }

  // The selection's positions, so that "is this cell selected" does not
  // walk the selection (select-all followed by a place stays linear).
  std::unordered_set<int64_t> choice_index_;
  bool resetArmed_ = false;
};

// Makes the engine open this window at its start (depth MainFront), with
// the window asset's components registered.
void InstallMapEditorWindow();

// Text helpers of the window, locale-free: the trimmed text; a whole number
// or a finite decimal number that is the whole trimmed text, else none; a
// number in its plain shortest form (2.5, 3, 0.55).
std::string TrimText(std::string_view text);
std::optional<int32_t> ReadInt(std::string_view text);
std::optional<float> ReadFloat(std::string_view text);
std::string PlainNumber(float value);

}  // namespace Vexor::MapEditor
