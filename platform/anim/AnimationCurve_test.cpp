#include "platform/anim/AnimationCurve.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using platform::AnimationCurve;
using platform::Keyframe;

namespace {

// The curve movement code falls back on: (0,0) leaving with slope 1, (1,1)
// arriving with slope 1. Its out tangent at the end and in tangent at the
// start lie outside the range and must not matter.
AnimationCurve Linear() {
  AnimationCurve c;
  c.AddKey(Keyframe(0, 0, -1, 1));
  c.AddKey(Keyframe(1, 1, 1, -1));
  return c;
}

struct EvalCase {
  const char* name;
  AnimationCurve curve;
  float time;
  float expected;
};

TEST(AnimationCurveTest, Evaluate) {
  const float inf = std::numeric_limits<float>::infinity();
  const EvalCase cases[] = {
      {"linear start", Linear(), 0, 0},
      {"linear quarter", Linear(), 0.25f, 0.25f},
      {"linear middle", Linear(), 0.5f, 0.5f},
      {"linear three quarters", Linear(), 0.75f, 0.75f},
      {"linear end", Linear(), 1, 1},
      {"clamped before", Linear(), -3, 0},
      {"clamped after", Linear(), 7, 1},
      {"no keys", AnimationCurve(), 0.5f, 0},
      {"one key", AnimationCurve({Keyframe(2, 5)}), -1, 5},
      // Flat tangents: the smooth step 3s^2 - 2s^3.
      {"ease quarter", AnimationCurve({Keyframe(0, 0), Keyframe(1, 1)}), 0.25f, 0.15625f},
      {"ease middle", AnimationCurve({Keyframe(0, 0), Keyframe(1, 1)}), 0.5f, 0.5f},
      // Tangents are slopes per second: over a 2-second segment of 0 -> 2
      // with slope 1 at both ends the line is exact.
      {"long segment", AnimationCurve({Keyframe(1, 0, 1, 1), Keyframe(3, 2, 1, 1)}), 2.5f, 1.5f},
      {"step", AnimationCurve({Keyframe(0, 4, 0, inf), Keyframe(1, 9)}), 0.9f, 4},
      {"three keys second segment", AnimationCurve({Keyframe(0, 0, 1, 1), Keyframe(1, 1, 1, 1), Keyframe(2, 3, 2, 2)}),
       1.5f, 1.875f},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.curve.Evaluate(c.time), c.expected, 1e-6f) << c.name;
}

TEST(AnimationCurveTest, KeysStayInTimeOrderAndTimesStayUnique) {
  AnimationCurve c;
  EXPECT_EQ(c.AddKey(2, 20), 0);
  EXPECT_EQ(c.AddKey(0, 0), 0);
  EXPECT_EQ(c.AddKey(1, 10), 1);
  EXPECT_EQ(c.AddKey(1, 99), -1);  // a second key at 1 s is refused
  EXPECT_EQ(c.AddKey(std::numeric_limits<float>::quiet_NaN(), 1), -1);
  std::vector<float> times;
  for (const Keyframe& k : c.keys()) times.push_back(k.time);
  EXPECT_EQ(times, (std::vector<float>{0, 1, 2}));
  EXPECT_EQ(c.keys()[1].value, 10);

  AnimationCurve sorted({Keyframe(3, 1), Keyframe(1, 2), Keyframe(3, 7)});
  ASSERT_EQ(sorted.length(), 2);
  EXPECT_EQ(sorted.keys()[0].time, 1);
  EXPECT_EQ(sorted.keys()[1].value, 1);  // the first key given at 3 s stays
}

}  // namespace
