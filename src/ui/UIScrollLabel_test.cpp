/*
 * Runs the scrolling label in quarter-second steps and reads the copy's position, width and
 * tweens. The fixture supplies a view with a clip panel, a scroll view and a source label at x =
 * -100; each test adds the UIScrollLabel itself, because its start depends on what is assigned
 * before the first step. The tests cover a text that overflows, one that fits until it is
 * replaced, and a start with a part missing.
 */
#include "ui/UIScrollLabel.h"

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Transform.h"
#include "platform/toolkit/Panel.h"
#include "platform/toolkit/ScrollView.h"
#include "platform/toolkit/Toolkit.h"
#include "ui/ValueTweener.h"

using namespace platform;
using platform::toolkit::Label;

namespace {

// A clip region 200 wide; the label's font is 20, so an ASCII character is
// 10 wide.
class UIScrollLabelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalState::Reset();
    toolkit::RegisterComponents();
    view = GameObject::Create("view");
    view->AddComponent<toolkit::Panel>()->baseClipSize = {200, 40};
    view->AddComponent<toolkit::ScrollView>();
    origin = view->CreateChild("text")->AddComponent<Label>();
    origin->fontSize = 20;
    origin->transform()->set_localPosition({-100, 5, 0});
  }
  void TearDown() override { GlobalState::Reset(); }

  GameObject* view = nullptr;
  Label* origin = nullptr;
};

TEST_F(UIScrollLabelTest, AWideTextWaitsScrollsItsOverflowPlusTenRestsAndStartsAgain) {
  origin->set_text(std::string(30, 'a'));  // 300 wide
  auto* scroll = view->AddComponent<UIScrollLabel>();
  // Assigned after AddComponent but in time: Start, which needs it, runs in the first step.
  scroll->originLb = origin;
  FixedStepDriver driver(0.25);
  std::vector<float> xs;
  // 24 steps are 6 s. The scroll repeats after 15 steps (xs[2] to xs[17]), so the run holds a
  // whole pass, its rest and part of the second pass.
  for (int i = 0; i < 24; ++i) {
    driver.Step();
    ASSERT_NE(scroll->showLb(), nullptr);
    xs.push_back(scroll->showLb()->transform()->localPosition().x);
  }
  EXPECT_EQ(scroll->showLb()->width, 300);
  EXPECT_FALSE(origin->enabled()) << "the original is no longer drawn";
  const float ox = -100;
  // 110 units in 2.5 s: 11 per quarter second. The frame a wait starts in
  // counts its time at once and again at its end, so each 1 s wait ends in
  // its third frame.
  EXPECT_FLOAT_EQ(xs[1], ox) << "waiting";
  EXPECT_FLOAT_EQ(xs[2], ox - 11);
  // Five moving steps of 11 units, xs[2] to xs[6].
  EXPECT_FLOAT_EQ(xs[6], ox - 55);
  EXPECT_FLOAT_EQ(xs[11], ox - 110) << "the end of the scroll";
  EXPECT_FLOAT_EQ(xs[13], ox - 110) << "resting";
  EXPECT_FLOAT_EQ(xs[14], ox) << "back after the rest";
  EXPECT_FLOAT_EQ(xs[16], ox);
  EXPECT_FLOAT_EQ(xs[17], ox - 11) << "and again";
  // The text never passes the full distance: overflow 300 - 200 = 100, plus 10.
  for (float x : xs) EXPECT_GE(x, ox - 110);
  EXPECT_FLOAT_EQ(scroll->showLb()->transform()->localPosition().y, 0) << "scrolls on the view's centre line";
  // Play runs again at the end of each pass, so tweens would pile up here if the finished one
  // stayed on the copy.
  EXPECT_EQ(scroll->showLb()->gameObject()->GetComponents<ROvazo::ValueTweener>().size(), 1u) << "one tween at a time";
}

TEST_F(UIScrollLabelTest, AFittingTextMakesNoTweenAndResetLabelTakesTheNewText) {
  // 100 wide in a region of 200: the overflow is negative and Play returns before it makes a
  // tween.
  origin->set_text(std::string(10, 'a'));
  auto* scroll = view->AddComponent<UIScrollLabel>();
  scroll->originLb = origin;
  FixedStepDriver driver(0.25);
  driver.Step(8);
  Label* shown = scroll->showLb();
  ASSERT_NE(shown, nullptr);
  EXPECT_TRUE(shown->gameObject()->GetComponents<ROvazo::ValueTweener>().empty());
  // Without a tween the copy rests where the original stands.
  EXPECT_FLOAT_EQ(shown->transform()->localPosition().x, -100);

  origin->set_text(std::string(25, 'b'));
  scroll->ResetLabel();
  EXPECT_EQ(shown->text(), origin->text());
  EXPECT_EQ(shown->width, 250);
  ASSERT_EQ(shown->gameObject()->GetComponents<ROvazo::ValueTweener>().size(), 1u);
  // The new text is 250 wide: (250 - 200) / 20 x 0.5 = 1.25 s.
  EXPECT_FLOAT_EQ(shown->GetComponent<ROvazo::ValueTweener>()->duration, 1.25f);
}

TEST_F(UIScrollLabelTest, MissingPartsEndTheStartWithALogLine) {
  struct Case {
    bool origin, scrollView;
    const char* line;
  } cases[] = {{false, true, "orginLb is null"}, {true, false, "lack the com UIScrollView"}};
  for (const auto& c : cases) {
    LogCapture log;
    GameObject* go = GameObject::Create("bare");
    if (c.scrollView) go->AddComponent<toolkit::ScrollView>();
    auto* scroll = go->AddComponent<UIScrollLabel>();
    // The fixture's label is complete, so in the second case the scroll view is the one part Start
    // finds missing.
    if (c.origin) scroll->originLb = origin;
    FixedStepDriver driver(0.25);
    driver.Step();
    EXPECT_TRUE(log.Contains(c.line)) << c.line;
    EXPECT_EQ(scroll->showLb(), nullptr);
    // With no copy made, ResetLabel must return quietly and add no child.
    scroll->ResetLabel();
    EXPECT_EQ(go->transform()->childCount(), 0);
  }
}

}  // namespace
