#pragma once
// The component of the UI root template: the canvas object and its camera
// for each canvas layer, in layer order.

#include "framework/UIDefine.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace framework_detail {

template <class Copy>
class UIConfig : public platform::MonoBehaviour {
 public:
  using EUIDepth = typename UIDefine<Copy>::EUIDepth;

  platform::Ref<platform::GameObject> ui_canvas_bg;
  platform::Ref<platform::render::Camera> camera_canvas_bg;
  platform::Ref<platform::GameObject> ui_canvas_main_back;
  platform::Ref<platform::render::Camera> camera_canvas_main_back;
  platform::Ref<platform::GameObject> ui_canvas_main_front;
  platform::Ref<platform::render::Camera> camera_canvas_main_front;
  platform::Ref<platform::GameObject> ui_canvas_transitions;
  platform::Ref<platform::render::Camera> camera_canvas_transitions;

  // The canvas object of the layer; another value logs an empty error line.
  platform::GameObject* GetCanvas(EUIDepth depth) const;
};

}  // namespace framework_detail

namespace Vexor {
using UIConfig = framework_detail::UIConfig<framework_detail::FrameworkCopy>;
}
namespace Vexor::MapEditor {
using UIConfig = framework_detail::UIConfig<framework_detail::MapEditorCopy>;
}
