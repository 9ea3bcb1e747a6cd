/*
 * Tells the platform's component registry which classes the editor's window is built from, and
 * under which names their widget references are found. RegisterWindowComponents is the one entry
 * from outside; it runs RegisterAll, which handles the window's holder first, then the map file
 * item, the ground and part items, the grid cell and the capture component. Each entry pairs a
 * text name with a pointer to a member, so no object of these classes is needed while registering.
 * The file keeps no state of its own; all results live in the registry.
 */
#include "tools/map_editor/window/UIMainMono.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/render/Camera.h"
#include "tools/map_editor/window/Capture.h"
#include "tools/map_editor/window/Lib_MapFile.h"
#include "tools/map_editor/window/Lib_MapGrid.h"
#include "tools/map_editor/window/Lib_MapTerrian.h"

namespace Vexor::MapEditor {

namespace {

// Shared by the ground item and the part item, which carry the same six references but are
// separate types. T must have every member named here, or the instantiation does not compile; a
// reference that only one of the two types has cannot be added in this template.
template <class T>
void RegisterPiece(const char* name) {
  // The name passed in is the component's registered name and must differ between the two types.
  // The reference names, on the other hand, are the same for both, since each set belongs to its
  // own component.
  platform::ComponentRegistry::Register<T>(name)
      .Reference("renderCamera", &T::renderCamera)
      .Reference("goodsGo", &T::goodsGo)
      .Reference("image_ico", &T::image_ico)
      .Reference("image_choice", &T::image_choice)
      .Reference("btn_rotate", &T::btn_rotate)
      .Reference("text_name", &T::text_name);
}

// One chain per component class. The compiler checks that a member pointer exists, but not that
// the text beside it is the right one: renaming a field forces a change to the pointer, while the
// string stays as it was. Keep the two in step by hand, and copy the spelling exactly, since names
// such as "srollRect_grids" and "InputField_grid_type" differ from their neighbours in letters or
// capitals.
void RegisterAll() {
  // The chain lists every Ref field of UIMainMono once, in the order of the class, 103 in all, the
  // same number as kFieldCount. Keeping that order makes a forgotten field easy to find by reading
  // both lists side by side. A new field needs its declaration, its entry here and a higher
  // kFieldCount.
  platform::ComponentRegistry::Register<UIMainMono>("MapEditor.UIMainMono")
      .Reference("normal_go", &UIMainMono::normal_go)
      .Reference("new_map_go", &UIMainMono::new_map_go)
      .Reference("rename_map_go", &UIMainMono::rename_map_go)
      .Reference("duplicate_map_go", &UIMainMono::duplicate_map_go)
      .Reference("control_tip_go", &UIMainMono::control_tip_go)
      .Reference("normal_view_go", &UIMainMono::normal_view_go)
      .Reference("normal_property_go", &UIMainMono::normal_property_go)
      .Reference("normal_property_choice_go", &UIMainMono::normal_property_choice_go)
      .Reference("normal_property_ground_go", &UIMainMono::normal_property_ground_go)
      .Reference("normal_property_part_go", &UIMainMono::normal_property_part_go)
      .Reference("normal_property_moveArea_go", &UIMainMono::normal_property_moveArea_go)
      .Reference("normal_property_gridType_go", &UIMainMono::normal_property_gridType_go)
      .Reference("normal_property_resetGridPos_go", &UIMainMono::normal_property_resetGridPos_go)
      .Reference("ground_assets_go", &UIMainMono::ground_assets_go)
      .Reference("part_assets_go", &UIMainMono::part_assets_go)
      .Reference("btn_new", &UIMainMono::btn_new)
      .Reference("btn_save", &UIMainMono::btn_save)
      .Reference("btn_export", &UIMainMono::btn_export)
      .Reference("btn_export_map", &UIMainMono::btn_export_map)
      .Reference("btn_ground", &UIMainMono::btn_ground)
      .Reference("btn_part", &UIMainMono::btn_part)
      .Reference("btn_set_moveArea", &UIMainMono::btn_set_moveArea)
      .Reference("btn_set_gridType", &UIMainMono::btn_set_gridType)
      .Reference("btn_reset_gridPos", &UIMainMono::btn_reset_gridPos)
      .Reference("image_choice_ground", &UIMainMono::image_choice_ground)
      .Reference("image_choice_part", &UIMainMono::image_choice_part)
      .Reference("image_choice_moveArea", &UIMainMono::image_choice_moveArea)
      .Reference("image_choice_gridType", &UIMainMono::image_choice_gridType)
      .Reference("image_choice_reset_gridPos", &UIMainMono::image_choice_reset_gridPos)
      .Reference("btn_cancel_choice", &UIMainMono::btn_cancel_choice)
      .Reference("btn_choice_all", &UIMainMono::btn_choice_all)
      .Reference("btn_reset", &UIMainMono::btn_reset)
      .Reference("btn_step_back", &UIMainMono::btn_step_back)
      .Reference("btn_step_next", &UIMainMono::btn_step_next)
      .Reference("text_scene_name", &UIMainMono::text_scene_name)
      .Reference("text_scene_type", &UIMainMono::text_scene_type)
      .Reference("srollRect_grids", &UIMainMono::srollRect_grids)
      .Reference("tr_view_content", &UIMainMono::tr_view_content)
      .Reference("grid_temp", &UIMainMono::grid_temp)
      .Reference("slider_view_scale", &UIMainMono::slider_view_scale)
      .Reference("text_view_scale", &UIMainMono::text_view_scale)
      .Reference("inputField_choice_start_line", &UIMainMono::inputField_choice_start_line)
      .Reference("inputField_choice_start_row", &UIMainMono::inputField_choice_start_row)
      .Reference("inputField_choice_end_line", &UIMainMono::inputField_choice_end_line)
      .Reference("inputField_choice_end_row", &UIMainMono::inputField_choice_end_row)
      .Reference("btn_choice_area", &UIMainMono::btn_choice_area)
      .Reference("text_ground_id", &UIMainMono::text_ground_id)
      .Reference("text_ground_name", &UIMainMono::text_ground_name)
      .Reference("btn_ground_ok", &UIMainMono::btn_ground_ok)
      .Reference("btn_ground_delete", &UIMainMono::btn_ground_delete)
      .Reference("toggle_ground_brush", &UIMainMono::toggle_ground_brush)
      .Reference("toggle_player_birthPos", &UIMainMono::toggle_player_birthPos)
      .Reference("inputField_player_birthPos", &UIMainMono::inputField_player_birthPos)
      .Reference("inputField_ground_heigh", &UIMainMono::inputField_ground_heigh)
      .Reference("dropdown_ground_rotate", &UIMainMono::dropdown_ground_rotate)
      .Reference("text_part_id", &UIMainMono::text_part_id)
      .Reference("text_part_name", &UIMainMono::text_part_name)
      .Reference("btn_part_ok", &UIMainMono::btn_part_ok)
      .Reference("btn_part_delete", &UIMainMono::btn_part_delete)
      .Reference("toggle_part_brush", &UIMainMono::toggle_part_brush)
      .Reference("inputField_part_heigh", &UIMainMono::inputField_part_heigh)
      .Reference("dropdown_part_rotate", &UIMainMono::dropdown_part_rotate)
      .Reference("inputField_moveArea_heigh", &UIMainMono::inputField_moveArea_heigh)
      .Reference("inputField_moveArea_weekHeigh", &UIMainMono::inputField_moveArea_weekHeigh)
      .Reference("inputField_moveArea_flyHeigh", &UIMainMono::inputField_moveArea_flyHeigh)
      .Reference("btn_moveArea_ok", &UIMainMono::btn_moveArea_ok)
      .Reference("btn_moveArea_delete", &UIMainMono::btn_moveArea_delete)
      .Reference("toggle_moveArea_brush", &UIMainMono::toggle_moveArea_brush)
      .Reference("InputField_grid_type", &UIMainMono::InputField_grid_type)
      .Reference("InputField_grid_typeName", &UIMainMono::InputField_grid_typeName)
      .Reference("btn_gridType_ok", &UIMainMono::btn_gridType_ok)
      .Reference("btn_gridType_delete", &UIMainMono::btn_gridType_delete)
      .Reference("toggle_gridType_brush", &UIMainMono::toggle_gridType_brush)
      .Reference("InputField_resetGridPos_line", &UIMainMono::InputField_resetGridPos_line)
      .Reference("InputField_resetGridPos_row", &UIMainMono::InputField_resetGridPos_row)
      .Reference("btn_resetGridPos_ok", &UIMainMono::btn_resetGridPos_ok)
      .Reference("srollRect_scene_files", &UIMainMono::srollRect_scene_files)
      .Reference("tr_files_content", &UIMainMono::tr_files_content)
      .Reference("scene_file_temp", &UIMainMono::scene_file_temp)
      .Reference("srollRect_ground_assets", &UIMainMono::srollRect_ground_assets)
      .Reference("tr_ground_content", &UIMainMono::tr_ground_content)
      .Reference("ground_asset_temp", &UIMainMono::ground_asset_temp)
      .Reference("image_ground_hide", &UIMainMono::image_ground_hide)
      .Reference("srollRect_part_assets", &UIMainMono::srollRect_part_assets)
      .Reference("tr_part_content", &UIMainMono::tr_part_content)
      .Reference("part_asset_temp", &UIMainMono::part_asset_temp)
      .Reference("image_part_hide", &UIMainMono::image_part_hide)
      .Reference("dropdown_scene_type", &UIMainMono::dropdown_scene_type)
      .Reference("inputField_sceneName", &UIMainMono::inputField_sceneName)
      .Reference("inputField_len", &UIMainMono::inputField_len)
      .Reference("inputField_width", &UIMainMono::inputField_width)
      .Reference("btn_new_map_ok", &UIMainMono::btn_new_map_ok)
      .Reference("btn_new_map_close", &UIMainMono::btn_new_map_close)
      .Reference("text_start_name", &UIMainMono::text_start_name)
      .Reference("inputField_rename", &UIMainMono::inputField_rename)
      .Reference("btn_rename_close", &UIMainMono::btn_rename_close)
      .Reference("btn_rename_ok", &UIMainMono::btn_rename_ok)
      .Reference("text_duplicate_start_name", &UIMainMono::text_duplicate_start_name)
      .Reference("inputField_duplicate", &UIMainMono::inputField_duplicate)
      .Reference("btn_duplicate_close", &UIMainMono::btn_duplicate_close)
      .Reference("btn_duplicate_ok", &UIMainMono::btn_duplicate_ok)
      .Reference("text_control_tip", &UIMainMono::text_control_tip)
      .Reference("btn_control_tip_ok", &UIMainMono::btn_control_tip_ok);
  // The map file item has a label and four buttons, one each for opening, duplicating, renaming
  // and deleting. Its fields are written out here because no other item has this set.
  platform::ComponentRegistry::Register<Lib_MapFile>("MapEditor.Lib_MapFile")
      .Reference("text_name", &Lib_MapFile::text_name)
      .Reference("btn_open", &Lib_MapFile::btn_open)
      .Reference("btn_duplicate", &Lib_MapFile::btn_duplicate)
      .Reference("btn_rename", &Lib_MapFile::btn_rename)
      .Reference("btn_delete", &Lib_MapFile::btn_delete);
  // Both item types go through the same template, so a change to its reference list reaches the
  // ground and the part items together.
  RegisterPiece<Lib_MapTerrian>("MapEditor.Lib_MapTerrian");
  RegisterPiece<Lib_MapPart>("MapEditor.Lib_MapPart");
  // The registration is kept in a variable because its references come from three places: the
  // button below and the two tables after it. The loops drop what Reference returns, so each call
  // has to take effect through this variable.
  auto grid = platform::ComponentRegistry::Register<Lib_MapGrid>("MapEditor.Lib_MapGrid");
  grid.Reference("btn_choice", &Lib_MapGrid::btn_choice);
  // The names and member pointers of the cell's images come from Lib_MapGrid::Images(), so an
  // image added to that table is registered with no change here. One that is left out of the table
  // is not registered by this function at all.
  for (auto [name, field] : Lib_MapGrid::Images()) grid.Reference(name, field);
  // The texts follow the same pattern from their own table. Images and texts share one component,
  // so a name must not occur in both tables, nor be "btn_choice".
  for (auto [name, field] : Lib_MapGrid::Texts()) grid.Reference(name, field);
  // Registered by name alone: no reference of this component is set up here.
  platform::ComponentRegistry::Register<Capture>("MapEditor.Capture");
}

}  // namespace

// RegisterAll sits in the unnamed namespace and cannot be called from other files, so this wrapper
// is what they use. It keeps no "already done" flag, so each call registers everything again,
// which a call after a registry reset relies on.
void RegisterWindowComponents() { RegisterAll(); }

}  // namespace Vexor::MapEditor
