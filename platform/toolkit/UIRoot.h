#pragma once
// The root of the toolkit's UI, on the scene's "UIRoot" object: the height
// the UI is laid out for. Panels and their layer containers live below it;
// the UI camera falls back on its object when a press lands on no widget.
//
// Constrained (the default): the UI is `manualHeight` units high whatever
// the screen (with `fitWidth`, high enough that `manualWidth` units fit the
// screen's width; with both fits, whichever is taller). Flexible: one unit a
// pixel, kept between `minimumHeight` and `maximumHeight`.
// ConstrainedOnMobiles: Constrained on phones, Flexible elsewhere.

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform {
class GameObject;
}

namespace platform::toolkit {

// The screen's size in pixels, as the toolkit lays out for it.
Vector2 screenSize();

class UIRoot : public MonoBehaviour {
 public:
  enum class Scaling : int32_t { Flexible = 0, Constrained = 1, ConstrainedOnMobiles = 2 };

  Scaling scalingStyle = Scaling::Constrained;
  // The design size in UI units (Constrained).
  int32_t manualWidth = 1920;
  // The height in UI units the layout is made for; the UI is scaled to fit
  // the screen's height.
  int32_t manualHeight = 1080;
  // The bounds of the height in units (Flexible).
  int32_t minimumHeight = 320;
  int32_t maximumHeight = 1536;
  bool fitWidth = false;
  bool fitHeight = true;

  // The scaling in force: ConstrainedOnMobiles read for this platform.
  Scaling activeScaling() const;
  // The UI's height in units on the current screen.
  int32_t activeHeight() const;
  // Units per pixel for a screen `height` pixels high (at least 2).
  float GetPixelSizeAdjustment(int height) const;
  // The same for the current screen.
  float pixelSizeAdjustment() const;

  // The root at or above the object, or nullptr.
  static UIRoot* FindInParents(const GameObject* go);
};

}  // namespace platform::toolkit
