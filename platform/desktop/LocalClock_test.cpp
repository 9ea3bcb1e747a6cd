/*
 * Checks that an installed source is asked again at the next call and that a global reset brings
 * the machine's time back.
 */
#include "platform/desktop/LocalClock.h"

#include <gtest/gtest.h>

#include <ctime>

#include "platform/core/GlobalState.h"

namespace {

using platform::LocalClock;
using platform::LocalDateTime;

TEST(LocalClockTest, AnInstalledSourceAnswersUntilTheResetBringsTheMachinesBack) {
  platform::GlobalState::Reset();
  LocalDateTime t{2024, 2, 29, 23, 59, 58};
  // The lambda holds t by reference, so the later change of t.second shows in the next Now().
  LocalClock::Use([&t] { return t; });
  EXPECT_EQ(LocalClock::Now(), t);
  t.second = 59;
  EXPECT_EQ(LocalClock::Now(), t) << "asked each time, not remembered";

  platform::GlobalState::Reset();
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const LocalDateTime machine = LocalClock::Now();
  EXPECT_EQ(machine.year, local.tm_year + 1900);
  EXPECT_GE(machine.month, 1);
  EXPECT_LE(machine.month, 12);
  EXPECT_LE(machine.hour, 23);
}

}  // namespace
