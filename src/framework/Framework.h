#pragma once
// Registers the components of both framework copies that templates carry
// (UIConfig with its canvases and cameras, UIEventListener), under their
// class names; the map editor's copy under "MapEditor." and the name. One
// call at start-up, after the built-in UI's (platform::gui::RegisterComponents).

namespace Vexor {

void RegisterFrameworkComponents();

}  // namespace Vexor
