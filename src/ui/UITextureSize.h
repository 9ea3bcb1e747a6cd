#pragma once
// Sizes a widget showing an image of a design size to the screen: an image
// wider than the screen (by aspect) takes the screen's height and keeps its
// aspect from it; otherwise it takes the screen's width. The screen is
// measured in UI units when a UI root is above the object.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/toolkit/Widget.h"

class UITextureSize : public platform::MonoBehaviour {
 public:
  // The widget to size; the widget on the same object when not set.
  platform::Ref<platform::toolkit::Widget> target;
  // The image's design size; either 0 leaves the widget as it is.
  float designWidth = 0;
  float designHeight = 0;

  void Awake() override;
  void Start() override;
};
