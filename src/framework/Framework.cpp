/*
 * Registers the two component classes that templates carry, once for each framework copy, by
 * running one template function for both tags. The copy's classPrefix keeps the registered names
 * apart: the map editor's config becomes "MapEditor.UIConfig", the other stays "UIConfig".
 */
#include "framework/Framework.h"

#include <string>

#include "framework/UIConfig.h"
#include "framework/UIEventListener.h"
#include "platform/assets/ComponentRegistry.h"

namespace {

template <class Copy>
void RegisterCopy() {
  using Config = framework_detail::UIConfig<Copy>;
  const std::string prefix(framework_detail::CopySettings<Copy>::classPrefix);
  // Each string is bound by hand to the member beside it, so renaming a field leaves the
  // registered name as it was.
  platform::ComponentRegistry::Register<Config>(prefix + "UIConfig")
      .Reference("ui_canvas_bg", &Config::ui_canvas_bg)
      .Reference("camera_canvas_bg", &Config::camera_canvas_bg)
      .Reference("ui_canvas_main_back", &Config::ui_canvas_main_back)
      .Reference("camera_canvas_main_back", &Config::camera_canvas_main_back)
      .Reference("ui_canvas_main_front", &Config::ui_canvas_main_front)
      .Reference("camera_canvas_main_front", &Config::camera_canvas_main_front)
      .Reference("ui_canvas_transitions", &Config::ui_canvas_transitions)
      .Reference("camera_canvas_transitions", &Config::camera_canvas_transitions);
  platform::ComponentRegistry::Register<framework_detail::UIEventListener<Copy>>(prefix + "UIEventListener");
}

}  // namespace

namespace Vexor {

void RegisterFrameworkComponents() {
  RegisterCopy<framework_detail::FrameworkCopy>();
  RegisterCopy<framework_detail::MapEditorCopy>();
}

}  // namespace Vexor
