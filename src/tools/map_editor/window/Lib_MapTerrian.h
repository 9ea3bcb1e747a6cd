#pragma once
// One item of the ground list (Lib_MapTerrian) or of the part list
// (Lib_MapPart): the thumbnail camera and model holder of the list's
// template, the icon (an image carrying the button that chooses the
// piece), the mark of the chosen piece, and the name.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/gui/Button.h"
#include "platform/gui/Graphic.h"
#include "platform/render/Camera.h"

namespace Vexor::MapEditor {

class Lib_MapPiece : public platform::MonoBehaviour {
 public:
  platform::Ref<platform::render::Camera> renderCamera;
  platform::Ref<platform::GameObject> goodsGo;
  platform::Ref<platform::gui::Image> image_ico;
  platform::Ref<platform::gui::Image> image_choice;
  platform::Ref<platform::gui::Button> btn_rotate;
  platform::Ref<platform::gui::Text> text_name;

  // The button on the icon.
  platform::gui::Button* IconButton() const {
    return image_ico ? image_ico->gameObject()->GetComponent<platform::gui::Button>() : nullptr;
  }
};

// Two classes, so that a ground item is never taken for a part item.
class Lib_MapTerrian final : public Lib_MapPiece {};
class Lib_MapPart final : public Lib_MapPiece {};

}  // namespace Vexor::MapEditor
