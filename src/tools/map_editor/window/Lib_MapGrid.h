/*
 * Keeps the references to one grid cell's widgets and lists its images and texts in two tables
 * that pair a name with a member pointer. Code that handles a cell walks the tables and applies
 * each pointer to its own instance, as the window asset builder does to fill the template cell.
 */
#pragma once
// One cell of the grid view: the button that selects it, the images of its
// ground piece, part, walkability and selection, and its texts.

#include <array>
#include <utility>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/gui/Button.h"
#include "platform/gui/Graphic.h"

namespace Vexor::MapEditor {

class Lib_MapGrid : public platform::MonoBehaviour {
 public:
  using ImageField = platform::Ref<platform::gui::Image> Lib_MapGrid::*;
  using TextField = platform::Ref<platform::gui::Text> Lib_MapGrid::*;

  // Not in either table, so the asset builder sets it by itself.
  platform::Ref<platform::gui::Button> btn_choice;
  platform::Ref<platform::gui::Image> image_terrain, image_part, image_canMove, image_limitMove, image_choice;
  platform::Ref<platform::gui::Text> text_pos, text_part_heigh, text_part_rotate, text_terrain_rotate,
      text_birth_pos_id, text_grid_heigh, text_grid_week_heigh, text_grid_fly_heigh, text_grid_type,
      text_grid_type_name, text_grid_name, text_grid_id;

  // The images and texts by name, in field order (registration, the asset).
  static std::array<std::pair<const char*, ImageField>, 5> Images() {
    // The array's length is part of the return type: a new image needs a field, an entry and a
    // larger count, or the tables and the class drift apart.
    return {{{"image_terrain", &Lib_MapGrid::image_terrain},
             {"image_part", &Lib_MapGrid::image_part},
             {"image_canMove", &Lib_MapGrid::image_canMove},
             {"image_limitMove", &Lib_MapGrid::image_limitMove},
             {"image_choice", &Lib_MapGrid::image_choice}}};
  }
  static std::array<std::pair<const char*, TextField>, 12> Texts() {
    // The asset builder names each child object after the string here, so renaming an entry
    // renames the object in the window.
    return {{{"text_pos", &Lib_MapGrid::text_pos},
             {"text_part_heigh", &Lib_MapGrid::text_part_heigh},
             {"text_part_rotate", &Lib_MapGrid::text_part_rotate},
             {"text_terrain_rotate", &Lib_MapGrid::text_terrain_rotate},
             {"text_birth_pos_id", &Lib_MapGrid::text_birth_pos_id},
             {"text_grid_heigh", &Lib_MapGrid::text_grid_heigh},
             {"text_grid_week_heigh", &Lib_MapGrid::text_grid_week_heigh},
             {"text_grid_fly_heigh", &Lib_MapGrid::text_grid_fly_heigh},
             {"text_grid_type", &Lib_MapGrid::text_grid_type},
             {"text_grid_type_name", &Lib_MapGrid::text_grid_type_name},
             {"text_grid_name", &Lib_MapGrid::text_grid_name},
             {"text_grid_id", &Lib_MapGrid::text_grid_id}}};
  }
};

}  // namespace Vexor::MapEditor
