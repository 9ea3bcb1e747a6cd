/*
 * Turns a canvas layer into the canvas object that the UI root's component refers to, for both
 * framework copies.
 */
#include "framework/UIConfig.h"

#include "settings/Debug.h"

namespace framework_detail {

template <class Copy>
platform::GameObject* UIConfig<Copy>::GetCanvas(EUIDepth depth) const {
  switch (depth) {
    case EUIDepth::BackGround: return ui_canvas_bg.get();
    case EUIDepth::MainBack: return ui_canvas_main_back.get();
    case EUIDepth::MainFront: return ui_canvas_main_front.get();
    case EUIDepth::Transitions: return ui_canvas_transitions.get();
  }
  // Only a value outside the four enumerators, such as a cast integer, gets here.
  Debug::LogError("");
  return nullptr;
}

template class UIConfig<FrameworkCopy>;
template class UIConfig<MapEditorCopy>;

}  // namespace framework_detail
