/*
 * Checks value and property tweens against a clock stepped by hand in frames of 0.1 s, so that the
 * values of each frame can be written down in advance. The fixture gives each test a fresh node;
 * Recorder puts a tween on it, Open reports the first step at once, and the driver's steps bring
 * the following ones. Reported values land in the shared vector, while local counters record end
 * callbacks. Frame counts therefore start at Open: a 0.5 s tween reports one value there and four
 * in later steps.
 */
#include "framework/TweenManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Time.h"

using platform::FixedStepDriver;
using platform::GameObject;
using platform::Vector3;
using Vexor::EN_TransforrOvazoerType;
using Vexor::EN_TweenerPlayMode;
using Vexor::TransforrOvazoer;
using Vexor::TweenManager;
using Vexor::ValueTweener;

namespace {

// The vector of values is shared by the tweens that Recorder makes, so a test that records a
// second run clears it first.
class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::GlobalState::Reset();
    // Open uses the current frame's time for its first step, so one frame of 0.1 s has to pass
    // before a test opens a tween.
    driver = std::make_unique<FixedStepDriver>(0.1);
    driver->Step();  // frames of 0.1 s from here on
    node = GameObject::Create("node");
  }
  void TearDown() override {
    // The reverse of SetUp: the driver goes first, then the global state it was made on is reset.
    driver.reset();
    platform::GlobalState::Reset();
  }

  // A value tween from 0 to 1 that records what it reports.
  ValueTweener* Recorder(float duration) {
    // Comes back not started, so that a test can set mode, delays and callback before Open.
    return TweenManager::Instance()->CreateValueTweener(node->transform(), 0, 1, duration,
                                                        [this](float v) { values.push_back(v); });
  }
  // Counts tweens whether started or not, but only the game's: the map editor's are of another
  // type.
  int Tweens() const { return static_cast<int>(node->GetComponents<ValueTweener>().size()); }

  std::unique_ptr<FixedStepDriver> driver;
  GameObject* node = nullptr;
  std::vector<float> values;
};

// A failed ASSERT leaves only this helper, not the calling test. It still keeps the loop from
// reading past the shorter vector.
void ExpectValues(const std::vector<float>& got, const std::vector<float>& want) {
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-5) << "value " << i;
}

TEST_F(TweenTest, OnceRunsFromOneFrameAlongToExactlyTheEndAndCallsBackInTheSameStep) {
  ValueTweener* t = Recorder(0.5f);
  ASSERT_NE(t, nullptr);
  // Stores how many values were there at each call, so {5} shows both that the callback ran once
  // and that it ran after the last value.
  std::vector<size_t> calledAt;
  t->SetOverCallBack([&] { calledAt.push_back(values.size()); });
  t->Open();
  ExpectValues(values, {0.2f});
  driver->Step(3);
  ExpectValues(values, {0.2f, 0.4f, 0.6f, 0.8f});
  EXPECT_TRUE(calledAt.empty());
  driver->Step();
  ASSERT_EQ(values.size(), 5u);
  EXPECT_EQ(values.back(), 1.0f) << "exactly the end value";
  EXPECT_EQ(calledAt, std::vector<size_t>{5}) << "in the step of the last value";
  EXPECT_EQ(Tweens(), 0) << "removed at the end of that frame";
  driver->Step(3);
  EXPECT_EQ(values.size(), 5u);
}

TEST_F(TweenTest, FactoriesRefuseWhatCannotRun) {
  auto* tm = TweenManager::Instance();
  auto ignore = [](float) {};
  EXPECT_EQ(tm->CreateValueTweener(node->transform(), 1, 1, 0.5f, ignore), nullptr) << "start equals end";
  EXPECT_EQ(tm->CreateValueTweener(nullptr, 0, 1, 0.5f, ignore), nullptr);
  EXPECT_EQ(tm->CreateValueTweener(node->transform(), 0, 1, 0, ignore), nullptr);
  // The form with speed and acceleration: start 1, speed 1, acceleration 0, refused for its
  // duration of -1.
  EXPECT_EQ(tm->CreateValueTweener(node->transform(), 1, 1, 0, -1, ignore), nullptr);
  EXPECT_EQ(tm->CreateValueTweener(node->transform(), -0.1f, ignore), nullptr);
  EXPECT_EQ(tm->ChangeScale(node->transform(), {}, Vector3::one(), 0, 0, 0), nullptr);
  tm->ChangeTransform(EN_TransforrOvazoerType::Scale, node->transform(), Vector3::one(), 0, 0, 0, nullptr);
  // A refusal must also leave no component behind on the node.
  EXPECT_EQ(Tweens(), 0);
  EXPECT_TRUE(node->GetComponents<TransforrOvazoer>().empty());

  // Open without a duration: one empty error line, and the tween stays put.
  ValueTweener* idle = node->AddComponent<ValueTweener>();
  // Set up after the refused calls, so that the count of 1 covers Open's line alone.
  platform::LogCapture log;
  idle->Open();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log.records()[0].type, platform::LogType::Error);
  EXPECT_EQ(log.texts()[0], "");
  driver->Step(2);
  EXPECT_EQ(Tweens(), 1);
  EXPECT_FALSE(idle->is_playing);
}

// The values listed for a row start with the one from Open, so n frames give at most n + 1 of
// them. Rows that end get more frames than they need, which shows that nothing follows the end.
TEST_F(TweenTest, PlayModesTable) {
  struct Case {
    const char* name;
    EN_TweenerPlayMode mode;
    int limit;
    int frames;  // after Open
    std::vector<float> values;
    bool ended;
  };
  using M = EN_TweenerPlayMode;
  // Duration 0.3 s at 0.1 s a frame: a pass reports 1/3, 2/3, 1 (or back).
  const float a = 1 / 3.0f, b = 2 / 3.0f;
  // A turn does not repeat the end value: after 1 comes 2/3. Three passes that turn round give
  // nine values and stop at 1, while two give six and stop at 0.
  const Case cases[] = {
      {"once", M::Once, 0, 4, {a, b, 1}, true},
      {"loop restarts from the start", M::Loop, 0, 6, {a, b, 1, a, b, 1, a}, false},
      {"ping-pong turns round", M::PingPong, 0, 6, {a, b, 1, b, a, 0, a}, false},
      {"limited ping-pong, 3 passes, ends on the end",
       M::LimitNumberPingPong,
       3,
       12,
       {a, b, 1, b, a, 0, a, b, 1},
       true},
      {"limited loop, 2 passes, turns round too", M::LimitNumberLoop, 2, 12, {a, b, 1, b, a, 0}, true},
      {"a limit of 0 is one pass", M::LimitNumberLoop, 0, 6, {a, b, 1}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    values.clear();
    int ends = 0;
    ValueTweener* t = Recorder(0.3f);
    t->SetTweenerPlayMode(c.mode)->SetLimitNumber(c.limit)->SetOverCallBack([&] { ++ends; })->Open();
    driver->Step(c.frames);
    ExpectValues(values, c.values);
    EXPECT_EQ(ends, c.ended ? 1 : 0);
    EXPECT_EQ(Tweens(), c.ended ? 0 : 1);
    // An endless tween left running would mix its values into the next row's and call back into a
    // counter that is gone. The extra step lets the killed tween be removed before the count.
    if (!c.ended) {
      TweenManager::Instance()->KillValueTweener(node->transform());
      driver->Step();
      EXPECT_EQ(ends, 0) << "killing calls no end callback";
      EXPECT_EQ(Tweens(), 0);
    }
  }
}

// Frames on a boundary count for both sides. Delay, pass and stay of 0.2 s each would fill six
// separate frames, yet the end comes in the fourth, counting Open: the second ends the delay and
// starts the pass, the fourth's stay began in the third with the last value.
TEST_F(TweenTest, DelayAndStayAddToTheTimeline) {
  int ends = 0;
  ValueTweener* t = Recorder(0.2f);
  t->SetStartDelayTime(0.2f)->SetOverDelayTime(0.2f)->SetOverCallBack([&] { ++ends; })->Open();
  EXPECT_TRUE(values.empty()) << "0.1 of 0.2 s of delay";
  driver->Step();
  // The step that ends the delay starts the pass with the same frame's time.
  ExpectValues(values, {0.5f});
  driver->Step();
  ExpectValues(values, {0.5f, 1});
  EXPECT_EQ(ends, 0) << "0.1 of 0.2 s of stay";
  driver->Step();
  EXPECT_EQ(ends, 1);
}

TEST_F(TweenTest, KillDuringTheStayNeverCallsBack) {
  int ends = 0;
  ValueTweener* t = Recorder(0.1f);
  t->SetOverDelayTime(1)->SetOverCallBack([&] { ++ends; })->Open();
  // The only value came with Open, so these steps fall within the 1 s stay, where the tween still
  // counts as playing. The 20 steps after Kill run well past the point where the stay would have
  // ended.
  driver->Step(3);
  ExpectValues(values, {1});
  EXPECT_TRUE(t->is_playing);
  t->Kill();
  driver->Step(20);
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(Tweens(), 0);
}

// Reopening must reset direction, time and the number of passes done. The tween is reopened in its
// second pass, and the full six values that follow show that both passes are run anew.
TEST_F(TweenTest, OpeningAgainRestartsAndOnlyTheNewPassCallsBack) {
  int ends = 0;
  ValueTweener* t = Recorder(0.3f);
  t->SetTweenerPlayMode(EN_TweenerPlayMode::LimitNumberPingPong)->SetLimitNumber(2)->SetOverCallBack([&] { ++ends; });
  t->Open();
  driver->Step(3);  // a, b, 1, b: running back
  values.clear();
  t->Open();
  ExpectValues(values, {1 / 3.0f});  // from the start, forwards
  driver->Step(10);
  ExpectValues(values, {1 / 3.0f, 2 / 3.0f, 1, 2 / 3.0f, 1 / 3.0f, 0});
  EXPECT_EQ(ends, 1);

  // Opened again from its own end callback: the old pass stops there.
  values.clear();
  ends = 0;
  ValueTweener* again = Recorder(0.1f);
  // Only the first end reopens the tween; without the count each end would start another pass.
  again->SetOverCallBack([&] {
    if (++ends == 1) again->Open();
  });
  again->Open();
  driver->Step(5);
  EXPECT_EQ(ends, 2);
  ExpectValues(values, {1, 1});
  EXPECT_EQ(Tweens(), 0);
}

TEST_F(TweenTest, RealClockRunsWhileTheGameIsPaused) {
  platform::Time::set_timeScale(0);
  // Brings in a frame with a game time of 0, so that Open no longer sees the 0.1 s of the frame
  // before.
  driver->Step();
  std::vector<float> game;
  TweenManager::Instance()
      ->CreateValueTweener(node->transform(), 0, 1, 0.5f, [&](float v) { game.push_back(v); })
      ->Open();
  ValueTweener* real = Recorder(0.5f);
  real->SetIgnoreTimeScale(true)->Open();
  driver->Step(5);
  ASSERT_EQ(game.size(), 6u);
  for (float v : game) EXPECT_EQ(v, 0) << "game time stands still";
  // On the real clock Open reports the start value and the first step comes with the next frame,
  // so a 0.5 s tween gives six values here, not five.
  ExpectValues(values, {0, 0.2f, 0.4f, 0.6f, 0.8f, 1});
  platform::Time::set_timeScale(1);
}

// The value is start + speed * t + acceleration * t * t / 2. With 2, 3 and 4, t = 0.5 gives 2 +
// 1.5 + 0.5 = 4 and t = 1 gives 7.
TEST_F(TweenTest, TheCurveIsComputedInFloatsFromStartSpeedAndAcceleration) {
  ValueTweener* t = node->AddComponent<ValueTweener>();
  float got = -1;
  t->SetProperty(2, 3, 4, 1, [&](float v) { got = v; });
  t->ChangeValue(0.5f);
  EXPECT_EQ(got, 4.0f);
  t->ChangeValue(0);
  EXPECT_EQ(got, 2.0f);
  t->ChangeValue(1);
  EXPECT_EQ(got, 2 + 3 + 2.0f);
  // Start and end of the two-point form, as its users compare them.
  ValueTweener* fade =
      TweenManager::Instance()->CreateValueTweener(node->transform(), 0.7f, 0.1f, 0.3f, [&](float v) { got = v; });
  // An argument of 1 gives the end value although the duration is 0.3: it is a share of the pass,
  // not seconds. The end is compared with a tolerance because it is reached by float arithmetic,
  // the start exactly.
  fade->ChangeValue(1);
  EXPECT_NEAR(got, 0.1f, 1e-6);
  fade->ChangeValue(0);
  EXPECT_EQ(got, 0.7f);
  ValueTweener* mute = node->AddComponent<ValueTweener>();
  mute->ChangeValue(0.5f);  // no callback: nothing
}

// Enabling the node again must not resume the tween: the three values are those of Open and the
// two steps before it was disabled.
TEST_F(TweenTest, DisablingTheObjectEndsTheTweenWithoutItsCallback) {
  int ends = 0;
  ValueTweener* t = Recorder(1);
  t->SetOverCallBack([&] { ++ends; })->Open();
  driver->Step(2);
  node->SetActive(false);
  driver->Step();
  EXPECT_EQ(Tweens(), 0);
  node->SetActive(true);
  driver->Step(20);
  EXPECT_EQ(ends, 0);
  EXPECT_EQ(values.size(), 3u);
}

TEST_F(TweenTest, PropertyTweensReplaceTheirOwnKindOnly) {
  auto* tm = TweenManager::Instance();
  platform::Transform* tr = node->transform();
  tr->set_localEulerAngles({0, 0, 0});
  tm->ChangeTransform(EN_TransforrOvazoerType::LocalRotation, EN_TweenerPlayMode::Once, tr, {0, 90, 0}, 1, nullptr, 1,
                      0, 0, false, true, true);
  tm->ChangeTransform(EN_TransforrOvazoerType::Scale, EN_TweenerPlayMode::Once, tr, {3, 3, 3}, 1, nullptr, 1, 0, 0,
                      false, true, true);
  driver->Step(3);
  // The call itself made the first step, so three more give 0.4 of 90 degrees.
  EXPECT_NEAR(tr->localEulerAngles().y, 36, 1e-3);
  const float scaleBefore = tr->localScale().x;

  // A second rotation snaps back to the first one's start and runs from there.
  int ends = 0;
  // The short form replaces tweens of the same property and restores their start, so y drops from
  // 36 to 0 before z moves by a quarter of 40.
  tm->ChangeTransform(EN_TransforrOvazoerType::LocalRotation, tr, {0, 0, 40}, 0.4f, 0, 0, [&] { ++ends; });
  EXPECT_NEAR(tr->localEulerAngles().y, 0, 1e-3) << "the old start is back";
  EXPECT_NEAR(tr->localEulerAngles().z, 10, 1e-3) << "the new tween's first step";
  driver->Step();
  EXPECT_EQ(node->GetComponents<TransforrOvazoer>().size(), 2u) << "the old rotation is gone, the scale runs";
  EXPECT_GT(tr->localScale().x, scaleBefore);
  driver->Step(3);
  EXPECT_NEAR(tr->localEulerAngles().z, 40, 1e-3);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(node->GetComponents<TransforrOvazoer>().size(), 1u);
}

// Angles are interpolated as plain numbers, not by the shortest turn: from 350 to 10 is a change
// of -340, and half way lies 350 - 170 = 180.
TEST_F(TweenTest, RotationsMoveEachAngleTheLongWayIfThatIsTheWay) {
  platform::Transform* tr = node->transform();
  tr->set_localEulerAngles({0, -10, 0});  // read back as 350
  TweenManager::Instance()->ChangeTransform(EN_TransforrOvazoerType::LocalRotation, tr, {0, 10, 0}, 1, 0, 0, nullptr);
  auto* tween = node->GetComponent<TransforrOvazoer>();
  ASSERT_NE(tween, nullptr);
  EXPECT_NEAR(tween->vct_start.y, 350, 1e-3);
  EXPECT_NEAR(tween->vct_change.y, -340, 1e-3);
  driver->Step(4);  // half way
  EXPECT_NEAR(tr->localEulerAngles().y, 180, 1e-2);
  driver->Step(5);
  EXPECT_NEAR(tr->localEulerAngles().y, 10, 1e-2);

  // World rotation and position under a turned parent.
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->set_localEulerAngles({0, 90, 0});
  GameObject* child = parent->CreateChild("child");
  TweenManager::Instance()->ChangeTransform(EN_TransforrOvazoerType::Position, child->transform(), {0, 0, 5}, 0.2f, 0,
                                            0, nullptr);
  TweenManager::Instance()->ChangeTransform(EN_TransforrOvazoerType::Rotation, child->transform(), {0, 180, 0}, 0.2f, 0,
                                            0, nullptr);
  driver->Step(2);
  EXPECT_NEAR(child->transform()->position().z, 5, 1e-4);
  EXPECT_NEAR(child->transform()->eulerAngles().y, 180, 1e-3);
  // The target was a world angle: 180 less the parent's 90 leaves 90 locally.
  EXPECT_NEAR(child->transform()->localEulerAngles().y, 90, 1e-3);
}

TEST_F(TweenTest, RectanglesScalesAndTheTwoCopiesApart) {
  auto* rect = node->AddComponent<platform::gui::RectTransform>();
  int ends = 0;
  ValueTweener* old = Recorder(5);
  old->Open();
  TweenManager::Instance()->ChangeRectTransformPos(rect, {0, 0, 9}, {10, 20, 9}, 0.2f, 0.1f, [&] { ++ends; });
  // The step that ends the 0.1 s delay also moves half way.
  EXPECT_EQ(rect->anchoredPosition(), platform::Vector2(5, 10));
  driver->Step();
  EXPECT_EQ(rect->anchoredPosition(), platform::Vector2(10, 20));
  EXPECT_EQ(node->transform()->localPosition().z, 0) << "only x and y";
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(Tweens(), 0) << "the running value tween was killed, the new one ended";

  ValueTweener* grow = TweenManager::Instance()->ChangeScale(node->transform(), Vector3::one(), {3, 3, 3}, 0.2f, 5, 5);
  ASSERT_NE(grow, nullptr);
  driver->Step();
  EXPECT_EQ(node->transform()->localScale(), Vector3::one()) << "not started";
  // Open makes the first half of the 0.2 s and the next step the second. Had the delay of 5 s been
  // applied, the scale would still be 1.
  grow->Open();
  driver->Step();
  EXPECT_EQ(node->transform()->localScale(), Vector3(3, 3, 3)) << "no delay, no stay";

  // The map editor's engine neither sees nor kills the game's tweens.
  driver->Step();
  values.clear();
  Recorder(1)->Open();
  // Each copy has its own manager instance and tween type, so this call finds nothing on the node
  // and the game's tween reports its second value.
  Vexor::MapEditor::TweenManager::Instance()->KillValueTweener(node->transform());
  EXPECT_TRUE(node->GetComponents<Vexor::MapEditor::ValueTweener>().empty());
  driver->Step();
  EXPECT_EQ(values.size(), 2u);
  EXPECT_EQ(Tweens(), 1);
  EXPECT_NE(static_cast<void*>(Vexor::MapEditor::TweenManager::Instance()),
            static_cast<void*>(TweenManager::Instance()));
}

}  // namespace
