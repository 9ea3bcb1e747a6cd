#pragma once
// The base of this folder's tests: a fresh world before and after each
// test, frames of a fixed length, and the log captured.

#include <gtest/gtest.h>

#include <memory>

#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Math.h"
#include "platform/core/PlayerLoop.h"

namespace effects_test {

class EffectTest : public ::testing::Test {
 protected:
  explicit EffectTest(double frameSeconds = 0.025) : frame_(frameSeconds) {}
  void SetUp() override {
    platform::GlobalState::Reset();
    driver = std::make_unique<platform::FixedStepDriver>(frame_);
  }
  void TearDown() override {
    driver.reset();
    platform::GlobalState::Reset();
  }

  double frame_;
  std::unique_ptr<platform::FixedStepDriver> driver;
  platform::LogCapture log;
};

inline void ExpectNear(platform::Vector3 a, platform::Vector3 b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace effects_test
