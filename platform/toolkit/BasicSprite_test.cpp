/*
 * Checks the geometry a sprite produces, without a renderer. Each test sets type, size and fill
 * fields on one sprite, calls OnFill on an empty Geometry and reads single vertices by index: quad
 * number times 4, plus the corner. Another test checks how the pivot places the box those shapes
 * are built in.
 */
#include "platform/toolkit/BasicSprite.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/toolkit/Sprite.h"

using namespace platform;
using namespace platform::toolkit;

namespace {

class BasicSpriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalState::Reset();
    sprite = GameObject::Create("disc")->AddComponent<Sprite>();
  }
  void TearDown() override { GlobalState::Reset(); }
  Geometry Fill() {
    Geometry g;
    sprite->OnFill(g);
    return g;
  }
  Sprite* sprite = nullptr;
};

// Looks at the texture coordinates, whose scales are divided by the sides of the box. An empty
// geometry passes.
bool Finite(const Geometry& g) {
  for (auto& v : g.uvs)
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return false;
  return true;
}

TEST_F(BasicSpriteTest, CircleIsAFanOf19QuadsCutAtTheShorterSides) {
  sprite->type = BasicSprite::Type::Circle;
  // Twice as wide as high, so the radius is 100 and the disc is cut at y = 50 and y = -50.
  sprite->width = 200;
  sprite->height = 100;
  sprite->uv = {0, 0, 1, 1};
  sprite->color = {1, 0, 0, 0.5f};
  const Geometry g = Fill();
  ASSERT_EQ(g.quads(), 19u);
  EXPECT_EQ(g.verts[0], Vector3(0, 0, 0)) << "every quad starts at the centre";
  EXPECT_NEAR(g.verts[1].y, 50, 1e-4) << "angle 0 points up, cut at the top edge";
  EXPECT_NEAR(g.verts[1].x, 0, 1e-4);
  EXPECT_EQ(g.uvs[0], Vector2(0.5f, 0.5f));
  // Angle 90 is to the left: radius 100 reaches the left edge.
  EXPECT_NEAR(g.verts[4 * 4 + 2].x, -100, 1e-3);
  // Quad 4 has its rim points at 80, 90 and 100 degrees, so its corner 2 is the one at 90.
  EXPECT_NEAR(g.uvs[4 * 4 + 2].x, 0, 1e-5);
  const size_t last = 18 * 4;
  EXPECT_EQ(g.verts[last + 1], g.verts[last + 3]) << "the last quad is degenerate at 360";
  for (auto& c : g.cols) EXPECT_EQ(c, sprite->color);
  for (auto& v : g.verts) {
    EXPECT_LE(std::abs(v.x), 100.0f);
    EXPECT_LE(std::abs(v.y), 50.0f);
  }
}

TEST_F(BasicSpriteTest, SemicircleFillsDownToTheRadiusThenAddsTheLowerHalfDisc) {
  sprite->type = BasicSprite::Type::Semicircle;
  // Radius is still 0 here, so r is half the width, 50, and the box runs from y = -100 to 100.
  sprite->width = 100;
  sprite->height = 200;
  const Geometry g = Fill();
  ASSERT_EQ(g.quads(), 1u + 9u);
  EXPECT_EQ(sprite->fillDirection, BasicSprite::FillDirection::Vertical);
  EXPECT_TRUE(sprite->invert);
  EXPECT_FLOAT_EQ(sprite->fillAmount, 0.75f) << "1 - r / height with r half the width";
  EXPECT_NEAR(g.verts[0].y, -50, 1e-4) << "the fill stops r above the bottom";
  EXPECT_NEAR(g.verts[1].y, 100, 1e-4);
  // Quad 0 is the filled part, so the fan starts at vertex 4.
  EXPECT_EQ(g.verts[4], Vector3(0, -50, 0)) << "the half disc's centre";
  EXPECT_NEAR(g.verts[5].x, -50, 1e-4) << "it starts at the left (90 degrees)";
  // Quad 9 is the last of the fan, with points at 250, 260 and 270 degrees.
  EXPECT_NEAR(g.verts[4 * 9 + 3].x, 50, 1e-3) << "and ends at the right (270 degrees)";
  // Quad 5 has points at 170, 180 and 190 degrees, which puts 180 at corner 2.
  EXPECT_NEAR(g.verts[4 * 5 + 2].y, -100, 1e-3) << "through the bottom (180 degrees)";

  sprite->Radius = 20;
  const Geometry r = Fill();
  // 1 - 20 / 200, with the centre 20 above the bottom at -100.
  EXPECT_FLOAT_EQ(sprite->fillAmount, 0.9f);
  EXPECT_EQ(r.verts[4], Vector3(0, -80, 0));
}

TEST_F(BasicSpriteTest, ZeroSizedShapesDrawNothingInsteadOfNaN) {
  for (auto type : {BasicSprite::Type::Circle, BasicSprite::Type::Semicircle}) {
    // Both sides zero, then each alone, since either one is a divisor.
    for (auto [w, h] : {std::pair{0, 0}, std::pair{0, 50}, std::pair{50, 0}}) {
      sprite->type = type;
      sprite->width = w;
      sprite->height = h;
      const Geometry g = Fill();
      EXPECT_EQ(g.quads(), 0u) << w << "x" << h;
      EXPECT_TRUE(Finite(g));
    }
  }
}

TEST_F(BasicSpriteTest, TheBoxFollowsThePivot) {
  sprite->width = 100;
  sprite->height = 50;
  // The pivot lies at the origin and the box, as left, bottom, right, top, extends from it: a 100
  // by 50 box with a TopLeft pivot runs right to 100 and down to -50.
  struct Case {
    Widget::Pivot pivot;
    Edges box;
  } cases[] = {
      {Widget::Pivot::Center, {-50, -25, 50, 25}},
      {Widget::Pivot::TopLeft, {0, -50, 100, 0}},
      {Widget::Pivot::BottomRight, {-100, 0, 0, 50}},
      {Widget::Pivot::Left, {0, -25, 100, 25}},
  };
  for (const auto& c : cases) {
    sprite->pivot = c.pivot;
    EXPECT_EQ(sprite->drawingDimensions(), c.box) << static_cast<int>(c.pivot);
  }
}

}  // namespace
