// The window's selection and cell edit commands. Every command changes the
// open map in place; the preview and the grid view follow after each.

#include <algorithm>

#include "platform/core/Text.h"
#include "tools/map_editor/MapEditorEngine.h"
#include "tools/map_editor/window/UIMain.h"

namespace Vexor::MapEditor {

namespace {
// A rotation dropdown's index: 1 to 3 are quarter turns, anything else none.
int32_t Rotation(const platform::gui::Dropdown* d) {
  // A missing dropdown reads as index 0, so it gives no rotation instead of failing.
  const int k = d ? d->value() : 0;
  // The result is in degrees: index 1 gives 90, 2 gives 180, 3 gives 270, and 0 or 4 gives 0.
  return k >= 1 && k <= 3 ? k * 90 : 0;
}
}  // namespace

// The list and the key set hold the same cells and must be emptied together: IsChoieGrid asks the
// set, while the edit commands walk the list.
void UIMain::ClearChoice() {
  choice_grids.clear();
  choice_index_.clear();
}

// Does not look for duplicates. Callers either clear first or have found the cell unselected,
// because OnClickGrid takes out one list entry per cell and a second one would stay behind.
void UIMain::AddChoice(GridPos pos) {
  choice_grids.push_back(pos);
  choice_index_.insert(Key(pos.posX, pos.posY));
}

bool UIMain::IsChoieGrid(const GridPos* gridPos) const {
  return gridPos != nullptr && choice_index_.count(Key(gridPos->posX, gridPos->posY)) != 0;
}

bool UIMain::IsHavePart(const GridPos* gridPos) const {
  return gridPos != nullptr && mapData && mapData->GetPart(gridPos->posX, gridPos->posY) != nullptr;
}

// Takes the part off the model only; the caller runs EditDone to make the views follow.
void UIMain::RomvePart(const GridPos* gridPos) {
  if (gridPos != nullptr && mapData) mapData->parts.Remove(*gridPos);
}

bool UIMain::IsGridPosSame(const GridPos* pos1, const GridPos* pos2) {
  return pos1 != nullptr && pos2 != nullptr && pos1->posX == pos2->posX && pos1->posY == pos2->posY;
}

// Ends an edit command by bringing both views up to date; the flag only picks which goes first.
// Ground, part and reset commands pass false (preview first); move area, grid type and offset
// commands pass true (grid first).
void UIMain::EditDone(bool gridFirst) {
  if (gridFirst) RefreshViewGrid(false);
  Engine().RefreshMap(mapData);
  if (!gridFirst) RefreshViewGrid(false);
}

// A click on a selected cell takes just that cell out, whatever the mode. A click on another cell
// adds it when the mode's brush is on, and otherwise makes it the whole selection.
void UIMain::OnClickGrid(int32_t posX, int32_t posY) {
  const GridPos pos(posX, posY);
  if (IsChoieGrid(&pos)) {
    auto it = std::find(choice_grids.begin(), choice_grids.end(), pos);
    if (it != choice_grids.end()) choice_grids.erase(it);
    choice_index_.erase(Key(posX, posY));
    RefreshViewGrid(false);
    return;
  }
  UIMainMono* m = Mono();
  // Modes 1 to 4 each have their own brush toggle. Any other mode gets none, so clicks there
  // select one cell at a time, which suits mode 5, where OnResetGridPosOk wants exactly one.
  const platform::gui::Toggle* brush = viewControl_status == 1   ? m->toggle_ground_brush.get()
                                       : viewControl_status == 2 ? m->toggle_part_brush.get()
                                       : viewControl_status == 3 ? m->toggle_moveArea_brush.get()
                                       : viewControl_status == 4 ? m->toggle_gridType_brush.get()
                                                                 : nullptr;
  if (brush == nullptr || !brush->isOn()) ClearChoice();
  AddChoice(pos);
  RefreshViewGrid(false);
}

// Choosing the piece already chosen changes nothing, so its height from the last placing is kept.
// Another id starts from a fresh MapTerrian with only the id set.
void UIMain::OnClickTerrain(int32_t id) {
  if (curMapTerrian && curMapTerrian->id == id) return;
  ResetChoiceAsset();
  MapTerrian piece;
  piece.id = id;
  curMapTerrian = piece;
  // The list item may be absent; the piece is still chosen then, only without its highlight.
  auto it = terrain_libs.find(id);
  if (it != terrain_libs.end() && it->second && it->second->image_choice)
    it->second->image_choice->gameObject()->SetActive(true);
  RefreshViewProperty();
}

void UIMain::OnClickPart(int32_t id) {
  if (curMapPart && curMapPart->id == id) return;
  ResetChoiceAsset();
  MapPart part;
  part.id = id;
  curMapPart = part;
  auto it = part_libs.find(id);
  if (it != part_libs.end() && it->second && it->second->image_choice)
    it->second->image_choice->gameObject()->SetActive(true);
  RefreshViewProperty();
}

void UIMain::OnChoiceArea() {
  if (!mapData) return;
  UIMainMono* m = Mono();
  // A field that is not a whole number counts as empty.
  const auto l1 = ReadInt(m->inputField_choice_start_line->text());
  const auto r1 = ReadInt(m->inputField_choice_start_row->text());
  const auto l2 = ReadInt(m->inputField_choice_end_line->text());
  const auto r2 = ReadInt(m->inputField_choice_end_row->text());
  if (!l1 || !r1 || !l2 || !r2) return;
  // Both corners belong to the area, so equal corners select one cell. Reversed or negative bounds
  // are refused before ClearChoice, which leaves the old selection as it was.
  if (*r1 > *r2 || *l1 > *l2 || *l1 < 0 || *r1 < 0 || *l2 < 0 || *r2 < 0) return;
  ClearChoice();
  // Only the part of the rectangle that lies on the map is walked, so a huge
  // typed area costs no more than the map.
  const int64_t ox = mapData->offsetPos.posX, oy = mapData->offsetPos.posY;
  // Typed display coordinates become grid coordinates by taking off the offset, in 64 bits so the
  // subtraction cannot overflow. With offset 10 and 20 lines, typing 5 to 15 gives -5 to 5, cut to
  // 0 to 5. An area wholly off the map leaves from above to, so the loop does not run and the
  // selection ends up empty.
  const int64_t xFrom = std::max<int64_t>(*l1 - ox, 0), xTo = std::min<int64_t>(*l2 - ox, mapData->gird_line - 1);
  const int64_t yFrom = std::max<int64_t>(*r1 - oy, 0), yTo = std::min<int64_t>(*r2 - oy, mapData->gird_row - 1);
  for (int64_t x = xFrom; x <= xTo; ++x)
    for (int64_t y = yFrom; y <= yTo; ++y) AddChoice(GridPos(static_cast<int32_t>(x), static_cast<int32_t>(y)));
  RefreshViewGrid(false);
}

void UIMain::OnClickChoiceAll() {
  if (!mapData) return;
  ClearChoice();
  choice_grids.reserve(mapData->grids.size());
  for (const MapGrid& g : mapData->grids) AddChoice(g.pos);
  RefreshViewGrid(false);
}

void UIMain::OnClickCancelChoice() {
  ClearChoice();
  RefreshViewGrid(false);
}

void UIMain::OnClickReset() {
  if (!mapData) return;
  // Emptying a whole map is asked for twice: the first click only arms it.
  if (!resetArmed_) {
    resetArmed_ = true;
    ShowControlTip(kResetConfirmTip);
    return;
  }
  resetArmed_ = false;
  // Every cell loses its ground and becomes valid again; its heights, type and type name are not
  // touched, nor is the selection.
  for (MapGrid& g : mapData->grids) {
    g.terrian.reset();
    g.isValid = true;
  }
  mapData->parts.Clear();
  EditDone(false);
}

// The height goes into the chosen piece before it is cloned, so each copy carries it. Rotation and
// birth number are set on the copies alone. Ground already on a cell is replaced.
void UIMain::OnGroundOK() {
  if (!curMapTerrian || choice_grids.empty() || !mapData) return;
  UIMainMono* m = Mono();
  curMapTerrian->heigh = ReadFloat(m->inputField_ground_heigh->text()).value_or(0);
  const int32_t rotate = Rotation(m->dropdown_ground_rotate.get());
  // A birth number that is not a whole number counts as empty.
  const int32_t birth = ReadInt(m->inputField_player_birthPos->text()).value_or(-1);
  for (const GridPos& pos : choice_grids) {
    MapGrid* cell = mapData->GetGrid(pos.posX, pos.posY);
    if (cell == nullptr) continue;
    MapTerrian piece = MapTerrian::Clone(*curMapTerrian);
    piece.rotate = rotate;
    piece.birth_id = birth;
    cell->terrian = piece;
  }
  EditDone(false);
}

// Needs no chosen piece, only a selection; with none, the loop does nothing and the views are
// still refreshed.
void UIMain::OnGroundDelete() {
  if (!mapData) return;
  for (const GridPos& pos : choice_grids)
    if (MapGrid* cell = mapData->GetGrid(pos.posX, pos.posY)) cell->terrian.reset();
  EditDone(false);
}

void UIMain::OnPartOK() {
  if (!curMapPart || choice_grids.empty() || !mapData) return;
  UIMainMono* m = Mono();
  curMapPart->heigh = ReadFloat(m->inputField_part_heigh->text()).value_or(0);
  const int32_t rotate = Rotation(m->dropdown_part_rotate.get());
  for (const GridPos& pos : choice_grids) {
    // Parts are kept apart from the cells, so without this check a position off the map could get
    // a part that belongs to no cell.
    if (mapData->GetGrid(pos.posX, pos.posY) == nullptr) continue;
    MapPart part = MapPart::Clone(*curMapPart);
    part.rotate = rotate;
    mapData->parts.Add(pos, part);  // an existing part stays
  }
  EditDone(false);
}

void UIMain::OnPartDelete() {
  if (!mapData) return;
  for (const GridPos& pos : choice_grids)
    if (IsHavePart(&pos)) RomvePart(&pos);
  EditDone(false);
}

void UIMain::OnMoveAreaOK() {
  if (!mapData) return;
  UIMainMono* m = Mono();
  const float heigh = ReadFloat(m->inputField_moveArea_heigh->text()).value_or(0);
  // An empty or unreadable field falls back to the plain height, and the fly height is never below
  // it. With height 2, an empty week field gives 2 and a typed fly height of 1 is raised to 2, but
  // a typed week height of 1 stays 1.
  const float week = ReadFloat(m->inputField_moveArea_weekHeigh->text()).value_or(heigh);
  const float fly = std::max(ReadFloat(m->inputField_moveArea_flyHeigh->text()).value_or(heigh), heigh);
  for (const GridPos& pos : choice_grids) {
    MapGrid* cell = mapData->GetGrid(pos.posX, pos.posY);
    if (cell == nullptr) continue;
    cell->isValid = true;
    cell->heigh = heigh;
    cell->weekHeigh = week;
    cell->flyHeigh = fly;
  }
  EditDone(true);
}

// The cell stays in the map, marked not valid and with zero heights; its ground, part and type are
// kept.
void UIMain::OnMoveAreaDelete() {
  if (!mapData) return;
  for (const GridPos& pos : choice_grids) {
    MapGrid* cell = mapData->GetGrid(pos.posX, pos.posY);
    if (cell == nullptr) continue;
    cell->heigh = 0;
    cell->isValid = false;
    cell->weekHeigh = 0;
    cell->flyHeigh = 0;
  }
  EditDone(true);
}

void UIMain::OnGridTypeOK() {
  if (!mapData) return;
  UIMainMono* m = Mono();
  // Empty, unreadable and negative input all give type 0, the value OnGridTypeDelete sets.
  const int32_t type = std::max(ReadInt(m->InputField_grid_type->text()).value_or(0), 0);
  const std::string& name = m->InputField_grid_typeName->text();
  for (const GridPos& pos : choice_grids) {
    MapGrid* cell = mapData->GetGrid(pos.posX, pos.posY);
    if (cell == nullptr) continue;
    cell->type = type;
    cell->typeName = name;
  }
  EditDone(true);
}

void UIMain::OnGridTypeDelete() {
  if (!mapData) return;
  for (const GridPos& pos : choice_grids) {
    MapGrid* cell = mapData->GetGrid(pos.posX, pos.posY);
    if (cell == nullptr) continue;
    cell->type = 0;
    cell->typeName.clear();
  }
  EditDone(true);
}

// Moves the whole map's display coordinates so that the one selected cell shows the typed
// position. For cell (3, 4) and typed (10, 10) the offset becomes (7, 6), and cell (0, 0) then
// shows (7, 6). An unreadable field counts as 0.
void UIMain::OnResetGridPosOk() {
  if (choice_grids.size() != 1) return ShowControlTip("未选中格子!!");
  if (!mapData) return;
  UIMainMono* m = Mono();
  const int64_t x = ReadInt(m->InputField_resetGridPos_line->text()).value_or(0);
  const int64_t y = ReadInt(m->InputField_resetGridPos_row->text()).value_or(0);
  const GridPos& cell = choice_grids.front();
  const int64_t ox = x - cell.posX, oy = y - cell.posY;
  // The offset is stored in 32 bits: a number whose offset would not fit
  // is refused rather than wrapped.
  if (ox < INT32_MIN || ox > INT32_MAX || oy < INT32_MIN || oy > INT32_MAX)
    return ShowControlTip(platform::Format(kFailedTip, "offset out of range"));
  // Only the offset changes. Cells, parts and the selection stay in grid coordinates, so none of
  // them has to be rewritten.
  mapData->offsetPos = GridPos(static_cast<int32_t>(ox), static_cast<int32_t>(oy));
  EditDone(true);
}

}  // namespace Vexor::MapEditor
