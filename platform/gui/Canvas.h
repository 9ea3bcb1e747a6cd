#pragma once
// The roots of the built-in UI: a canvas draws the widgets below it with its
// camera (one canvas and one camera per UI layer); a canvas group fades and
// blocks the widgets below it as a whole.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"

namespace platform::gui {

class Canvas : public MonoBehaviour {
 public:
  Ref<render::Camera> worldCamera;
  int32_t sortingOrder = 0;
};

class CanvasGroup : public MonoBehaviour {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  // Groups above this one are not consulted.
  bool ignoreParentGroups = false;
};

}  // namespace platform::gui
