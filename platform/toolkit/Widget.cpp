#include "platform/toolkit/Widget.h"

#include <algorithm>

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
  t->set_localPosition({static_cast<float>(leftAnchor.absolute) + o.x * static_cast<float>(width),
                        static_cast<float>(bottomAnchor.absolute) + o.y * static_cast<float>(height), p.z});
}

}  // namespace platform::toolkit
