#pragma once
// Registers the built-in UI's components under their class names, with
// their saved fields and references, so that templates and their copies
// carry them (RectTransform, Canvas, CanvasGroup, Image, Text, Button,
// Toggle, Slider, InputField, Dropdown, Scrollbar, ScrollRect, and the
// canvases' Camera). One call at start-up, before templates are built;
// calling it again registers them afresh.

namespace platform::gui {

void RegisterComponents();

}  // namespace platform::gui
