#pragma once
// The engine's scalar helpers that effects and behaviours share.

#include <cmath>
#include <cstdint>

namespace platform {

struct Mathf {
  static constexpr float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
  // t wrapped into [0, length): the remainder of a floored division, so
  // negative t wraps from the top (Repeat(-1, 4) is 3). 0 for a length of 0.
  static float Repeat(float t, float length) {
    if (length == 0) return 0;
    float r = t - std::floor(t / length) * length;
    return r >= length ? 0.0f : r;  // rounding can land on length itself
  }
  // Smooth 2D gradient noise, in [0, 1] (0.5 at whole-number points), the
  // same value for the same point in every run.
  static float PerlinNoise(float x, float y);
};

}  // namespace platform
