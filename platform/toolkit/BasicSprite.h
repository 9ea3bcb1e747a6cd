#pragma once
// The base of the widgets drawn from an image (sprites and textures): how
// the image fills the box, and the geometry that makes (quads of four
// vertices, with texture coordinates and colours), which is what a renderer
// would draw and what tests read.
//
// Simple, Sliced, Tiled and Advanced draw one quad over the box headless;
// Filled draws the part fillAmount covers (horizontal and vertical fills;
// the radial ones draw the whole quad); Circle and Semicircle are fans of
// quads (see OnFill).

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/toolkit/Widget.h"

namespace platform::toolkit {

void RegisterComponents();

struct Geometry {
  std::vector<Vector3> verts;
  std::vector<Vector2> uvs;
  std::vector<Color> cols;
  size_t quads() const { return verts.size() / 4; }
  void Clear() { verts.clear(), uvs.clear(), cols.clear(); }
};

class BasicSprite : public Widget {
 public:
  enum class Type : int32_t { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3, Circle = 4, Semicircle = 5, Advanced = 6 };
  enum class FillDirection : int32_t { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };

  Type type = Type::Simple;
  FillDirection fillDirection = FillDirection::Radial360;
  float fillAmount = 1.0f;
  // Fill from the right (horizontal) or from the top (vertical).
  bool invert = false;
  // The corner radius of the Semicircle shape; 0 means half the width.
  float Radius = 0;
  // The image's texture coordinates: left, bottom, right, top.
  Edges uv = {0, 0, 1, 1};

  // Appends this widget's quads in its local space.
  //
  // Circle: a disc of half the box's longer side around its centre, cut
  // off at the box's edges: the points at 0, 10, ..., 360 degrees (0 up,
  // counterclockwise), one quad for each pair of steps starting at the
  // centre, 19 quads, the last one degenerate. Semicircle: the box filled
  // from the top down to Radius above its bottom, then the lower half disc
  // of that radius in 9 quads. A box without area draws neither shape.
  void OnFill(Geometry& out);

 private:
  void FillSimple(Geometry& out, Edges v, Edges u) const;
  void FillFilled(Geometry& out);
  void FillArc(Geometry& out, Edges rect, Edges u, Vector2 centre, Vector2 texCentre, float radius, float start,
               float end, float vScale, int steps) const;
};

}  // namespace platform::toolkit
