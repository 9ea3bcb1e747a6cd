#pragma once
// The base of the drawn widgets (labels, sprites, textures): a box of whole
// units in the object's local space, centred on the object, and the
// Behaviour's enabled flag. Nothing is drawn headless; the sizes are what
// layouts and touch targets read.

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform::toolkit {

class Widget : public MonoBehaviour {
 public:
  int32_t width = 100;
  int32_t height = 100;
  // The tint the widget is drawn with.
  Color color = Color::white();
};

}  // namespace platform::toolkit
