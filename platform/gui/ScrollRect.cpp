#include "platform/gui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"

namespace platform::gui {

void Scrollbar::set_value(float v) {
  v = std::clamp(v, 0.0f, 1.0f);
  if (v == value_) return;
  value_ = v;
  onValueChanged.Invoke(v);
}

void Scrollbar::SetValueWithoutNotify(float v) { value_ = std::clamp(v, 0.0f, 1.0f); }

const RectTransform* ScrollRect::View() const {
  if (const RectTransform* v = viewport.get()) return v;
  return RectTransform::Of(gameObject());
}

bool ScrollRect::ContentBounds(Vector2& min, Vector2& max) const {
  const RectTransform* c = content.get();
  const RectTransform* v = View();
  if (c == nullptr || v == nullptr) return false;
  const Rect r = c->rect();
  const Vector3 a = v->transform()->InverseTransformPoint(c->transform()->TransformPoint({r.x, r.y, 0}));
  const Vector3 b = v->transform()->InverseTransformPoint(c->transform()->TransformPoint({r.xMax(), r.yMax(), 0}));
  min = {std::fmin(a.x, b.x), std::fmin(a.y, b.y)};
  max = {std::fmax(a.x, b.x), std::fmax(a.y, b.y)};
  return true;
}

Vector2 ScrollRect::normalizedPosition() const {
  Vector2 cmin, cmax;
  if (!ContentBounds(cmin, cmax)) return {};
  const Rect view = View()->rect();
  auto axis = [](float viewMin, float viewSize, float contentMin, float contentSize) {
    const float room = contentSize - viewSize;
    if (std::fabs(room) < 1e-5f) return viewMin > contentMin ? 1.0f : 0.0f;
    return (viewMin - contentMin) / room;
  };
  return {axis(view.x, view.width, cmin.x, cmax.x - cmin.x), axis(view.y, view.height, cmin.y, cmax.y - cmin.y)};
}

void ScrollRect::set_normalizedPosition(Vector2 position) {
  Vector2 cmin, cmax;
  if (!ContentBounds(cmin, cmax)) return;
  const Rect view = View()->rect();
  const Vector2 wantedMin{view.x - position.x * ((cmax.x - cmin.x) - view.width),
                          view.y - position.y * ((cmax.y - cmin.y) - view.height)};
  // The move, taken from the view's space into the content's parent's.
  Transform* viewT = View()->transform();
  Transform* contentT = content->transform();
  Transform* parent = contentT->parent();
  const Vector3 from = viewT->TransformPoint({cmin.x, cmin.y, 0});
  const Vector3 to = viewT->TransformPoint({wantedMin.x, wantedMin.y, 0});
  const Vector3 step = parent ? parent->InverseTransformPoint(to) - parent->InverseTransformPoint(from) : to - from;
  contentT->set_localPosition(contentT->localPosition() + Vector3{step.x, step.y, 0});
}

void ScrollRect::ScrollBy(Vector2 delta) {
  RectTransform* c = content.get();
  if (c == nullptr) return;
  Vector3 p = c->transform()->localPosition();
  if (horizontal) p.x += delta.x;
  if (vertical) p.y += delta.y;
  c->transform()->set_localPosition(p);
}

void ScrollRect::LateUpdate() {
  const RectTransform* c = content.get();
  if (c == nullptr) return;
  const Vector3 position = c->transform()->localPosition();
  const Vector2 size = c->rect().size();
  if (seen_ && position == lastPosition_ && size == lastSize_) return;
  const bool first = !seen_;
  seen_ = true;
  lastPosition_ = position;
  lastSize_ = size;
  const Vector2 at = normalizedPosition();
  if (Scrollbar* h = horizontalScrollbar.get()) h->SetValueWithoutNotify(at.x);
  if (Scrollbar* v = verticalScrollbar.get()) v->SetValueWithoutNotify(at.y);
  // The first look only takes the starting place: nothing moved yet.
  if (!first) onValueChanged.Invoke(at);
}

}  // namespace platform::gui
