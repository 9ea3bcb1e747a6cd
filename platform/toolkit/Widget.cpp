/*
 * Keeps a widget's box consistent when its anchors or one of its sides change. The anchors are
 * turned into a size first and then into a position, which depends on that size through the pivot.
 */
#include "platform/toolkit/Widget.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"

namespace platform::toolkit {

void Widget::ResetAndUpdateAnchors() {
  // Crossed edges give an empty box rather than a negative size.
  width = std::max(0, rightAnchor.absolute - leftAnchor.absolute);
  height = std::max(0, topAnchor.absolute - bottomAnchor.absolute);
  const Vector2 o = pivotOffset();
  Transform* t = transform();
  if (t == nullptr) return;
  const Vector3 p = t->localPosition();
  // With left 10, right 110 and a centred pivot, the width is 100 and x is 10 + 0.5 * 100 = 60.
  t->set_localPosition({static_cast<float>(leftAnchor.absolute) + o.x * static_cast<float>(width),
                        static_cast<float>(bottomAnchor.absolute) + o.y * static_cast<float>(height), p.z});
}

void Widget::set_keepAspectRatio(AspectRatioSource source) {
  keepAspectRatio = source;
  // A box without height has no ratio, so the previous one stays.
  if (source != AspectRatioSource::Free && height > 0)
    aspectRatio = static_cast<float>(width) / static_cast<float>(height);
}

void Widget::SetWidth(int32_t w) {
  width = std::max(0, w);
  // A ratio taken from a box of zero width is 0 and cannot be divided by; the height then stays.
  if (keepAspectRatio == AspectRatioSource::BasedOnWidth && aspectRatio > 0)
    height = static_cast<int32_t>(std::lround(static_cast<float>(width) / aspectRatio));
}

void Widget::SetHeight(int32_t h) {
  height = std::max(0, h);
  if (keepAspectRatio == AspectRatioSource::BasedOnHeight)
    width = static_cast<int32_t>(std::lround(static_cast<float>(height) * aspectRatio));
}

}  // namespace platform::toolkit
