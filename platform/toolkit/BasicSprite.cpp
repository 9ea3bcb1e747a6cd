/*
 * Turns a widget's box and its texture rectangle into quads appended to a Geometry. OnFill picks
 * the shape by type. Plain and filled types end in FillSimple with one quad at most, while the
 * round ones add a fan from FillArc. Positions and texture coordinates are cut together, so a
 * partial shape shows part of the image instead of a squeezed one.
 */
#include "platform/toolkit/BasicSprite.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform::toolkit {

namespace {

// Grows the three lists in step, four entries a quad, which Geometry::quads() and shared indices
// rely on.
void Quad(Geometry& out, const Vector2 (&p)[4], const Vector2 (&t)[4], Color c) {
  for (int i = 0; i < 4; ++i) {
    out.verts.push_back({p[i].x, p[i].y, 0});
    out.uvs.push_back(t[i]);
    out.cols.push_back(c);
  }
}

}  // namespace

void BasicSprite::FillSimple(Geometry& out, Edges v, Edges u) const {
  // Corners run bottom left, top left, top right, bottom right, in the same order for positions
  // and texture.
  Quad(out, {{v.x0, v.y0}, {v.x0, v.y1}, {v.x1, v.y1}, {v.x1, v.y0}},
       {{u.x0, u.y0}, {u.x0, u.y1}, {u.x1, u.y1}, {u.x1, u.y0}}, color);
}

void BasicSprite::FillFilled(Geometry& out) {
  Edges v = drawingDimensions();
  Edges u = uv;
  const float f = std::clamp(fillAmount, 0.0f, 1.0f);
  if (f <= 0) return;
  if (fillDirection == FillDirection::Horizontal) {
    // Box and texture shrink by the same fraction. With x from -50 to 50, u from 0 to 1 and f =
    // 0.25, the quad covers x -50 to -25 and u 0 to 0.25, or inverted x 25 to 50 and u 0.75 to 1.
    const float w = (v.x1 - v.x0) * f, tw = (u.x1 - u.x0) * f;
    if (invert) {
      v.x0 = v.x1 - w;
      u.x0 = u.x1 - tw;
    } else {
      v.x1 = v.x0 + w;
      u.x1 = u.x0 + tw;
    }
  } else if (fillDirection == FillDirection::Vertical) {
    const float h = (v.y1 - v.y0) * f, th = (u.y1 - u.y0) * f;
    if (invert) {
      v.y0 = v.y1 - h;
      u.y0 = u.y1 - th;
    } else {
      v.y1 = v.y0 + h;
      u.y1 = u.y0 + th;
    }
  }
  FillSimple(out, v, u);
}

void BasicSprite::FillArc(Geometry& out, Edges rect, Edges u, Vector2 centre, Vector2 texCentre, float radius,
                          float start, float end, float vScale, int steps) const {
  // Needs a box with width; OnFill returns before this for a flat one.
  const float uScale = (u.x1 - u.x0) / (rect.x1 - rect.x0);
  auto point = [&](float degrees, Vector2& p, Vector2& t) {
    // Points past the end collapse onto it: the circle's last quad asks for 360, 370 and 380
    // degrees and gets 360 three times.
    const float a = std::min(degrees, end) * std::numbers::pi_v<float> / 180;
    p = {std::clamp(centre.x - radius * std::sin(a), rect.x0, rect.x1),
         std::clamp(centre.y + radius * std::cos(a), rect.y0, rect.y1)};
    // Taken from the clamped point, so the image is cut at the box edge like the shape.
    t = {texCentre.x + (p.x - centre.x) * uScale, texCentre.y + (p.y - centre.y) * vScale};
  };
  // Steps are 10 degrees and a quad spans two, so 37 steps give 19 quads and 18 give 9.
  for (int k = 0; k < steps; k += 2) {
    Vector2 p[4] = {centre, {}, {}, {}};
    Vector2 t[4] = {texCentre, {}, {}, {}};
    for (int j = 1; j <= 3; ++j) point(start + 10.0f * static_cast<float>(k + j - 1), p[j], t[j]);
    Quad(out, p, t, color);
  }
}

void BasicSprite::OnFill(Geometry& out) {
  const Edges v = drawingDimensions();
  const bool flat = v.x1 <= v.x0 || v.y1 <= v.y0;
  switch (type) {
    case Type::Filled: FillFilled(out); break;
    case Type::Circle: {
      if (flat) return;
      const Vector2 c = {(v.x0 + v.x1) / 2, (v.y0 + v.y1) / 2};
      const Vector2 t = {(uv.x0 + uv.x1) / 2, (uv.y0 + uv.y1) / 2};
      const float r = std::max(v.x1 - v.x0, v.y1 - v.y0) / 2;
      // The full turn closes with a degenerate quad at 360 degrees.
      FillArc(out, v, uv, c, t, r, 0, 360, (uv.y1 - uv.y0) / (v.y1 - v.y0), 360 / 10 + 1);
      break;
    }
    case Type::Semicircle: {
      if (flat) return;
      const float h = v.y1 - v.y0;
      const float r = Radius != 0 ? Radius : (v.x1 - v.x0) / 2;
      // These fields are overwritten on the widget itself and keep their values after the call.
      fillDirection = FillDirection::Vertical;
      invert = true;
      // With h = 200 and r = 50 this is 0.75, leaving the lowest 50 to the half disc. If r reaches
      // h, the amount is 0 or less and only the fan is drawn.
      fillAmount = 1 - r / h;
      FillFilled(out);
      const Vector2 c = {(v.x0 + v.x1) / 2, v.y0 + r};
      const Vector2 t = {(uv.x0 + uv.x1) / 2, uv.y0 + r * (uv.y1 - uv.y0) / h};
      FillArc(out, v, uv, c, t, r, 90, 270, (uv.y1 - uv.y0) / h, 180 / 10);
      break;
    }
    default: FillSimple(out, v, uv); break;
  }
}

}  // namespace platform::toolkit
