#pragma once
// The root of the toolkit's UI, on the scene's "UIRoot" object: the height
// the UI is laid out for. Panels and their layer containers live below it;
// the UI camera falls back on its object when a press lands on no widget.

#include <cstdint>

#include "platform/core/Component.h"

namespace platform::toolkit {

class UIRoot : public MonoBehaviour {
 public:
  // The height in UI units the layout is made for; the UI is scaled to fit
  // the screen's height.
  int32_t manualHeight = 1080;
  // The height the UI is laid out for now: the UI keeps its fixed height on
  // every screen, so this is manualHeight.
  int32_t activeHeight() const { return manualHeight; }
};

}  // namespace platform::toolkit
