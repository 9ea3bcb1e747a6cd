#pragma once
// The layout rectangle of a UI object, kept beside its Transform (the
// Transform stays the one truth for position, rotation and scale).
//
// Anchors are fractions of the parent's rectangle, the pivot a fraction of
// this one. The anchored position is the pivot's place relative to the
// reference point between the anchors, so it is a view of the Transform's
// local position: localPosition.xy = reference + anchoredPosition. With a
// parent that has no RectTransform the reference is the parent's origin, and
// with the default anchors and pivot (all 0.5) it is the parent's pivot; in
// both cases the anchored position equals the local x and y.

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Rect.h"
#include "platform/core/Transform.h"

namespace platform::gui {

class RectTransform : public Component {
 public:
  // The edges of a parent rectangle, numbered as the engine numbers them.
  enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };

  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 sizeDelta{100, 100};

  // The RectTransform of an object, or nullptr.
  static RectTransform* Of(const GameObject* go) { return go ? go->GetComponent<RectTransform>() : nullptr; }
  static RectTransform* Of(const Transform* tr) { return tr ? Of(tr->gameObject()) : nullptr; }

  Vector2 anchoredPosition() const;
  // Moves the Transform; its z stays.
  void set_anchoredPosition(Vector2 p);
  // In local space: the lower-left corner lies at -pivot * size.
  Rect rect() const;

 private:
  Vector2 AnchorReference() const;
};

}  // namespace platform::gui
