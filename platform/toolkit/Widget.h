#pragma once
// The base of the drawn widgets (labels, sprites, textures): a box of whole
// units in the object's local space placed by its pivot, a tint with its
// alpha, a depth that orders widgets within a panel, and the Behaviour's
// enabled flag. Nothing is drawn headless; the sizes and the geometry are
// what layouts, panels and touch targets read.

#include <cstdint>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform::toolkit {

// A rectangle by its edges: left, bottom, right, top.
struct Edges {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool operator==(const Edges&) const = default;
};

class Widget : public MonoBehaviour {
 public:
  // Which point of the box sits on the object's origin.
  enum class Pivot : int32_t {
    TopLeft = 0,
    Top = 1,
    TopRight = 2,
    Left = 3,
    Center = 4,
    Right = 5,
    BottomLeft = 6,
    Bottom = 7,
    BottomRight = 8,
  };

  int32_t width = 100;
  int32_t height = 100;

  // Whether a new width or height carries the other along (SetWidth,
  // SetHeight), keeping aspectRatio = width / height.
  enum class AspectRatioSource : int32_t { Free = 0, BasedOnWidth = 1, BasedOnHeight = 2 };
  AspectRatioSource keepAspectRatio = AspectRatioSource::Free;
  float aspectRatio = 1.0f;
  // Takes the ratio of the current box when the source is not Free.
  void set_keepAspectRatio(AspectRatioSource source);
  // Sets one side (negative reads as 0); with the aspect kept on that side
  // the other follows, rounded to whole units.
  void SetWidth(int32_t w);
  void SetHeight(int32_t h);
  // The tint the widget is drawn with.
  Color color = Color::white();
  Pivot pivot = Pivot::Center;
  // Higher depths draw over lower ones in the same panel.
  int32_t depth = 0;

  // The anchored rectangle: each edge is held at a whole-unit offset from
  // the parent's origin (left, right, bottom, top). Moving the offsets does
  // nothing until ResetAndUpdateAnchors applies them to the box and the
  // position (the pivot point inside the anchored box; z kept).
  struct Anchor {
    int32_t absolute = 0;
  };
  Anchor leftAnchor, rightAnchor, bottomAnchor, topAnchor;
  void ResetAndUpdateAnchors();

  float alpha() const { return color.a; }
  void set_alpha(float a) { color.a = a; }

  // The pivot as fractions of the box: (0, 0) bottom left, (1, 1) top right.
  Vector2 pivotOffset() const {
    const int p = static_cast<int>(pivot);
    return {static_cast<float>(p % 3) * 0.5f, 1.0f - static_cast<float>(p / 3) * 0.5f};
  }
  // The box in local units: (x0, y0, x1, y1) = left, bottom, right, top.
  Edges drawingDimensions() const {
    const Vector2 o = pivotOffset();
    const float x0 = -o.x * static_cast<float>(width), y0 = -o.y * static_cast<float>(height);
    return {x0, y0, x0 + static_cast<float>(width), y0 + static_cast<float>(height)};
  }
};

}  // namespace platform::toolkit
