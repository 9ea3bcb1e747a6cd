#include "platform/core/Random.h"

#include <random>

#include "platform/core/GlobalState.h"

namespace platform {
namespace {

std::mt19937& Engine() {
  static std::mt19937 engine{std::random_device{}()};
  return engine;
}

// A run that seeded the numbers leaves the next one unseeded again.
[[maybe_unused]] const bool kResetRegistered =
    GlobalState::Register("Random", [] { Engine().seed(std::random_device{}()); });

}  // namespace

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // In 64 bits: the distance between two ints may not fit in one.
  std::uniform_int_distribution<int64_t> pick(minInclusive, static_cast<int64_t>(maxExclusive) - 1);
  return static_cast<int>(pick(Engine()));
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (!(maxInclusive > minInclusive)) return minInclusive;
  // Closed at both ends: the top value is reachable, as the engine's is.
  std::uniform_int_distribution<uint32_t> pick(0, 1u << 24);
  float unit = static_cast<float>(pick(Engine())) / static_cast<float>(1u << 24);
  return minInclusive + (maxInclusive - minInclusive) * unit;
}

void Random::InitState(uint32_t seed) { Engine().seed(seed); }

}  // namespace platform
