/*
 * Checks the scalar helpers: Repeat by a table of cases, and PerlinNoise by sampling a slanted
 * line for range, variation, small steps and repeatable values.
 */
#include "platform/core/Mathf.h"

#include <gtest/gtest.h>

using platform::Mathf;

TEST(MathfTest, RepeatWrapsIntoTheHalfOpenRange) {
  struct Case {
    float t, length, expected;
  };
  const Case cases[] = {{5, 4, 1}, {-1, 4, 3}, {8, 4, 0}, {0, 4, 0}, {3.5f, 4, 3.5f}, {-8, 4, 0}, {2, 0, 0}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(Mathf::Repeat(c.t, c.length), c.expected) << c.t << " mod " << c.length;
  // Adding 20 to -1e-9 rounds to 20 in a float, so this reaches the branch that returns 0 instead
  // of the length.
  EXPECT_LT(Mathf::Repeat(-1e-9f, 20), 20.0f);
}

TEST(MathfTest, PerlinNoiseIsSmoothBoundedAndRepeatable) {
  EXPECT_FLOAT_EQ(Mathf::PerlinNoise(3, 7), 0.5f) << "whole-number points sit at the middle";
  float lo = 1, hi = 0, lastStep = 0;
  float prev = Mathf::PerlinNoise(0, 0);
  for (int i = 1; i <= 2000; ++i) {
    const float x = i * 0.01f;
    const float n = Mathf::PerlinNoise(x, 0.37f * x);
    lo = std::min(lo, n);
    hi = std::max(hi, n);
    // Holds the largest step seen so far, not the latest one.
    lastStep = std::max(lastStep, std::fabs(n - prev));
    prev = n;
    EXPECT_EQ(n, Mathf::PerlinNoise(x, 0.37f * x));
  }
  EXPECT_GE(lo, 0.0f);
  EXPECT_LE(hi, 1.0f);
  EXPECT_GT(hi - lo, 0.3f) << "the field varies";
  EXPECT_LT(lastStep, 0.05f) << "no jumps between near points";
  EXPECT_FLOAT_EQ(Mathf::PerlinNoise(NAN, 1), 0.5f);
}
