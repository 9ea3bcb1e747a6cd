/*
 * Checks the timing of a tween, the order of its finish reports and the values it samples. Most
 * tests build a position tween, step the driver and compare the recorded calls, in order, with the
 * expected list. Take hands over what was recorded since the previous Take, so each comparison
 * covers just the steps in between. The last test calls Sample directly and needs no driver steps.
 */
#include "platform/toolkit/Tweener.h"

#include <gtest/gtest.h>

#include "platform/core/Messages.h"
#include "platform/toolkit/Widget.h"
#include "platform/toolkit/testing/UIStage.h"

using namespace platform;
using namespace platform::toolkit;

namespace {

using V = std::vector<std::string>;

class TweenerTest : public uitest::UIStage {
 protected:
  // x runs from 0 to 100, so the position reads as the factor in percent. Both report keys are
  // set; a test that doesn't want the delay report clears its key.
  TweenPosition* Tween(float delay, float duration) {
    GameObject* go = root->CreateChild("tw");
    auto* t = go->AddComponent<TweenPosition>();
    t->from = {0, 0, 0};
    t->to = {100, 0, 0};
    t->delay = delay;
    t->duration = duration;
    t->evtKey = "END";
    t->arg = "a";
    t->DelayEnd_evtKey = "DELAY";
    t->DelayEnd_arg = "d";
    return t;
  }
};

TEST_F(TweenerTest, DelayEndIsReportedOncePerRunStartingOnTheFirstUpdate) {
  auto* t = Tween(0, 0.2f);
  driver->Step();
  EXPECT_EQ(Take(), (V{"event DELAY d tw"}));
  EXPECT_TRUE(t->DelayEnd);
  // The tween is still running here, and DelayEnd holds back a second report.
  driver->Step(2);
  EXPECT_EQ(Take(), V{});
  driver->Step(5);
  EXPECT_EQ(Take(), (V{"event END a tw"}));
  EXPECT_FALSE(t->enabled());
  EXPECT_FALSE(t->DelayEnd) << "disabling clears the state";
  EXPECT_FLOAT_EQ(t->transform()->localPosition().x, 100);

  // Resetting samples factor 0 at once, without an update, but the finished tween stays disabled
  // until PlayForward.
  t->ResetToBeginning();
  EXPECT_FLOAT_EQ(t->transform()->localPosition().x, 0);
  t->PlayForward();
  driver->Step();
  EXPECT_EQ(Take(), (V{"event DELAY d tw"}));
}

TEST_F(TweenerTest, DelayHoldsTheTweenUntilItsStartTime) {
  auto* t = Tween(0.18f, 0.1f);
  // Three steps after the first update must fall short of 0.18 and four must reach it, which holds
  // for steps from 0.045 up to 0.06 seconds.
  driver->Step(4);  // the first update fixes the start at its time + 0.18
  EXPECT_EQ(Take(), V{});
  EXPECT_FLOAT_EQ(t->transform()->localPosition().x, 0);
  driver->Step();
  EXPECT_EQ(Take(), (V{"event DELAY d tw"}));
}

TEST_F(TweenerTest, FinishRunsReportHandlersCallbackThenLegacyMessage) {
  // With zero duration the whole run, from delay to finish, fits in one update.
  auto* t = Tween(0, 0);
  GameObject* receiver = root->CreateChild("receiver");
  struct Receiver : MonoBehaviour {
    std::vector<std::string>* calls = nullptr;
    void OnDone(const std::string&) { calls->push_back("message"); }
  };
  receiver->AddComponent<Receiver>()->calls = &calls;
  Messages::Register<Receiver>("OnDone", &Receiver::OnDone);
  t->eventReceiver = receiver;
  t->callWhenFinished = "OnDone";
  t->AddOnFinished([this] { calls.push_back("handler 1"); });
  t->AddOnFinished([this] { calls.push_back("once"); }, true);
  const int removed = t->AddOnFinished([this] { calls.push_back("removed"); });
  // Removed before the finish, so it is not in the snapshot that Finish runs.
  t->RemoveOnFinished(removed);
  t->over_callBack = [this] { calls.push_back("over"); };
  t->DelayEnd_evtKey.clear();

  driver->Step();
  EXPECT_EQ(Take(), (V{"event END a tw", "handler 1", "once", "over", "message"}));
  t->ResetToBeginning();
  t->PlayForward();
  driver->Step();
  EXPECT_EQ(Take(), (V{"event END a tw", "handler 1", "over", "message"})) << "one-shot handlers run once";
  Messages::Unregister<Receiver>("OnDone");
}

TEST_F(TweenerTest, WithoutFinishListOnlyTheCallbackRuns) {
  auto* t = Tween(0, 0);
  // evtKey is still set, but END is sent only while the list exists; over_callBack does not depend
  // on it.
  t->RemoveFinishList();
  t->over_callBack = [this] { calls.push_back("over"); };
  driver->Step();
  EXPECT_EQ(Take(), (V{"event DELAY d tw", "over"}));
}

TEST_F(TweenerTest, ATweenFinishingInsideAnotherFinishDoesNotFinishAgain) {
  auto* outer = Tween(0, 0);
  outer->DelayEnd_evtKey.clear();
  GameObject* go = root->CreateChild("inner");
  auto* inner = go->AddComponent<TweenScale>();
  inner->duration = 0;
  inner->evtKey = "INNER";
  // Kept disabled so that the driver does not finish it before the outer handler runs it by hand.
  inner->set_enabled(false);
  outer->AddOnFinished([inner] {
    inner->set_enabled(true);
    // current() is the outer tween at this point, so inner samples its end and disables itself but
    // skips Finish, and INNER is not reported.
    inner->Update();
  });
  driver->Step();
  EXPECT_EQ(Take(), (V{"event END a tw"}));
  EXPECT_FALSE(inner->enabled()) << "it still reached its end";
}

TEST_F(TweenerTest, AThrowingHandlerIsLoggedAndTheFinishGoesOn) {
  auto* t = Tween(0, 0);
  t->DelayEnd_evtKey.clear();
  t->AddOnFinished([] { throw std::runtime_error("boom"); });
  t->over_callBack = [this] { calls.push_back("over"); };
  driver->Step();
  EXPECT_EQ(Take(), (V{"event END a tw", "over"}));
  EXPECT_TRUE(log.Contains("boom"));
}

TEST_F(TweenerTest, WidgetTweensSampleAlphaAndColour) {
  GameObject* go = root->CreateChild("w");
  auto* w = go->AddComponent<Widget>();
  auto* a = go->AddComponent<TweenAlpha>();
  a->from = 1;
  a->to = 0;
  // 1 + (0 - 1) * 0.25 gives 0.75.
  a->Sample(0.25f, false);
  EXPECT_FLOAT_EQ(w->alpha(), 0.75f);
  auto* c = go->AddComponent<TweenColor>();
  c->from = Color::black();
  c->to = Color::white();
  // Unclamped, a factor of 2 from black to white would give colour channels of 2.
  c->Sample(2.0f, false);
  EXPECT_EQ(w->color, Color::white()) << "factors clamp to 0..1";
}

}  // namespace
