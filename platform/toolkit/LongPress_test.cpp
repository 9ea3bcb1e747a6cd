/*
 * Drives real touches through a staged UI and compares the Lua calls and log lines that come out
 * with the expected ones. The fixture puts a LongPressChoice on one element, and each test moves
 * time on with the driver and then reads the recorded calls with Take(). A read empties the
 * record, so each expectation covers just the calls since the previous read.
 */
#include "platform/toolkit/LongPress.h"

#include <gtest/gtest.h>

#include "platform/toolkit/testing/UIStage.h"

using namespace platform;
using namespace platform::toolkit;

namespace {

using V = std::vector<std::string>;

class LongPressTest : public uitest::UIStage {
 protected:
  void SetUp() override {
    UIStage::SetUp();
    slot = Element("slot", {960, 540}, {200, 100});
    choice = slot->AddComponent<LongPressChoice>();
    choice->releaseArg = "17";
    // Differs from releaseArg so that a call passing the wrong argument fails the comparison.
    choice->pressArg = "not this";
  }
  GameObject* slot = nullptr;
  LongPressChoice* choice = nullptr;
};

TEST_F(LongPressTest, ALongPressIsToldInOnceAndOutTheFrameAfterTheRelease) {
  Input::TouchDown(0, {960, 540});
  // 0.7 seconds is past the default hold time of 0.6.
  driver->RunFor(0.7);
  EXPECT_EQ(Take(), (V{"SquadView.InLongPress 17 slot"}));
  EXPECT_TRUE(log.Contains(LogType::Warning, "longPress:True"));
  driver->RunFor(0.5);
  EXPECT_TRUE(Take().empty()) << "once per press";
  Input::TouchUp(0);
  driver->Step();  // the release reaches the component after its update
  driver->Step();
  EXPECT_EQ(Take(), (V{"SquadView.OutLongPress 17 slot"}));
  driver->RunFor(0.2);
  EXPECT_TRUE(Take().empty());
}

TEST_F(LongPressTest, AMoveOfMoreThanTwoPixelsCancelsThePressWithoutLua) {
  struct Case {
    Vector2 to;
    V calls;
  } cases[] = {
      {{963, 540}, {}},                                 // 3 pixels: cancelled
      {{961, 541}, {"SquadView.InLongPress 17 slot"}},  // 1.4 pixels: kept
  };
  for (const auto& c : cases) {
    Input::TouchDown(0, {960, 540});
    // The press has to begin at the starting point before the finger moves, as the distance is
    // measured from there.
    driver->Step();
    Input::TouchMove(0, c.to);
    driver->RunFor(0.7);
    EXPECT_EQ(Take(), c.calls) << c.to.x;
    Input::TouchUp(0);
    // Lets the kept press send its end call, which the next line discards so that the second
    // case's leftovers do not reach later reads.
    driver->Step(3);
    Take();
  }
  EXPECT_TRUE(log.Contains(LogType::Warning, "OutOnPress"));
}

// Disabling clears only pressed and leaves longPress set. No update runs while the component is
// off, so the end call waits for the first step after it is enabled again.
TEST_F(LongPressTest, DisablingMidPressEndsItOnTheNextRun) {
  Input::TouchDown(0, {960, 540});
  driver->RunFor(0.7);
  EXPECT_EQ(Take().size(), 1u);
  choice->set_enabled(false);
  driver->Step(3);
  EXPECT_TRUE(Take().empty()) << "a disabled component does not run";
  choice->set_enabled(true);
  driver->Step();
  EXPECT_EQ(Take(), (V{"SquadView.OutLongPress 17 slot"}));

  // Sets the state of a finished long press by hand; without Reset the next update would report
  // its end.
  choice->longPress = true;
  choice->Reset();
  driver->Step();
  EXPECT_TRUE(Take().empty()) << "Reset forgets without telling Lua";
}

TEST_F(LongPressTest, LongPressOnlyLogs) {
  auto* lp = slot->AddComponent<LongPress>();
  Input::TouchDown(0, {960, 540});
  // 0.4 seconds is short of the 0.6 default, and the second 0.4 makes 0.8, which is past it.
  driver->RunFor(0.4);
  EXPECT_FALSE(lp->longPress);
  driver->RunFor(0.4);
  EXPECT_TRUE(lp->longPress);
  lp->set_enabled(false);
  // No step is needed in between, since OnDisable calls OnPress(false) directly.
  EXPECT_FALSE(lp->pressed) << "disabling ends the press";
  EXPECT_TRUE(log.Contains(LogType::Warning, "OnPress"));
  EXPECT_TRUE(log.Contains(LogType::Warning, "longPress"));
}

}  // namespace
