/*
 * Checks the smoothing arithmetic frame by frame and the placing of the thumb, with the stage's
 * driver running Update. Bars start from a given value, and events are read back through Take.
 */
#include "platform/toolkit/ProgressBar.h"

#include <gtest/gtest.h>

#include "platform/toolkit/Sprite.h"
#include "platform/toolkit/testing/UIStage.h"

using namespace platform;
using namespace platform::toolkit;

namespace {

using V = std::vector<std::string>;

class ProgressBarTest : public uitest::UIStage {
 protected:
  ProgressBar* Bar(float value) {
    GameObject* go = root->CreateChild("bar");
    auto* bar = go->AddComponent<ProgressBar>();
    bar->set_value(value);
    return bar;
  }
};

// At 0.015 a frame, 33 steps lead from 1 to 0.505. The 34th would give 0.49, past the target, so
// the value lands on 0.5 exactly.
TEST_F(ProgressBarTest, SmoothDownStepsAFixedAmountAndEndsOnTheFrameThatWouldPass) {
  auto* bar = Bar(1.0f);
  int finished = 0;
  bar->SetValueSmooth2(0.5f, [&finished] { ++finished; });
  for (int frame = 1; frame <= 33; ++frame) {
    driver->Step();
    ASSERT_NEAR(bar->value(), 1.0f - 0.015f * static_cast<float>(frame), 1e-5f) << "frame " << frame;
    ASSERT_TRUE(bar->needSmooth);
  }
  driver->Step();
  EXPECT_EQ(bar->value(), 0.5f);
  EXPECT_FALSE(bar->needSmooth);
  EXPECT_EQ(finished, 1);
  driver->Step(3);
  EXPECT_EQ(finished, 1) << "the callback runs once";
}

TEST_F(ProgressBarTest, SmoothTargetsAboveOrAtTheValueEndAtOnce) {
  auto* bar = Bar(0.5f);
  bar->SetValueSmooth(1.0f);
  EXPECT_EQ(bar->sign, -1);
  driver->Step();
  EXPECT_EQ(bar->value(), 1.0f);
  EXPECT_FALSE(bar->needSmooth);

  int finished = 0;
  bar->SetValueSmooth2(1.0f, [&finished] { ++finished; });
  EXPECT_EQ(finished, 1) << "the current value is reached already";
  EXPECT_FALSE(bar->needSmooth);
  // Had needSmooth stayed on, the next frame would have moved this value towards 1 again.
  bar->set_value(0.2f);
  driver->Step();
  EXPECT_EQ(bar->value(), 0.2f) << "no stale target pulls the value back";
}

// The step to -0.005 is clamped to 0 and can get no nearer to -1, so the smoothing has to end
// there.
TEST_F(ProgressBarTest, SmoothBelowZeroStopsAtZero) {
  auto* bar = Bar(0.01f);
  bar->SetValueSmooth(-1.0f);
  driver->Step();
  EXPECT_EQ(bar->value(), 0.0f);
  EXPECT_FALSE(bar->needSmooth);
}

TEST_F(ProgressBarTest, PlacingTheThumbReportsBeforeItMoves) {
  auto* bar = Bar(0.25f);
  bar->evtKey = "THUMB";
  bar->arg = "x";
  GameObject* bgGo = bar->gameObject()->CreateChild("bg");
  auto* bg = bgGo->AddComponent<Sprite>();
  bg->width = 200;
  auto* fg = bar->gameObject()->CreateChild("fg")->AddComponent<Sprite>();
  fg->type = BasicSprite::Type::Filled;
  Transform* thumb = bar->gameObject()->CreateChild("thumb")->transform();
  bar->backgroundWidget = bg;
  bar->foregroundWidget = fg;
  bar->thumb = thumb;
  driver->Step();
  EXPECT_EQ(Take(), (V{"event THUMB x bar"}));
  // The bar is 200 wide around its centre, so it runs from -100 to 100, and a quarter of the way
  // is -50.
  EXPECT_FLOAT_EQ(thumb->localPosition().x, -50);
  EXPECT_FLOAT_EQ(fg->fillAmount, 0.25f);
  driver->Step();
  EXPECT_EQ(Take(), V{}) << "placed again only after a change";

  bar->set_value(1.0f);
  driver->Step();
  EXPECT_EQ(Take(), (V{"event THUMB x bar"}));
  EXPECT_FLOAT_EQ(thumb->localPosition().x, 100);
}

// A thumb alone has no bar to be placed along, so the update returns before the event.
TEST_F(ProgressBarTest, NoThumbOrNoBarMeansNoReport) {
  auto* bar = Bar(0.5f);
  bar->evtKey = "THUMB";
  bar->thumb = bar->gameObject()->CreateChild("thumb")->transform();
  driver->Step();
  EXPECT_EQ(Take(), V{});
}

}  // namespace
