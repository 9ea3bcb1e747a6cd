/*
 * Drives ValueTweener through a stepped clock and checks the values it reports, when its callbacks
 * fire and when it refuses to play. The fixture gives each test fresh global state, one GameObject
 * and a list that collects reported values. A test creates a tweener, sets its public fields,
 * calls Open where playback matters, then steps the driver so that frames advance the tween.
 * Callbacks capture locals by reference, so a tween must not report after those locals are gone.
 */
#include "ui/ValueTweener.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Transform.h"

using namespace platform;
using ROvazo::EN_TweenerPlayMode;
using ROvazo::ValueTweener;

namespace {

// Frames of a quarter or half second keep every sum exact in binary.
class ValueTweenerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalState::Reset();
    go = GameObject::Create("tweened");
  }
  // Runs while the fixture's members still exist, so the callbacks that captured this stay valid
  // during the reset.
  void TearDown() override { GlobalState::Reset(); }

  ValueTweener* Make(float duration) {
    return ValueTweener::CreateValueTweener(
        go->transform(), duration, [this](float v) { values.push_back(v); }, false);
  }

  GameObject* go = nullptr;
  std::vector<float> values;
};

TEST_F(ValueTweenerTest, PlayModesRunTheirPassesAndEndExactlyOnOneOrZero) {
  struct Case {
    EN_TweenerPlayMode mode;
    int32_t limit;
    // With half-second frames and a duration of 1, a pass gives two reports, so six reports cover
    // three passes. Both limited modes alternate direction, and a limit of 0 still plays one pass.
    std::vector<float> values;  // the first six reports
    bool ends;
  } cases[] = {
      {EN_TweenerPlayMode::Once, 0, {0.5f, 1}, true},
      {EN_TweenerPlayMode::Loop, 0, {0.5f, 1, 0.5f, 1, 0.5f, 1}, false},
      {EN_TweenerPlayMode::PingPong, 0, {0.5f, 1, 0.5f, 0, 0.5f, 1}, false},
      {EN_TweenerPlayMode::LimitNumberLoop, 3, {0.5f, 1, 0.5f, 0, 0.5f, 1}, true},
      {EN_TweenerPlayMode::LimitNumberPingPong, 3, {0.5f, 1, 0.5f, 0, 0.5f, 1}, true},
      {EN_TweenerPlayMode::LimitNumberLoop, 0, {0.5f, 1}, true},
      {EN_TweenerPlayMode::LimitNumberLoop, 1, {0.5f, 1}, true},
  };
  for (const auto& c : cases) {
    FixedStepDriver driver(0.5);
    driver.Step();
    // Drops the reports left by the previous case, since the fixture's list is shared by the whole
    // loop.
    values.clear();
    int overs = 0;
    ValueTweener* t = Make(1);
    ASSERT_NE(t, nullptr);
    // An ended tween destroys its component, so after stepping only this Ref is consulted, not the
    // raw pointer.
    Ref<ValueTweener> ref(t);
    t->play_mode = c.mode;
    t->limit_number = c.limit;
    t->over_call_back = [&] { ++overs; };
    t->Open();
    driver.Step(12);
    // Twelve frames give endless modes more than six reports; taking the minimum trims those
    // without padding short lists with zeros.
    values.resize(std::min<size_t>(values.size(), 6));
    EXPECT_EQ(values, c.values) << static_cast<int>(c.mode) << " limit " << c.limit;
    EXPECT_EQ(overs, c.ends ? 1 : 0) << static_cast<int>(c.mode);
    EXPECT_EQ(static_cast<bool>(ref), !c.ends) << "an ended tween destroys its component";
    // Endless modes are still playing here and hold a reference to this iteration's overs, so they
    // must go before the next case.
    ValueTweener::KillValueTweener(go->transform());
    driver.Step();
    EXPECT_TRUE(go->GetComponents<ValueTweener>().empty());
  }
}

TEST_F(ValueTweenerTest, DelayRestAndOpenMidPlayStartAFreshPass) {
  FixedStepDriver driver(0.25);
  driver.Step();
  int starts = 0, overs = 0;
  ValueTweener* t = Make(1);
  t->startDelay = 0.5f;
  t->overStay = 0.5f;
  t->start_call_back = [&] { ++starts; };
  t->over_call_back = [&] { ++overs; };
  t->Open();
  EXPECT_TRUE(values.empty()) << "still waiting";
  driver.Step();
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(values, (std::vector<float>{0.25f}));
  driver.Step();
  t->Open();
  EXPECT_EQ(values, (std::vector<float>{0.25f, 0.5f})) << "the delay again";
  driver.Step(4);
  EXPECT_EQ(starts, 2) << "the start callback fires once per play";
  EXPECT_EQ(values, (std::vector<float>{0.25f, 0.5f, 0.25f, 0.5f, 0.75f, 1}));
  EXPECT_EQ(overs, 0) << "resting";
  // The pass ended in the previous frame, whose 0.25 plus this frame's 0.25 makes up the 0.5 rest.
  driver.Step();
  EXPECT_EQ(overs, 1) << "the rest counts the frame the pass ended in";
}

TEST_F(ValueTweenerTest, ChangeValueFollowsSpeedAndAcceleration) {
  struct Case {
    float fraction, value;
  } cases[] = {{0, 1}, {0.5f, 2.5f}, {1, 5}};
  ValueTweener* t = Make(1);
  float got = -1;
  t->SetProperty(1, 2, 4, 1, [&](float v) { got = v; });
  for (const auto& c : cases) {
    t->ChangeValue(c.fraction);
    EXPECT_FLOAT_EQ(got, c.value) << c.fraction;
  }
  EXPECT_FLOAT_EQ(ValueTweener::GetTargetPos(1, 2, 4, 0.5f), 2.5f);
  EXPECT_FLOAT_EQ(ValueTweener::GetTargetPos(1, 2, 4, -1), 1);
}

TEST_F(ValueTweenerTest, DurationsThatCannotPlayStartNothing) {
  LogCapture log;
  for (float d : {0.0f, -1.0f, std::numeric_limits<float>::infinity(), std::nanf("")})
    EXPECT_EQ(ValueTweener::CreateValueTweener(go->transform(), d, nullptr, false), nullptr) << d;
  EXPECT_EQ(ValueTweener::CreateValueTweener(nullptr, 1, nullptr, false), nullptr);
  FixedStepDriver driver(0.25);
  ValueTweener* t = Make(1);
  // Writing the field directly bypasses the check made at creation, so Open has to refuse the
  // duration itself.
  t->duration = 0;
  t->Open();
  EXPECT_FALSE(t->is_playing);
  t->speed = 0;
  t->duration = std::numeric_limits<float>::infinity();
  t->Open();
  driver.Step(3);
  EXPECT_TRUE(values.empty());
  EXPECT_EQ(log.texts().size(), 2u) << "one empty error per refused play";
}

TEST_F(ValueTweenerTest, DeactivationGivesTheKillCallbackOnce) {
  FixedStepDriver driver(0.25);
  driver.Step();
  ValueTweener* t = Make(10);
  t->SetLoop(true);
  int kills = 0;
  t->kill_call_back = [&] { ++kills; };
  t->Open();
  t->set_enabled(false);
  t->set_enabled(true);
  EXPECT_EQ(kills, 0) << "disabling only the component calls nothing";
  go->SetActive(false);
  EXPECT_EQ(kills, 1);
  go->SetActive(true);
  // The second deactivation must not repeat the callback, even though is_playing is still true.
  go->SetActive(false);
  EXPECT_EQ(kills, 1);
  EXPECT_TRUE(t->is_playing) << "kept for the next Open to stop";
}

}  // namespace
