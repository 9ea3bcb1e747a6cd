// The window's views: the map file list, the two piece lists with their
// thumbnails, and the grid view, each built only for what its scroll window
// shows.

#include <algorithm>
#include <cmath>

#include "framework/Tools.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/Text.h"
#include "platform/gui/RectTransform.h"
#include "tools/map_editor/MapEditorEngine.h"
#include "tools/map_editor/window/Lib_MapFile.h"
#include "tools/map_editor/window/UIMain.h"

namespace Vexor::MapEditor {

using platform::GameObject;
using platform::Transform;
using platform::Vector2;
using platform::gui::RectTransform;
using platform::gui::ScrollRect;

namespace {

// The content's child `index`, or a new copy of the template appended.
GameObject* ItemAt(Transform* content, GameObject* tpl, int index) {
  // An item already under the content is reused with the texts and listeners an earlier refresh
  // left on it, so callers must overwrite both and activate it again after HideChild.
  if (content->childCount() > index) return content->GetChild(index)->gameObject();
  return platform::Instantiate(tpl, content);
}

void SetShown(platform::Component* c, bool shown) {
  if (c != nullptr) c->gameObject()->SetActive(shown);
}

// Gives the content its new size when asked or when it changed, back at
// the origin, scrolling along an axis exactly when the view is smaller.
void SizeContent(ScrollRect* view, Transform* content, Vector2 size, bool isReset, bool bothAxes) {
  RectTransform* rect = RectTransform::Of(content->gameObject());
  if (rect == nullptr) return;
  // The scroll handlers refresh with isReset false. Leaving here when the size is unchanged keeps
  // the scroll position, which the move to the origin below would throw away.
  if (!isReset && rect->sizeDelta == size) return;
  rect->sizeDelta = size;
  content->set_localPosition({0, 0, 0});
  if (view == nullptr) return;
  const RectTransform* own = RectTransform::Of(view->gameObject());
  // Without a RectTransform the view counts as 0 by 0, so content of positive size turns scrolling
  // on.
  const Vector2 viewSize = own ? own->rect().size() : Vector2{};
  view->vertical = viewSize.y < size.y;
  if (view->verticalScrollbar) view->verticalScrollbar->gameObject()->SetActive(view->vertical);
  if (bothAxes) {
    view->horizontal = viewSize.x < size.x;
    if (view->horizontalScrollbar) view->horizontalScrollbar->gameObject()->SetActive(view->horizontal);
  }
}

// The ascending order makes position k mean the same piece in RefreshPieceArea, which places the
// items, and in ReRefreshPieceArea, which only shows or hides them.
std::vector<int32_t> SortedIds(const ConfigTable& rows) {
  std::vector<int32_t> ids;
  for (const auto& [id, row] : rows) ids.push_back(id);
  std::sort(ids.begin(), ids.end());
  return ids;
}

// Three rows of four are shown from firstRow on: with firstRow 1 these are k 4 to 15.
bool RowShown(int k, int firstRow) { return k / 4 >= firstRow && k / 4 <= firstRow + 2; }

}  // namespace

bool UIMain::CheckScrollRectChanged(Vector2, Transform* trContent, int& showLine, int& showRow, Vector2 size) {
  const platform::Vector3 p = trContent->localPosition();
  const int line = std::max(0, static_cast<int>(std::floor(p.y / size.y)));
  const int row = std::max(0, static_cast<int>(std::floor(-p.x / size.x)));
  if (line == showLine && row == showRow) return false;
  showLine = line;
  showRow = row;
  return true;
}

bool UIMain::CheckScrollRectChanged(Vector2, Transform* trContent, int& showLine, float sizeY) {
  const int line = std::max(0, static_cast<int>(std::floor(trContent->localPosition().y / sizeY)));
  if (line == showLine) return false;
  showLine = line;
  return true;
}

void UIMain::OnViewScrollRectChanged(Vector2 pos) {
  if (!mapData) return;
  const float s = GetScale();
  if (CheckScrollRectChanged(pos, Mono()->tr_view_content.get(), showLine_grids, showRow_grids, {100 * s, 100 * s}))
    RefreshViewGrid(false);
}

void UIMain::OnFilesScrollRectChanged(Vector2 pos) {
  if (CheckScrollRectChanged(pos, Mono()->tr_files_content.get(), showLine_files, 30)) RefreshFileArea(false);
}

void UIMain::OnGroundScrollRectChanged(Vector2 pos) {
  // Only visibility is redone here, as a full refresh would rewire the items and could queue their
  // thumbnails again. 110 must match the row pitch in RefreshPieceArea.
  if (CheckScrollRectChanged(pos, Mono()->tr_ground_content.get(), showLine_ground, 110)) ReRefreshGroundArea();
}

void UIMain::OnPartScrollRectChanged(Vector2 pos) {
  if (CheckScrollRectChanged(pos, Mono()->tr_part_content.get(), showLine_part, 110)) ReRefreshPartArea();
}

void UIMain::RefreshFileArea(bool isReset) {
  UIMainMono* m = Mono();
  Transform* content = m->tr_files_content.get();
  Tools::HideChild(content);
  const auto& maps = Engine().mapDatas;
  const int count = static_cast<int>(maps.size());
  // At most four items are filled: with 10 maps and showLine_files 8, only maps 8 and 9.
  for (int k = std::max(0, showLine_files); k < std::min(count, showLine_files + 4); ++k) {
    const std::string name = maps[static_cast<size_t>(k)]->name;
    GameObject* go = ItemAt(content, m->scene_file_temp.get(), k);
    if (go == nullptr) continue;
    go->set_name(platform::Format("map_file_{0}", name));
    go->transform()->set_localPosition({0, -30.0f * static_cast<float>(k), 0});
    go->SetActive(true);
    auto* lib = go->GetComponent<Lib_MapFile>();
    if (lib == nullptr) continue;
    lib->text_name->text = name;
    // Old listeners go first, or a click on a reused item would also act on the file it showed
    // before. The inner lambda copies the name, so it stays valid after this loop pass and does
    // not depend on the file's place in the list.
    auto wire = [this, &name](platform::gui::Button* button, void (UIMain::*handler)(const std::string&)) {
      button->onClick.RemoveAllListeners();
      button->onClick.AddListener([this, name, handler] { Guarded([&] { (this->*handler)(name); }); });
    };
    wire(lib->btn_open.get(), &UIMain::OnClickOpenMap);
    wire(lib->btn_duplicate.get(), &UIMain::OnClickDuplicateMap);
    wire(lib->btn_rename.get(), &UIMain::OnClickRenameMap);
    wire(lib->btn_delete.get(), &UIMain::OnClickDeleteMap);
  }
  SizeContent(m->srollRect_scene_files.get(), content, {388, 30.0f * static_cast<float>(count)}, isReset, false);
}

// Rebuilds one piece list with its maps from id to item and id to piece, and queues a thumbnail
// for a piece whose model and camera target exist. Rows out of view are built too, since
// ReRefreshPieceArea reveals them later and ShowCell takes its icons from them. Lib, Piece and
// terrain must name the same list, as in the two wrappers below: the types pick the maps, the flag
// picks the rest.
template <class Lib, class Piece>
void UIMain::RefreshPieceArea(bool isReset, bool terrain) {
  UIMainMono* m = Mono();
  Transform* content = (terrain ? m->tr_ground_content : m->tr_part_content).get();
  GameObject* tpl = (terrain ? m->ground_asset_temp : m->part_asset_temp).get();
  Tools::HideChild(content);
  auto& libs = [&]() -> std::map<int32_t, platform::Ref<Lib>>& {
    if constexpr (std::is_same_v<Lib, Lib_MapTerrian>)
      return terrain_libs;
    else
      return part_libs;
  }();
  auto& assets = [&]() -> std::map<int32_t, Piece>& {
    if constexpr (std::is_same_v<Lib, Lib_MapTerrian>)
      return terrain_assets;
    else
      return part_assets;
  }();
  libs.clear();
  assets.clear();
  const ConfigTable& rows = terrain ? Engine().allTerrians : Engine().allParts;
  platform::render::Camera* camera = (terrain ? camera_terrain : camera_part).get();
  auto& objs = terrain ? terrain_objs : part_objs;
  const int firstRow = terrain ? showLine_ground : showLine_part;
  const std::vector<int32_t> ids = SortedIds(rows);
  for (int k = 0; k < static_cast<int>(ids.size()); ++k) {
    const int32_t id = ids[static_cast<size_t>(k)];
    GameObject* go = ItemAt(content, tpl, k);
    if (go == nullptr) continue;
    go->set_name(platform::Format(terrain ? "ground_{0}" : "part_{0}", id));
    // Four columns: k 5 lands in column 1 of row 1, at (97, -110).
    go->transform()->set_localPosition({static_cast<float>(k % 4) * 97, -static_cast<float>(k / 4) * 110, 0});
    go->SetActive(true);
    Lib* lib = go->GetComponent<Lib>();
    if (lib == nullptr) continue;
    SetShown(lib->image_choice.get(), false);
    const ConfigRow* row = terrain ? Engine().GetTerrainCfg(id) : Engine().GetPartCfg(id);
    lib->text_name->text = row ? row->Text("name").value_or("") : "";
    if (platform::gui::Button* icon = lib->IconButton()) {
      icon->onClick.RemoveAllListeners();
      icon->onClick.AddListener(
          [this, id, terrain] { Guarded([&] { terrain ? OnClickTerrain(id) : OnClickPart(id); }); });
    }
    // A camera without a render target has no size to capture: no request.
    auto obj = objs.find(id);
    if (capture && camera != nullptr && camera->targetTexture && obj != objs.end()) {
      const auto* target = camera->targetTexture.get();
      capture->CaptureByCamera(
          CapTureInfo(camera, lib->image_ico.get(), obj->second.get(),
                      platform::Rect(0, 0, static_cast<float>(target->width()), static_cast<float>(target->height()))));
    }
    libs[id] = lib;
    Piece piece;
    piece.id = id;
    assets[id] = piece;
    if (!RowShown(k, firstRow)) go->SetActive(false);
  }
  // Nine ids end in row 2, giving a height of 110 * 2 + 120 = 340; an empty list still gets 120.
  const int lastRow = ids.empty() ? 0 : (static_cast<int>(ids.size()) - 1) / 4;
  RectTransform* rect = RectTransform::Of(content->gameObject());
  const float width = rect ? rect->sizeDelta.x : 0;
  SizeContent((terrain ? m->srollRect_ground_assets : m->srollRect_part_assets).get(), content,
              {width, 110.0f * static_cast<float>(lastRow) + 120}, isReset, false);
}

void UIMain::RefreshGroundArea(bool isReset) { RefreshPieceArea<Lib_MapTerrian, MapTerrian>(isReset, true); }
void UIMain::RefreshPartArea(bool isReset) { RefreshPieceArea<Lib_MapPart, MapPart>(isReset, false); }

// The scroll path: shows the rows at the new first line with the items the last RefreshPieceArea
// recorded, without rewiring or capturing anything.
template <class Lib>
void UIMain::ReRefreshPieceArea(const std::map<int32_t, platform::Ref<Lib>>& libs, bool terrain) {
  UIMainMono* m = Mono();
  Tools::HideChild((terrain ? m->tr_ground_content : m->tr_part_content).get());
  const std::vector<int32_t> ids = SortedIds(terrain ? Engine().allTerrians : Engine().allParts);
  const int firstRow = terrain ? showLine_ground : showLine_part;
  for (int k = 0; k < static_cast<int>(ids.size()); ++k) {
    auto it = libs.find(ids[static_cast<size_t>(k)]);
    // k also counts ids that have no item, so the rows stay in step with the positions
    // RefreshPieceArea gave.
    if (it != libs.end() && it->second) it->second->gameObject()->SetActive(RowShown(k, firstRow));
  }
}

void UIMain::ReRefreshGroundArea() { ReRefreshPieceArea(terrain_libs, true); }
void UIMain::ReRefreshPartArea() { ReRefreshPieceArea(part_libs, false); }

// Rebuilds the visible cells from mapData and records their items in grid_libs by line and row.
// The content is hidden before the map check, so without a map no old cell stays in view.
void UIMain::RefreshViewGrid(bool isReset) {
  UIMainMono* m = Mono();
  Transform* content = m->tr_view_content.get();
  Tools::HideChild(content);
  if (!mapData) return;
  grid_libs.clear();
  const double zoom = GetScale();
  // The view holds 5 lines by 9 rows at zoom 1 and more when zoomed out: 10 by 18 at 0.5.
  const double lineEnd = showLine_grids + 5 / zoom, rowEnd = showRow_grids + 9 / zoom;
  int n = 0;
  const int32_t lastLine = static_cast<int32_t>(std::min<double>(mapData->gird_line, std::ceil(lineEnd)));
  const int32_t lastRow = static_cast<int32_t>(std::min<double>(mapData->gird_row, std::ceil(rowEnd)));
  for (int32_t x = std::max(0, showLine_grids); x < lastLine; ++x) {
    // The negated test also ends the loop when the bound is NaN.
    if (!(x < lineEnd)) break;
    for (int32_t y = std::max(0, showRow_grids); y < lastRow; ++y) {
      if (!(y < rowEnd)) break;
      const MapGrid* cell = mapData->GetGrid(x, y);
      if (cell == nullptr) continue;
      // n counts items used, not the cell's place in the map, so the pool need only be as large as
      // the visible part.
      GameObject* go = ItemAt(content, m->grid_temp.get(), n++);
      if (go == nullptr) continue;
      Lib_MapGrid* lib = go->GetComponent<Lib_MapGrid>();
      if (lib == nullptr) continue;
      // Display coordinates are the indices plus the map's offset, summed in 64 bits so a large
      // offset cannot overflow. The name must be set before ShowCell, which copies it into
      // text_pos.
      go->set_name(platform::Format("{0} - {1}", static_cast<int64_t>(x) + mapData->offsetPos.posX,
                                    static_cast<int64_t>(y) + mapData->offsetPos.posY));
      // x is the line and runs down, y is the row and runs right: cell (2, 3) sits at (300, -200).
      go->transform()->set_localPosition({static_cast<float>(y) * 100, -static_cast<float>(x) * 100, 0});
      go->SetActive(true);
      ShowCell(*lib, *cell, x, y);
      grid_libs[{x, y}] = lib;
    }
  }
  // Rows give the width and lines the height, plus 10: 12 lines of 20 rows make 2010 by 1210.
  SizeContent(m->srollRect_grids.get(), content,
              {static_cast<float>(mapData->gird_row) * 100 + 10, static_cast<float>(mapData->gird_line) * 100 + 10},
              isReset, true);
}

void UIMain::ShowCell(Lib_MapGrid& lib, const MapGrid& cell, int32_t x, int32_t y) {
  lib.btn_choice->onClick.RemoveAllListeners();
  // The listener keeps the indices, not the cell reference, so it holds nothing that points into
  // mapData.
  lib.btn_choice->onClick.AddListener([this, x, y] { Guarded([&] { OnClickGrid(x, y); }); });
  const GridPos pos(x, y);
  SetShown(lib.image_choice.get(), IsChoieGrid(&pos));

  const int mode = viewControl_status;
  const bool walk = mode == 3 || mode == 4;
  SetShown(lib.image_canMove.get(), walk && cell.isValid);
  SetShown(lib.image_limitMove.get(), walk && !cell.isValid);
  for (auto* t : {&lib.text_grid_heigh, &lib.text_grid_week_heigh, &lib.text_grid_fly_heigh})
    SetShown(t->get(), mode == 3);
  SetShown(lib.text_grid_type.get(), mode == 4);
  SetShown(lib.text_grid_type_name.get(), mode == 4);
  if (mode == 3) {
    lib.text_grid_heigh->text = cell.heigh != 0 ? PlainNumber(cell.heigh) : "";
    // The other two heights appear only where they differ from heigh: 5, 2, 5 shows 5 and 2 and
    // leaves the last blank, while a weekHeigh of 0 beside a heigh of 5 is still written.
    lib.text_grid_week_heigh->text = cell.weekHeigh != cell.heigh ? PlainNumber(cell.weekHeigh) : "";
    lib.text_grid_fly_heigh->text = cell.flyHeigh != cell.heigh ? PlainNumber(cell.flyHeigh) : "";
  } else if (mode == 4) {
    lib.text_grid_type->text = cell.type != 0 ? std::to_string(cell.type) : "";
    lib.text_grid_type_name->text = cell.typeName;
  }

  // Null when the cell has no terrain, its id is not positive or the id has no config row; the
  // icon is hidden in these cases alike.
  const ConfigRow* groundRow =
      cell.terrian && cell.terrian->id > 0 ? Engine().GetTerrainCfg(cell.terrian->id) : nullptr;
  const MapPart* part = mapData->GetPart(x, y);
  SetShown(lib.text_grid_name.get(), mode == 1 || mode == 2);
  SetShown(lib.text_grid_id.get(), mode == 1 || mode == 2);
  std::string name, id;
  if (mode == 1 && groundRow != nullptr) {
    name = groundRow->Text("name").value_or("");
    id = std::to_string(cell.terrian->id);
  } else if (mode == 2 && part != nullptr && part->id >= 1) {
    if (const ConfigRow* row = Engine().GetPartCfg(part->id)) {
      name = row->Text("name").value_or("");
      id = std::to_string(part->id);
    }
  }
  // Written even when empty, so a reused item loses the caption of the piece it showed before.
  if (mode == 1 || mode == 2) {
    lib.text_grid_name->text = name;
    lib.text_grid_id->text = id;
  }

  // A piece without a list item (its template was not found) has no icon.
  if (groundRow != nullptr) {
    // The icon is the sprite the terrain list's item holds at this moment, so that list has to be
    // filled before the grid is drawn.
    auto it = terrain_libs.find(cell.terrian->id);
    lib.image_terrain->sprite =
        it != terrain_libs.end() && it->second && it->second->image_ico ? it->second->image_ico->sprite.get() : nullptr;
    lib.text_terrain_rotate->text = cell.terrian->rotate != 0 ? platform::Format("[T-R]{0}", cell.terrian->rotate) : "";
    lib.text_birth_pos_id->text = cell.terrian->birth_id >= 1 ? platform::Format("[B]{0}", cell.terrian->birth_id) : "";
    SetShown(lib.image_terrain.get(), true);
    SetShown(lib.text_birth_pos_id.get(), true);
  } else {
    SetShown(lib.image_terrain.get(), false);
    SetShown(lib.text_birth_pos_id.get(), false);
  }
  if (part != nullptr) {
    auto it = part_libs.find(part->id);
    lib.image_part->sprite =
        it != part_libs.end() && it->second && it->second->image_ico ? it->second->image_ico->sprite.get() : nullptr;
    lib.text_part_heigh->text = part->heigh != 0 ? "[P-H]" + PlainNumber(part->heigh) : "";
    lib.text_part_rotate->text = part->rotate != 0 ? platform::Format("[P-R]{0}", part->rotate) : "";
    SetShown(lib.image_part.get(), true);
  } else {
    SetShown(lib.image_part.get(), false);
  }
  lib.text_pos->text = lib.gameObject()->name();
}

}  // namespace Vexor::MapEditor
