#include "platform/gui/RectTransform.h"

namespace platform::gui {

Rect RectTransform::rect() const {
  Vector2 parentSize;
  if (const RectTransform* parent = Of(transform() ? transform()->parent() : nullptr))
    parentSize = parent->rect().size();
  const Vector2 size{(anchorMax.x - anchorMin.x) * parentSize.x + sizeDelta.x,
                     (anchorMax.y - anchorMin.y) * parentSize.y + sizeDelta.y};
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
  const RectTransform* parent = Of(transform() ? transform()->parent() : nullptr);
  if (parent == nullptr) return {};
  const Rect p = parent->rect();
  // Stretched anchors: the pivot decides where between them the reference lies.
  const float ax = anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x;
  const float ay = anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y;
  return {p.x + ax * p.width, p.y + ay * p.height};
}

Vector2 RectTransform::anchoredPosition() const {
  const Transform* t = transform();
  if (t == nullptr) return {};
  const Vector3 local = t->localPosition();
  return Vector2{local.x, local.y} - AnchorReference();
}

void RectTransform::set_anchoredPosition(Vector2 p) {
  Transform* t = transform();
  if (t == nullptr) return;
  const Vector2 at = AnchorReference() + p;
  t->set_localPosition({at.x, at.y, t->localPosition().z});
}

}  // namespace platform::gui
