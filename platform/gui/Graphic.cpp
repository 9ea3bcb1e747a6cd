/*
 * Gives an image's rectangle the size of its sprite, doing nothing if either is missing.
 */
#include "platform/gui/Graphic.h"

#include "platform/gui/RectTransform.h"

namespace platform::gui {

void Image::SetNativeSize() {
  Sprite* s = sprite.get();
  RectTransform* rect = RectTransform::Of(gameObject());
  if (s == nullptr || rect == nullptr) return;
  rect->sizeDelta = s->rect().size();
}

}  // namespace platform::gui
