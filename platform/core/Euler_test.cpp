#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Math.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Random.h"

using namespace platform;

namespace {

float AngleDiff(float a, float b) {
  float d = std::fmod(std::fabs(a - b), 360.0f);
  return std::fmin(d, 360.0f - d);
}

TEST(EulerTest, AnglesReadBackInTheirRangeAndRebuildTheRotation) {
  struct Case {
    Vector3 in;
    Vector3 out;
  };
  const Case cases[] = {
      {{0, 0, 0}, {0, 0, 0}},          {{0, 350, 0}, {0, 350, 0}},    {{0, -10, 0}, {0, 350, 0}},
      {{30, 45, 60}, {30, 45, 60}},    {{-30, 0, 0}, {330, 0, 0}},    {{0, 0, 720.5f}, {0, 0, 0.5f}},
      {{10, 370, -20}, {10, 10, 340}}, {{120, 0, 0}, {60, 180, 180}},  // the same rotation with x inside [-90, 90]
  };
  for (const Case& c : cases) {
    const Vector3 e = Quaternion::Euler(c.in.x, c.in.y, c.in.z).eulerAngles();
    for (float a : {e.x, e.y, e.z}) {
      EXPECT_GE(a, 0.0f);
      EXPECT_LT(a, 360.0f);
    }
    EXPECT_LT(AngleDiff(e.x, c.out.x), 1e-3f) << c.in.x << "," << c.in.y << "," << c.in.z;
    EXPECT_LT(AngleDiff(e.y, c.out.y), 1e-3f) << c.in.x << "," << c.in.y << "," << c.in.z;
    EXPECT_LT(AngleDiff(e.z, c.out.z), 1e-3f) << c.in.x << "," << c.in.y << "," << c.in.z;
  }
  // At the pole the turn about z folds into y, and the rotation is the same.
  const Quaternion pole = Quaternion::Euler(90, 20, 30);
  const Vector3 e = pole.eulerAngles();
  EXPECT_NEAR(e.x, 90, 1e-2);
  const Vector3 probe{0.3f, 0.5f, 0.7f};
  const Vector3 a = pole * probe, b = Quaternion::Euler(e.x, e.y, e.z) * probe;
  EXPECT_NEAR(a.x, b.x, 1e-3);
  EXPECT_NEAR(a.y, b.y, 1e-3);
  EXPECT_NEAR(a.z, b.z, 1e-3);
}

TEST(EulerTest, TransformsReadLocalAndWorldAngles) {
  GlobalState::Reset();
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = parent->CreateChild("child");
  parent->transform()->set_localEulerAngles({0, 90, 0});
  child->transform()->set_localEulerAngles({0, 300, 0});
  EXPECT_NEAR(child->transform()->localEulerAngles().y, 300, 1e-3);
  EXPECT_NEAR(child->transform()->eulerAngles().y, 30, 1e-3);
  child->transform()->set_eulerAngles({0, 180, 0});
  EXPECT_NEAR(child->transform()->localEulerAngles().y, 90, 1e-3);
  GlobalState::Reset();
}

TEST(RandomTest, RangesStayInsideAndASeedRepeatsARun) {
  Random::InitState(11);
  std::set<int> seen;
  for (int i = 0; i < 300; ++i) {
    const int v = Random::Range(-2, 2);
    ASSERT_TRUE(v >= -2 && v < 2) << v;
    seen.insert(v);
    const float f = Random::Range(1.0f, 2.0f);
    ASSERT_TRUE(f >= 1.0f && f <= 2.0f) << f;
  }
  EXPECT_EQ(seen.size(), 4u);
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(5, 1), 5);
  EXPECT_EQ(Random::Range(INT32_MIN, INT32_MAX) < INT32_MAX, true);

  Random::InitState(3);
  const int a = Random::Range(0, 1000000);
  const float fa = Random::value();
  Random::InitState(3);
  EXPECT_EQ(Random::Range(0, 1000000), a);
  EXPECT_EQ(Random::value(), fa);
}

}  // namespace
