/*
 * Works out how many UI units high the layout is and how many units one pixel covers.
 * activeScaling first settles the platform-dependent style, activeHeight turns that and the
 * current screen into a height, and the pixel size follows from the two heights. Nothing is
 * cached, so a change of screen or settings shows on the next call.
 */
#include "platform/toolkit/UIRoot.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"

namespace platform::toolkit {

Vector2 screenSize() { return {static_cast<float>(Screen::width), static_cast<float>(Screen::height)}; }

UIRoot::Scaling UIRoot::activeScaling() const {
  if (scalingStyle != Scaling::ConstrainedOnMobiles) return scalingStyle;
  const bool phone =
      Application::platform == RuntimePlatform::Android || Application::platform == RuntimePlatform::IPhonePlayer;
  return phone ? Scaling::Constrained : Scaling::Flexible;
}

int32_t UIRoot::activeHeight() const {
  const int32_t height = std::max(2, Screen::height);
  // std::clamp needs its lower bound not to exceed the upper; if the bounds are crossed, the
  // minimum wins.
  if (activeScaling() == Scaling::Flexible)
    return std::clamp(height, minimumHeight, std::max(minimumHeight, maximumHeight));
  const float screenAspect = static_cast<float>(std::max(1, Screen::width)) / static_cast<float>(height);
  // Units high so that manualWidth units span the screen's width.
  const auto widthFit = [&] {
    // A 1136 unit width on a 1024 x 768 screen gives 1136 / (4/3) = 852 units.
    return static_cast<int32_t>(std::lround(static_cast<float>(manualWidth) / screenAspect));
  };
  if (fitWidth && fitHeight) {
    const float designAspect = static_cast<float>(manualWidth) / static_cast<float>(std::max(1, manualHeight));
    // A screen narrower than the design would cut off its sides at manualHeight, so the width
    // decides there.
    return screenAspect < designAspect ? widthFit() : manualHeight;
  }
  if (fitWidth) return widthFit();
  return manualHeight;
}

float UIRoot::GetPixelSizeAdjustment(int height) const {
  height = std::max(2, height);
  // Here the height passed in is only the divisor; activeHeight still reads the current screen.
  if (activeScaling() != Scaling::Flexible) return static_cast<float>(activeHeight()) / static_cast<float>(height);
  if (height < minimumHeight) return static_cast<float>(minimumHeight) / static_cast<float>(height);
  if (height > maximumHeight) return static_cast<float>(maximumHeight) / static_cast<float>(height);
  return 1.0f;
}

float UIRoot::pixelSizeAdjustment() const { return GetPixelSizeAdjustment(Screen::height); }

UIRoot* UIRoot::FindInParents(const GameObject* go) {
  return go != nullptr ? go->GetComponentInParent<UIRoot>() : nullptr;
}

}  // namespace platform::toolkit
