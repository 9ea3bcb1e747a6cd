/*
 * Gives the editor's window typed access to its widgets and declares the call that makes its
 * component classes known by name. A widget is tied in at three points: the field here, its name
 * and member pointer in RegisterAll, and the UIMain code that uses it. The edit commands read the
 * input fields, dropdowns and brush toggles at the moment of the click, so typed values live in
 * the widgets until a command takes them over. Text is turned into numbers by those commands, each
 * with its own fallback for empty or unreadable input.
 */
#pragma once
// The widget holder of the map editor's window: the references to the
// window asset's widgets, in the order the asset sets them. The window
// (UIMain) reads and drives them; nothing here has behaviour.

#include "framework/UIMono.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/gui/Button.h"
#include "platform/gui/Dropdown.h"
#include "platform/gui/Graphic.h"
#include "platform/gui/InputField.h"
#include "platform/gui/ScrollRect.h"
#include "platform/gui/Slider.h"
#include "platform/gui/Toggle.h"

namespace Vexor::MapEditor {

// All fields are public because UIMain reaches them directly through Mono(). Adding, removing or
// renaming one also means changing the reference chain in RegisterAll.
class UIMainMono : public UIMono {
 public:
  platform::Ref<platform::GameObject> normal_go;
  platform::Ref<platform::GameObject> new_map_go;
  platform::Ref<platform::GameObject> rename_map_go;
  platform::Ref<platform::GameObject> duplicate_map_go;
  platform::Ref<platform::GameObject> control_tip_go;
  platform::Ref<platform::GameObject> normal_view_go;
  platform::Ref<platform::GameObject> normal_property_go;
  platform::Ref<platform::GameObject> normal_property_choice_go;
  platform::Ref<platform::GameObject> normal_property_ground_go;
  platform::Ref<platform::GameObject> normal_property_part_go;
  platform::Ref<platform::GameObject> normal_property_moveArea_go;
  platform::Ref<platform::GameObject> normal_property_gridType_go;
  platform::Ref<platform::GameObject> normal_property_resetGridPos_go;
  platform::Ref<platform::GameObject> ground_assets_go;
  platform::Ref<platform::GameObject> part_assets_go;
  platform::Ref<platform::gui::Button> btn_new;
  platform::Ref<platform::gui::Button> btn_save;
  platform::Ref<platform::gui::Button> btn_export;
  platform::Ref<platform::gui::Button> btn_export_map;
  platform::Ref<platform::gui::Button> btn_ground;
  platform::Ref<platform::gui::Button> btn_part;
  platform::Ref<platform::gui::Button> btn_set_moveArea;
  platform::Ref<platform::gui::Button> btn_set_gridType;
  platform::Ref<platform::gui::Button> btn_reset_gridPos;
  platform::Ref<platform::gui::Image> image_choice_ground;
  platform::Ref<platform::gui::Image> image_choice_part;
  platform::Ref<platform::gui::Image> image_choice_moveArea;
  platform::Ref<platform::gui::Image> image_choice_gridType;
  platform::Ref<platform::gui::Image> image_choice_reset_gridPos;
  platform::Ref<platform::gui::Button> btn_cancel_choice;
  platform::Ref<platform::gui::Button> btn_choice_all;
  platform::Ref<platform::gui::Button> btn_reset;
  platform::Ref<platform::gui::Button> btn_step_back;
  platform::Ref<platform::gui::Button> btn_step_next;
  platform::Ref<platform::gui::Text> text_scene_name;
  platform::Ref<platform::gui::Text> text_scene_type;
  platform::Ref<platform::gui::ScrollRect> srollRect_grids;
  platform::Ref<platform::Transform> tr_view_content;
  platform::Ref<platform::GameObject> grid_temp;
  platform::Ref<platform::gui::Slider> slider_view_scale;
  platform::Ref<platform::gui::Text> text_view_scale;
  // This field and the next three are the corners of the area to select, in display coordinates
  // and with both ends included. All four must hold whole numbers, or UIMain::OnChoiceArea leaves
  // the selection alone.
  platform::Ref<platform::gui::InputField> inputField_choice_start_line;
  platform::Ref<platform::gui::InputField> inputField_choice_start_row;
  platform::Ref<platform::gui::InputField> inputField_choice_end_line;
  platform::Ref<platform::gui::InputField> inputField_choice_end_row;
  platform::Ref<platform::gui::Button> btn_choice_area;
  platform::Ref<platform::gui::Text> text_ground_id;
  platform::Ref<platform::gui::Text> text_ground_name;
  platform::Ref<platform::gui::Button> btn_ground_ok;
  platform::Ref<platform::gui::Button> btn_ground_delete;
  // While on, a click on an unselected cell adds it to the selection instead of replacing it. Each
  // brush toggle counts only in its own mode, this one in mode 1.
  platform::Ref<platform::gui::Toggle> toggle_ground_brush;
  platform::Ref<platform::gui::Toggle> toggle_player_birthPos;
  // A whole number, written to every ground piece placed by the command; anything else is stored
  // as -1.
  platform::Ref<platform::gui::InputField> inputField_player_birthPos;
  // A decimal number; empty or unreadable text counts as 0.
  platform::Ref<platform::gui::InputField> inputField_ground_heigh;
  // The order of the options matters: the index is turned into degrees, with 1, 2 and 3 for 90,
  // 180 and 270.
  platform::Ref<platform::gui::Dropdown> dropdown_ground_rotate;
  platform::Ref<platform::gui::Text> text_part_id;
  platform::Ref<platform::gui::Text> text_part_name;
  platform::Ref<platform::gui::Button> btn_part_ok;
  platform::Ref<platform::gui::Button> btn_part_delete;
  // The brush of mode 2.
  platform::Ref<platform::gui::Toggle> toggle_part_brush;
  platform::Ref<platform::gui::InputField> inputField_part_heigh;
  // Read by the same index rule as the ground's dropdown, so both need their options in the same
  // order.
  platform::Ref<platform::gui::Dropdown> dropdown_part_rotate;
  // The base of the three heights: the two fields below fall back to it when they are empty or
  // unreadable, and it falls back to 0 itself.
  platform::Ref<platform::gui::InputField> inputField_moveArea_heigh;
  platform::Ref<platform::gui::InputField> inputField_moveArea_weekHeigh;
  // A value below the base height is raised to it; the week height above has no such limit.
  platform::Ref<platform::gui::InputField> inputField_moveArea_flyHeigh;
  platform::Ref<platform::gui::Button> btn_moveArea_ok;
  platform::Ref<platform::gui::Button> btn_moveArea_delete;
  platform::Ref<platform::gui::Toggle> toggle_moveArea_brush;
  // A whole number from 0 up; negative or unreadable input becomes 0.
  platform::Ref<platform::gui::InputField> InputField_grid_type;
  // Stored on the cells exactly as typed, without trimming.
  platform::Ref<platform::gui::InputField> InputField_grid_typeName;
  platform::Ref<platform::gui::Button> btn_gridType_ok;
  platform::Ref<platform::gui::Button> btn_gridType_delete;
  platform::Ref<platform::gui::Toggle> toggle_gridType_brush;
  // With the row below, the display position the single selected cell is to have; the map's offset
  // is worked out from it. Unreadable input counts as 0.
  platform::Ref<platform::gui::InputField> InputField_resetGridPos_line;
  platform::Ref<platform::gui::InputField> InputField_resetGridPos_row;
  platform::Ref<platform::gui::Button> btn_resetGridPos_ok;
  platform::Ref<platform::gui::ScrollRect> srollRect_scene_files;
  platform::Ref<platform::Transform> tr_files_content;
  platform::Ref<platform::GameObject> scene_file_temp;
  platform::Ref<platform::gui::ScrollRect> srollRect_ground_assets;
  platform::Ref<platform::Transform> tr_ground_content;
  platform::Ref<platform::GameObject> ground_asset_temp;
  platform::Ref<platform::gui::Image> image_ground_hide;
  platform::Ref<platform::gui::ScrollRect> srollRect_part_assets;
  platform::Ref<platform::Transform> tr_part_content;
  platform::Ref<platform::GameObject> part_asset_temp;
  platform::Ref<platform::gui::Image> image_part_hide;
  platform::Ref<platform::gui::Dropdown> dropdown_scene_type;
  platform::Ref<platform::gui::InputField> inputField_sceneName;
  platform::Ref<platform::gui::InputField> inputField_len;
  platform::Ref<platform::gui::InputField> inputField_width;
  platform::Ref<platform::gui::Button> btn_new_map_ok;
  platform::Ref<platform::gui::Button> btn_new_map_close;
  platform::Ref<platform::gui::Text> text_start_name;
  platform::Ref<platform::gui::InputField> inputField_rename;
  platform::Ref<platform::gui::Button> btn_rename_close;
  platform::Ref<platform::gui::Button> btn_rename_ok;
  platform::Ref<platform::gui::Text> text_duplicate_start_name;
  platform::Ref<platform::gui::InputField> inputField_duplicate;
  platform::Ref<platform::gui::Button> btn_duplicate_close;
  platform::Ref<platform::gui::Button> btn_duplicate_ok;
  platform::Ref<platform::gui::Text> text_control_tip;
  platform::Ref<platform::gui::Button> btn_control_tip_ok;

  // Written by hand, not computed: it equals the number of Ref fields above and of the references
  // registered for this class, and has to change with them.
  static constexpr int kFieldCount = 103;
};

// "MapEditor.UIMainMono" and the item holders, with their references, for
// the window asset and its copies (the registry starts empty after a
// global reset: call it again then).
void RegisterWindowComponents();

}  // namespace Vexor::MapEditor
