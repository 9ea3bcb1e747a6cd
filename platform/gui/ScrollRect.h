#pragma once
// A scrolled view: its content moves inside the viewport (the scroll rect's
// own rectangle when it has no viewport). The normalised position is, per
// axis, how far the content is scrolled: 0 shows its lower-left end, 1 its
// upper-right one. Once a frame, in LateUpdate, a content that moved (by a
// drag, by code, by set_normalizedPosition) fires onValueChanged with the
// new position and moves the scroll bars, as the engine does.

#include "platform/core/Math.h"
#include "platform/gui/Events.h"
#include "platform/gui/RectTransform.h"
#include "platform/gui/Selectable.h"

namespace platform::gui {

class Scrollbar : public Selectable {
 public:
  UIEvent<float> onValueChanged;
  // The handle's share of the bar, 0..1.
  float size = 0.2f;

  float value() const { return value_; }
  void set_value(float v);
  void SetValueWithoutNotify(float v);

 private:
  friend void RegisterComponents();
  float value_ = 0;
};

class ScrollRect : public MonoBehaviour {
 public:
  UIEvent<Vector2> onValueChanged;
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;
  bool horizontal = true;
  bool vertical = true;
  Ref<Scrollbar> horizontalScrollbar;
  Ref<Scrollbar> verticalScrollbar;

  Vector2 normalizedPosition() const;
  void set_normalizedPosition(Vector2 position);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }

  // A drag: moves the content by `delta` (local units) along the axes the
  // view scrolls on.
  void ScrollBy(Vector2 delta);
  // The user's drag of the content: as ScrollBy, ignored while the view is
  // not active and enabled (a hidden list cannot be dragged).
  void Drag(Vector2 delta) {
    if (isActiveAndEnabled()) ScrollBy(delta);
  }

  void LateUpdate() override;

 private:
  const RectTransform* View() const;
  // The content's corners in the view's space.
  bool ContentBounds(Vector2& min, Vector2& max) const;

  bool seen_ = false;
  Vector3 lastPosition_;
  Vector2 lastSize_;
};

}  // namespace platform::gui
