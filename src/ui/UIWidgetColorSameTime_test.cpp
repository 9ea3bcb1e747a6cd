/*
 * Checks the phase at chosen times through Sample, then lets the player loop drive two copies that
 * start apart, and last tries the cases in which Sample must do nothing. Colours are read from the
 * sprite, the phase from pross.
 */
#include "ui/UIWidgetColorSameTime.h"

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/PlayerLoop.h"
#include "platform/toolkit/Sprite.h"

using namespace platform;
using platform::toolkit::Sprite;

namespace {

class UIWidgetColorSameTimeTest : public ::testing::Test {
 protected:
  void SetUp() override { GlobalState::Reset(); }
  void TearDown() override { GlobalState::Reset(); }
};

TEST_F(UIWidgetColorSameTimeTest, ThePhaseRunsThereAndBackWithTheGameTime) {
  auto* sprite = GameObject::Create("glow")->AddComponent<Sprite>();
  auto* pulse = sprite->gameObject()->AddComponent<UIWidgetColorSameTime>();
  // OnEnable has run within AddComponent and found the sprite, which had to be there first.
  ASSERT_EQ(pulse->widget.get(), sprite) << "the widget on its own object";
  struct Case {
    double t;
    float phase;
  } cases[] = {
      {0.25, 0.25f}, {0.5, 0.5f}, {1.0, 1.0f}, {1.25, 0.75f},  // going back
      {2.0, 0.0f},   {3.5, 0.5f},
  };
  for (const Case& c : cases) {
    pulse->Sample(c.t);
    // This is the phase before the curve, so it rises and falls evenly: t = 3.5 lies in the fourth
    // period, which runs back, and gives 1 - 0.5.
    EXPECT_FLOAT_EQ(pulse->pross(), c.phase) << "t = " << c.t;
  }
  // White to black through the eased curve: half-way is mid grey.
  pulse->Sample(0.5);
  EXPECT_NEAR(sprite->color.r, 0.5f, 1e-5);
  // Both default end colours are opaque, so the alpha stays at 1 throughout.
  EXPECT_FLOAT_EQ(sprite->color.a, 1.0f);
  pulse->Sample(1.0);
  EXPECT_EQ(sprite->color, Color::black());
}

TEST_F(UIWidgetColorSameTimeTest, CopiesWithOneDurationPulseInStepWhenEverTheyStarted) {
  FixedStepDriver driver(0.1);
  auto* first = GameObject::Create("a")->AddComponent<Sprite>();
  auto* a = first->gameObject()->AddComponent<UIWidgetColorSameTime>();
  a->colorStart = Color(1, 0, 0, 1);
  a->colorEnd = Color(0, 0, 1, 0);
  a->durtion = 2;
  // AddComponent enabled the pulse while it still had its default colours; switching it off and on
  // takes the ones just set.
  a->set_enabled(false);
  a->set_enabled(true);  // takes the colours at enable
  driver.Step(7);
  auto* second = GameObject::Create("b")->AddComponent<Sprite>();
  auto* b = second->gameObject()->AddComponent<UIWidgetColorSameTime>();
  b->colorStart = a->colorStart;
  b->colorEnd = a->colorEnd;
  b->durtion = 2;
  b->set_enabled(false);
  b->set_enabled(true);
  // The second copy joins seven steps late. A phase counted from each copy's own enable would now
  // differ between them; one taken from the game time does not.
  driver.Step(5);
  EXPECT_GT(a->pross(), 0.0f);
  EXPECT_FLOAT_EQ(a->pross(), b->pross());
  EXPECT_EQ(first->color, second->color);
  // Guards against both sprites matching merely because neither moved from the start colour.
  EXPECT_NE(first->color, Color(1, 0, 0, 1));
}

TEST_F(UIWidgetColorSameTimeTest, WithoutAWidgetOrADurationNothingChanges) {
  auto* bare = GameObject::Create("bare")->AddComponent<UIWidgetColorSameTime>();
  bare->Sample(0.5);
  // Sample returns before it writes the phase, so the initial 0 remains.
  EXPECT_EQ(bare->pross(), 0.0f);
  auto* sprite = GameObject::Create("glow")->AddComponent<Sprite>();
  auto* pulse = sprite->gameObject()->AddComponent<UIWidgetColorSameTime>();
  // A zero duration is turned away before the modulo and division that would use it.
  pulse->durtion = 0;
  pulse->Sample(0.5);
  EXPECT_EQ(sprite->color, Color::white());
}

}  // namespace
