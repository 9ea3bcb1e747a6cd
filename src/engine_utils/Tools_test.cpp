#include "engine_utils/Tools.h"

#include <gtest/gtest.h>

#include "platform/core/Application.h"

TEST(EngineTools, SetFrameRateMapsQualityLevelsToFrameRates) {
  const int saved = platform::Application::targetFrameRate;
  struct Case {
    int level, rate;
  } cases[] = {{3, 60}, {2, 45}, {1, 30}, {0, 30}, {4, 30}, {-1, 30}};
  for (const auto& c : cases) {
    com::engine::Tools::SetFrameRate(c.level);
    EXPECT_EQ(platform::Application::targetFrameRate, c.rate) << c.level;
  }
  platform::Application::targetFrameRate = saved;
}
