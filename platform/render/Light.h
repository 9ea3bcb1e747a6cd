#pragma once
// Lights and the scene lighting settings. Nothing is lit; the values are
// there to be read.

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform::render {

class Light final : public Behaviour {
 public:
  Color color = Color::white();
  float intensity = 1;
};

// The lighting of the loaded scenes. GlobalState::Reset puts the defaults back.
class RenderSettings {
 public:
  // How strongly reflections show; 1 by default.
  static float reflectionIntensity();
  static void set_reflectionIntensity(float value);
};

}  // namespace platform::render
