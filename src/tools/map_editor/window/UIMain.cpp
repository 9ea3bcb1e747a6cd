/*
 * Drives the map editor's main window: it wires buttons, slider and scroll areas to handlers,
 * keeps track of the open map, and shows the panels for the current view. The opener installed at
 * the end creates the window, DoStart then fetches its widgets, and Init connects them. Handlers
 * change maps through the engine and then redraw the parts of the window concerned, with failures
 * shown in the tip box. The shared state is mapData, viewControl_status and the chosen ground or
 * part asset; a handler sets these before it calls the refresh methods, which only read them.
 */
#include "tools/map_editor/window/UIMain.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <exception>
#include <utility>

#include "framework/Tools.h"
#include "framework/UIHandler.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/Text.h"
#include "tools/map_editor/Define.h"
#include "tools/map_editor/MapEditorEngine.h"

namespace Vexor::MapEditor {

using platform::GameObject;

// ---------------------------------------------------------------- text helpers

std::string TrimText(std::string_view text) {
  const char* ws = " \t\n\r\f\v";
  const size_t a = text.find_first_not_of(ws);
  // Blank text has to leave here, since substr with npos as its start would throw.
  if (a == std::string_view::npos) return {};
  const size_t b = text.find_last_not_of(ws);
  return std::string(text.substr(a, b - a + 1));
}

// Accepts the text only if the number fills it after trimming: " 12 " gives 12 and "-3" gives -3,
// while "12a", "1.5", "+5" and values beyond 32 bits give nothing.
std::optional<int32_t> ReadInt(std::string_view text) {
  const std::string t = TrimText(text);
  int32_t v = 0;
  const char* end = t.data() + t.size();
  auto [p, ec] = std::from_chars(t.data(), end, v);
  if (t.empty() || ec != std::errc() || p != end) return std::nullopt;
  return v;
}

// Follows the same whole-text rule as ReadInt, with a point as decimal mark whatever the locale:
// "1e3" gives 1000, "1,5" gives nothing. from_chars also reads "inf" and "nan", hence the isfinite
// test.
std::optional<float> ReadFloat(std::string_view text) {
  const std::string t = TrimText(text);
  float v = 0;
  const char* end = t.data() + t.size();
  auto [p, ec] = std::from_chars(t.data(), end, v, std::chars_format::fixed | std::chars_format::scientific);
  if (t.empty() || ec != std::errc() || p != end || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Writes the shortest text that reads back as the same float, so 0.2f becomes "0.2" and 1 becomes
// "1", independent of the locale.
std::string PlainNumber(float value) {
  char buf[32];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, p) : std::string();
}

// ---------------------------------------------------------------- the window

UIMain::UIMain() {
  type = EUIType::Main;
  assetName = "Main";
  Utility::SetBit(state, State_Main, true);
  Utility::SetBit(state, State_NeedMask, false);
}

UIMainMono* UIMain::Mono() {
  if (!mono) mono = GetUIMono<UIMainMono>();
  return mono.get();
}

MapEditorEngine& UIMain::Engine() const { return *MapEditorEngine::Instance(); }

// Runs a handler and turns a std::exception into a tip, so it does not reach the widget's event
// code; whatever the handler changed before the throw stays changed. Anything but the reset
// button's handler first clears resetArmed_, so an armed reset does not outlast another guarded
// action, scrolling and zooming included.
void UIMain::Guarded(const std::function<void()>& handler, bool isReset) {
  if (!isReset) resetArmed_ = false;
  try {
    handler();
  } catch (const std::exception& e) {
    ShowControlTip(platform::Format(kFailedTip, e.what()));
  }
}

void UIMain::DoStart() {
  mono = GetUIMono<UIMainMono>();
  // Init reads mono without a check, so it may run only once the widgets were found.
  if (mono) Init();
}

void UIMain::Init() {
  UIMainMono* m = mono.get();
  m->normal_go->SetActive(true);
  m->new_map_go->SetActive(false);
  m->rename_map_go->SetActive(false);
  m->duplicate_map_go->SetActive(false);
  m->control_tip_go->SetActive(false);

  // The stored callback outlives this call, so it copies the handler pointer and the flag. The
  // inner lambda may capture by reference because Guarded runs it at once.
  auto reg = [this](platform::gui::Button* button, void (UIMain::*handler)(), bool isReset = false) {
    Register(button,
             std::function<void()>([this, handler, isReset] { Guarded([&] { (this->*handler)(); }, isReset); }));
  };
  reg(m->btn_control_tip_ok.get(), &UIMain::OnClickControlTipOk);
  reg(m->btn_new.get(), &UIMain::OnClickNew);
  reg(m->btn_save.get(), &UIMain::OnClickSave);
  reg(m->btn_export.get(), &UIMain::OnClickExport);
  reg(m->btn_export_map.get(), &UIMain::OnClickExportMap);
  reg(m->btn_new_map_close.get(), &UIMain::OnClickNewClose);
  reg(m->btn_new_map_ok.get(), &UIMain::OnClickNewOk);
  reg(m->btn_rename_close.get(), &UIMain::OnClickRenameClose);
  reg(m->btn_rename_ok.get(), &UIMain::OnClickRenameOk);
  reg(m->btn_duplicate_close.get(), &UIMain::OnClickDuplicateClose);
  reg(m->btn_duplicate_ok.get(), &UIMain::OnClickDuplicateOk);
  reg(m->btn_ground.get(), &UIMain::OnClickGround);
  // OnClickPart is overloaded; the cast picks the version without arguments.
  reg(m->btn_part.get(), static_cast<void (UIMain::*)()>(&UIMain::OnClickPart));
  reg(m->btn_set_moveArea.get(), &UIMain::OnSetMoveArea);
  reg(m->btn_set_gridType.get(), &UIMain::OnSetGridType);
  reg(m->btn_reset_gridPos.get(), &UIMain::OnResetGridPos);
  reg(m->btn_cancel_choice.get(), &UIMain::OnClickCancelChoice);
  reg(m->btn_choice_all.get(), &UIMain::OnClickChoiceAll);
  reg(m->btn_reset.get(), &UIMain::OnClickReset, true);
  reg(m->btn_choice_area.get(), &UIMain::OnChoiceArea);
  reg(m->btn_ground_ok.get(), &UIMain::OnGroundOK);
  reg(m->btn_ground_delete.get(), &UIMain::OnGroundDelete);
  reg(m->btn_part_ok.get(), &UIMain::OnPartOK);
  reg(m->btn_part_delete.get(), &UIMain::OnPartDelete);
  reg(m->btn_gridType_ok.get(), &UIMain::OnGridTypeOK);
  reg(m->btn_gridType_delete.get(), &UIMain::OnGridTypeDelete);
  reg(m->btn_moveArea_ok.get(), &UIMain::OnMoveAreaOK);
  reg(m->btn_moveArea_delete.get(), &UIMain::OnMoveAreaDelete);
  reg(m->btn_resetGridPos_ok.get(), &UIMain::OnResetGridPosOk);

  m->slider_view_scale->onValueChanged.AddListener([this](float v) { Guarded([&] { OnChangeViewScale(v); }); });
  m->slider_view_scale->set_value(1);
  // Called directly as well, so the scale is applied even if set_value raised no event. If it did,
  // the second call finds the scale unchanged and returns.
  OnChangeViewScale(m->slider_view_scale->value());

  using V2 = platform::Vector2;
  m->srollRect_grids->onValueChanged.AddListener([this](V2 p) { Guarded([&] { OnViewScrollRectChanged(p); }); });
  m->srollRect_scene_files->onValueChanged.AddListener([this](V2 p) { Guarded([&] { OnFilesScrollRectChanged(p); }); });
  m->srollRect_ground_assets->onValueChanged.AddListener(
      [this](V2 p) { Guarded([&] { OnGroundScrollRectChanged(p); }); });
  m->srollRect_part_assets->onValueChanged.AddListener([this](V2 p) { Guarded([&] { OnPartScrollRectChanged(p); }); });

  auto* groundLib = m->ground_asset_temp ? m->ground_asset_temp->GetComponent<Lib_MapTerrian>() : nullptr;
  auto* partLib = m->part_asset_temp ? m->part_asset_temp->GetComponent<Lib_MapPart>() : nullptr;
  // A template item without its library component leaves the camera null, and the models step
  // below then makes no thumbnails for that kind.
  camera_terrain = groundLib ? groundLib->renderCamera.get() : nullptr;
  camera_part = partLib ? partLib->renderCamera.get() : nullptr;
  terrain_objs.clear();
  part_objs.clear();

  // The thumbnail models, one hidden copy per piece under the template
  // item's model holder.
  auto models = [](const ConfigTable& rows, const char* folder, Lib_MapPiece* lib,
                   std::map<int32_t, platform::Ref<GameObject>>& objs) {
    if (lib == nullptr || !lib->goodsGo) return;
    std::vector<int32_t> ids;
    for (const auto& [id, row] : rows) ids.push_back(id);
    // The copies are made in ascending id order, whatever order the table iterates in: ids 30, 2,
    // 11 are handled as 2, 11, 30.
    std::sort(ids.begin(), ids.end());
    for (int32_t id : ids) {
      const std::string route = rows.Find(id)->Text("route").value_or("");
      GameObject* tpl = Tools::LoadAssetAtPath<GameObject>(
          platform::Format("{0}{1}/{2}.prefab", Define::MapPrefabDir, folder, route));
      // A row whose prefab cannot be loaded gets no entry in objs, so code that looks up a model
      // by id must expect a miss.
      if (tpl == nullptr) continue;
      GameObject* copy = platform::Instantiate(tpl, lib->goodsGo->transform());
      if (copy == nullptr) continue;
      copy->set_name(tpl->name());
      objs[id] = copy;
    }
    Tools::HideChild(lib->goodsGo->transform());
  };
  models(Engine().allTerrians, "Terrain", groundLib, terrain_objs);
  models(Engine().allParts, "Build", partLib, part_objs);

  capture = m->gameObject()->AddComponent<Capture>();

  // Starts without an open map, so the view refresh that follows takes its no-map branch. The
  // switch to view 1 comes last and does nothing if that is already the status.
  ResetData();
  RefreshFileArea(true);
  RefreshGroundArea(true);
  RefreshPartArea(true);
  ChangeViewControl(1);
}

// ---------------------------------------------------------------- file commands

void UIMain::OnClickControlTipOk() { Mono()->control_tip_go->SetActive(false); }

void UIMain::OnClickNew() { RefeshNewGroup(); }
void UIMain::OnClickNewClose() { RefeshNormaGroup(); }

// Checks everything before it changes anything. An empty or taken name, or a size that is missing
// or below 1, returns silently and leaves the form open; the other failures show a tip.
void UIMain::OnClickNewOk() {
  UIMainMono* m = Mono();
  const std::string name = TrimText(m->inputField_sceneName->text());
  if (name.empty() || Engine().GetMapData(name) != nullptr) return;
  // A size that is not a whole number counts as empty.
  const std::optional<int32_t> rows = ReadInt(m->inputField_len->text());
  const std::optional<int32_t> lines = ReadInt(m->inputField_width->text());
  if (!rows || !lines || *rows < 1 || *lines < 1) return;
  if (platform::Status s = MapData::CheckName(name); !s)
    return ShowControlTip(platform::Format(kFailedTip, s.error().message()));
  // The length field gives the rows and the width field the lines, and lines come first: length 5
  // and width 3 become MapData(name, type, 3, 5), with posX running from 0 to 2 and posY from 0 to
  // 4.
  if (platform::Status s = MapData::CheckSize(*lines, *rows); !s)
    return ShowControlTip(platform::Format(kFailedTip, s.error().message()));
  // The dropdown counts from 0 and the scene types used here from 1, so the first entry becomes
  // type 1.
  const auto type = static_cast<SCENE_TYPE>(m->dropdown_scene_type->value() + 1);
  auto map = std::make_shared<MapData>(name, type, *lines, *rows);
  // The file first: a map whose file cannot be made is not opened as new.
  if (platform::Status s = Engine().AddMapData(map); !s)
    return ShowControlTip(platform::Format(kFailedTip, s.error().message()));
  // ResetChoiceAsset goes first because it needs the chosen ids to find the highlights to hide,
  // and ResetData drops those ids. ResetData also clears mapData, so the new map is assigned after
  // it.
  ResetChoiceAsset();
  ResetData();
  mapData = map;
  Engine().RefreshMap(mapData);
  RefreshFileArea(true);
  RefeshNormaGroup();
}

void UIMain::OnClickOpenMap(const std::string& mapName) {
  std::shared_ptr<MapData> map = Engine().GetMapData(mapName);
  if (map == nullptr) return;
  ResetChoiceAsset();
  Engine().RefreshMap(map);
  ResetData();
  // Set directly, since ChangeViewControl would return early when the view is already 1. The two
  // refreshes below need both the status and mapData in place; without a map the first would hide
  // the view.
  viewControl_status = 1;
  mapData = map;
  RefreshViewControl(true);
  RefreshViewProperty();
}

void UIMain::OnClickDuplicateMap(const std::string& mapName) {
  if (Engine().GetMapData(mapName) == nullptr) return;
  UIMainMono* m = Mono();
  m->duplicate_map_go->SetActive(true);
  // The label also carries state: OnClickDuplicateOk reads the source map's name back from it. The
  // rename dialog does the same with text_start_name.
  m->text_duplicate_start_name->text = mapName;
  m->inputField_duplicate->set_text("");
}

void UIMain::OnClickRenameMap(const std::string& mapName) {
  if (Engine().GetMapData(mapName) == nullptr) return;
  UIMainMono* m = Mono();
  m->rename_map_go->SetActive(true);
  m->text_start_name->text = mapName;
  m->inputField_rename->set_text("");
}

void UIMain::OnClickRenameOk() {
  UIMainMono* m = Mono();
  const std::string name = TrimText(m->inputField_rename->text());
  if (name.empty()) return ShowControlTip("请输入新名称");
  // Every refusal by the engine gets this one tip, and the dialog stays open for another try.
  if (!Engine().RenameMapData(m->text_start_name->text, name)) return ShowControlTip("不能重名");
  m->rename_map_go->SetActive(false);
  RefreshFileArea(false);
  // Rewrites the scene name on display, in case the open map was the one renamed. The grid does
  // not depend on the name, so it is not redrawn.
  if (mapData) RefreshViewControl(false);
}

void UIMain::OnClickDuplicateOk() {
  UIMainMono* m = Mono();
  const std::string name = TrimText(m->inputField_duplicate->text());
  if (name.empty()) return ShowControlTip("请输入新名称");
  if (!Engine().DuplicateMapData(m->text_duplicate_start_name->text, name)) return ShowControlTip("不能重名");
  m->duplicate_map_go->SetActive(false);
  RefreshFileArea(false);
}

void UIMain::OnClickRenameClose() { Mono()->rename_map_go->SetActive(false); }
void UIMain::OnClickDuplicateClose() { Mono()->duplicate_map_go->SetActive(false); }

void UIMain::OnClickDeleteMap(const std::string& mapName) {
  std::shared_ptr<MapData> map = Engine().GetMapData(mapName);
  if (map == nullptr) return;
  // The engine backs the map up before it deletes its file; without the
  // backup nothing is deleted.
  if (platform::Status s = Engine().RemoveMapData(map); !s)
    ShowControlTip(platform::Format(kFailedTip, s.error().message()));
  // Runs after a failure too, so the list is redrawn whatever the outcome.
  RefreshFileArea(true);
}

void UIMain::OnClickSave() {
  if (!mapData) return;
  const std::string path = Engine().dataFileDir + mapData->name + Define::MapDataFileEnds;
  if (platform::Status s = Engine().SaveMapData(mapData); !s)
    return ShowControlTip(platform::Format("保存文件失败\n{0}\n{1}", path, s.error().message()));
  RefreshFileArea(true);
  ShowControlTip(platform::Format("保存文件成功\n{0}", path));
}

void UIMain::OnClickExport() {
  const std::string& path = Engine().exportFilePath;
  // A default status counts as success, so with no map open the grid export still runs. With one
  // open, a failed save skips the export and its error is the one shown.
  platform::Status s;
  if (mapData) s = Engine().SaveMapData(mapData);
  // Both grid files together, so the server's and the client's never disagree.
  if (s) s = Engine().ExportGridFiles();
  if (!s) return ShowControlTip(platform::Format("导出文件失败\n{0}\n{1}", path, s.error().message()));
  ShowControlTip(platform::Format("导出文件成功\n{0}", path));
}

void UIMain::OnClickExportMap() {
  if (!mapData) return ShowControlTip("没有打开地图");
  // Used by the failure tip only; on success the tip names the path the engine reports.
  const std::string wanted = platform::Format("{0}{1}.prefab", Define::MapOutPutDir, mapData->name);
  platform::Status s = Engine().SaveMapData(mapData);
  if (s) s = Engine().ExportMap(mapData);
  if (!s) return ShowControlTip(platform::Format("导出地图失败\n{0}\n{1}", wanted, s.error().message()));
  // The file the export wrote: the map's backup.
  ShowControlTip(platform::Format("导出地图成功\n{0}", Engine().lastBackupPath()));
}

// ---------------------------------------------------------------- modes and views

void UIMain::ResetData() {
  // Forgets the chosen assets without touching their highlights, so a caller that may have one lit
  // runs ResetChoiceAsset first.
  mapData = nullptr;
  curMapTerrian.reset();
  curMapPart.reset();
  ClearChoice();
}

// Choosing the current view again changes nothing and keeps the chosen asset. A real switch always
// drops that asset, but clears the cell choice only for views 3 to 5, so going from 1 to 2 does
// not call ClearChoice. The grid is refreshed here, which is why RefreshViewControl is told not to
// do it.
void UIMain::ChangeViewControl(int status) {
  if (status == viewControl_status) return;
  viewControl_status = status;
  ResetChoiceAsset();
  if (status >= 3 && status <= 5) ClearChoice();
  RefreshViewGrid(false);
  RefreshViewControl(false);
  RefreshViewProperty();
}

void UIMain::ResetChoiceAsset() {
  if (curMapTerrian) {
    auto it = terrain_libs.find(curMapTerrian->id);
    // A library item may not exist for the id; then only the highlight step is skipped and the
    // choice is still dropped.
    if (it != terrain_libs.end() && it->second && it->second->image_choice)
      it->second->image_choice->gameObject()->SetActive(false);
    curMapTerrian.reset();
  }
  if (curMapPart) {
    auto it = part_libs.find(curMapPart->id);
    if (it != part_libs.end() && it->second && it->second->image_choice)
      it->second->image_choice->gameObject()->SetActive(false);
    curMapPart.reset();
  }
}

void UIMain::ShowControlTip(const std::string& content) {
  UIMainMono* m = Mono();
  m->text_control_tip->text = content;
  m->control_tip_go->SetActive(true);
}

// Switches all view markers off and both hide images on, then turns on what the current status
// needs, so nothing remains from the previous view. Without an open map it stops after the first
// half and also hides the ground and part property panels.
void UIMain::RefreshViewControl(bool isRefreshGrid) {
  UIMainMono* m = Mono();
  m->normal_view_go->SetActive(false);
  for (auto* image : {&m->image_choice_ground, &m->image_choice_part, &m->image_choice_moveArea,
                      &m->image_choice_gridType, &m->image_choice_reset_gridPos})
    (*image)->gameObject()->SetActive(false);
  m->image_ground_hide->gameObject()->SetActive(true);
  m->image_part_hide->gameObject()->SetActive(true);
  if (!mapData) {
    m->normal_property_ground_go->SetActive(false);
    m->normal_property_part_go->SetActive(false);
    return;
  }
  m->normal_view_go->SetActive(true);
  m->text_scene_name->text = mapData->name;
  m->text_scene_type->text = mapData->GetSceneTypeName();
  if (isRefreshGrid) RefreshViewGrid(true);
  switch (viewControl_status) {
    case 1:
      m->image_ground_hide->gameObject()->SetActive(false);
      m->image_choice_ground->gameObject()->SetActive(true);
      m->ground_assets_go->SetActive(true);
      break;
    case 2:
      m->image_part_hide->gameObject()->SetActive(false);
      m->image_choice_part->gameObject()->SetActive(true);
      m->part_assets_go->SetActive(true);
      break;
    case 3: m->image_choice_moveArea->gameObject()->SetActive(true); break;
    case 4: m->image_choice_gridType->gameObject()->SetActive(true); break;
    case 5: m->image_choice_reset_gridPos->gameObject()->SetActive(true); break;
    default: break;
  }
}

// Hides every property panel, then shows those of the current view. Views 1 and 2 show nothing
// until an asset is chosen, and view 5 shows its own panel without the shared choice panel.
void UIMain::RefreshViewProperty() {
  UIMainMono* m = Mono();
  for (auto* go :
       {&m->normal_property_choice_go, &m->normal_property_ground_go, &m->normal_property_part_go,
        &m->normal_property_moveArea_go, &m->normal_property_gridType_go, &m->normal_property_resetGridPos_go})
    (*go)->SetActive(false);
  // A missing config row or field shows as empty text, so values of the previous asset do not
  // linger.
  auto show = [](const ConfigRow* row, platform::gui::Text* id, platform::gui::Text* name) {
    id->text = row ? row->Text("ID").value_or("") : "";
    name->text = row ? row->Text("name").value_or("") : "";
  };
  switch (viewControl_status) {
    case 1:
      if (!curMapTerrian) break;
      m->normal_property_choice_go->SetActive(true);
      m->normal_property_ground_go->SetActive(true);
      show(Engine().GetTerrainCfg(curMapTerrian->id), m->text_ground_id.get(), m->text_ground_name.get());
      break;
    case 2:
      if (!curMapPart) break;
      m->normal_property_choice_go->SetActive(true);
      m->normal_property_part_go->SetActive(true);
      show(Engine().GetPartCfg(curMapPart->id), m->text_part_id.get(), m->text_part_name.get());
      break;
    case 3:
      m->normal_property_choice_go->SetActive(true);
      m->normal_property_moveArea_go->SetActive(true);
      break;
    case 4:
      m->normal_property_choice_go->SetActive(true);
      m->normal_property_gridType_go->SetActive(true);
      break;
    case 5: m->normal_property_resetGridPos_go->SetActive(true); break;
    default: break;
  }
}

void UIMain::RefeshNewGroup() {
  UIMainMono* m = Mono();
  m->new_map_go->SetActive(true);
  m->normal_go->SetActive(false);
  m->dropdown_scene_type->set_value(0);
  m->inputField_len->set_text("");
  m->inputField_width->set_text("");
}

// Serves both cancelling and finishing the new-map form, so cancelling also drops the chosen
// asset. An open map stays open and its grid is redrawn.
void UIMain::RefeshNormaGroup() {
  UIMainMono* m = Mono();
  m->new_map_go->SetActive(false);
  m->normal_go->SetActive(true);
  ResetChoiceAsset();
  RefreshViewControl(true);
  RefreshViewProperty();
}

// Reads mono directly because a const method cannot call the lazy Mono(), so the widgets must
// already be fetched. The result stays within 0.2 and 1: a slider at 0.05 gives 0.2.
float UIMain::GetScale() const { return std::clamp(mono->slider_view_scale->value(), 0.2f, 1.0f); }

void UIMain::OnChangeViewScale(float) {
  const float s = GetScale();
  // Saves a grid refresh when clamping hides the change: moving the slider from 0.1 to 0.05 yields
  // 0.2 both times.
  if (s == mScale) return;
  mScale = s;
  UIMainMono* m = Mono();
  m->tr_view_content->set_localScale({s, s, s});
  m->text_view_scale->text = PlainNumber(s);
  RefreshViewGrid(true);
}

// Moves only the slider, by a relative amount; the scale follows through the listener that Init
// attached. An inactive slider is left alone.
void UIMain::ChangeSlider(float value) {
  platform::gui::Slider* slider = Mono()->slider_view_scale.get();
  if (slider->gameObject()->activeSelf()) slider->set_value(slider->value() + value);
}

// Level 0 is the highest and level 3 is zero height. The steps are uneven (4, 2, 1, 0, -1, -2,
// -4), hence a table and not a formula. A level outside 0 to 6 gives 0, the same as level 3.
float UIMain::GetHeigh(int heigh_lv) {
  switch (heigh_lv) {
    case 0: return 4;
    case 1: return 2;
    case 2: return 1;
    case 3: return 0;
    case 4: return -1;
    case 5: return -2;
    case 6: return -4;
    default: return 0;
  }
}

// ---------------------------------------------------------------- opening

void InstallMapEditorWindow() {
  // The component types are registered up front, before the opener can create a window that uses
  // them. The opener is only stored here.
  RegisterWindowComponents();
  MapEditorEngine::SetWindowOpener([](MapEditorEngine&) {
    UIHandler* handler = UIHandler::Instance();
    // The UI root is set up on the first opening only; later openings reuse it.
    if (!handler->ui_root) handler->Init();
    handler->CreateUI<UIMain, UIMainMono>(UIHandler::EUIDepth::MainFront);
  });
}

}  // namespace Vexor::MapEditor
