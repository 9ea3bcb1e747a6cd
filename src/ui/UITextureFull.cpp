/*
 * Divides the design's aspect by the screen's and writes the result over the object's local scale,
 * once in Start, so a later change of screen size is not followed.
 */
#include "ui/UITextureFull.h"

#include "platform/core/Screen.h"
#include "platform/core/Transform.h"

float UITextureFull::ScaleFor(int screenWidth, int screenHeight) {
  if (screenWidth <= 0 || screenHeight <= 0) return 1.0f;
  // In double: 1080 x 1136 / (1920 x 640) is exactly 0.9984375.
  return static_cast<float>(static_cast<double>(screenHeight) * kDesignWidth /
                            (static_cast<double>(screenWidth) * kDesignHeight));
}

void UITextureFull::Start() {
  const float s = ScaleFor(platform::Screen::width, platform::Screen::height);
  transform()->set_localScale({s, s, s});
}
