#pragma once
// One entry of the map file list: the map's name and its four commands.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/gui/Button.h"
#include "platform/gui/Graphic.h"

namespace Vexor::MapEditor {

class Lib_MapFile : public platform::MonoBehaviour {
 public:
  platform::Ref<platform::gui::Text> text_name;
  platform::Ref<platform::gui::Button> btn_open;
  platform::Ref<platform::gui::Button> btn_duplicate;
  platform::Ref<platform::gui::Button> btn_rename;
  platform::Ref<platform::gui::Button> btn_delete;
};

}  // namespace Vexor::MapEditor
