#pragma once
// The engine's process-wide random numbers. Seeded from the system on first
// use and again by GlobalState::Reset; InitState makes a run repeatable
// (tests, replays).

#include <cstdint>

namespace platform {

class Random {
 public:
  // A uniform integer from minInclusive up to, not including, maxExclusive;
  // minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // A uniform float from minInclusive to maxInclusive.
  static float Range(float minInclusive, float maxInclusive);
  // A uniform float from 0 to 1, both included.
  static float value() { return Range(0.0f, 1.0f); }
  static void InitState(uint32_t seed);
};

}  // namespace platform
