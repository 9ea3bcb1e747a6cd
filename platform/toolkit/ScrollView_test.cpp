/*
 * Checks how a scroll view turns drags, pending scroll amounts and its bounds into content
 * movement and a progress from 0 to 1. The progress formula is tested first on plain numbers. The
 * other tests build a view on the stage, act on it through touches or calls, and step the driver
 * before they read the result, as movement happens in frames.
 */
#include "platform/toolkit/ScrollView.h"

#include <gtest/gtest.h>

#include "platform/toolkit/Grid.h"
#include "platform/toolkit/Panel.h"
#include "platform/toolkit/ProgressBar.h"
#include "platform/toolkit/testing/UIStage.h"

using namespace platform;
using namespace platform::toolkit;

namespace {

using V = std::vector<std::string>;

TEST(ScrollProgressTest, ShareOfTheContentBeforeTheView) {
  struct Case {
    float contentMin, contentMax, contentSize, viewSize;
    bool inverted;
    float want;
  };
  // The two hidden lengths count as shares of their sum: 50 before and 150 after give 50 / 200 =
  // 0.25, inverted 0.75. With content shorter than the view the signs turn, so -20 and -80 give 20
  // / 100 = 0.2.
  const Case cases[] = {
      {0, 100, 200, 100, false, 0},                                        // at the start
      {100, 0, 200, 100, false, 1},                                        // at the end
      {50, 50, 200, 100, false, 0.5f}, {50, 150, 200, 100, true, 0.75f},   // vertical: 1 - share
      {0, 0, 200, 100, false, 1},                                          // no room to move
      {0, 0, 200, 100, true, 0},       {-20, -80, 100, 200, false, 0.2f},  // content shorter than the view
      {500, -50, 200, 100, false, 1},                                      // shares clamp to 0..1
  };
  for (const Case& c : cases) {
    EXPECT_FLOAT_EQ(ScrollView::GetScrollProgress(c.contentMin, c.contentMax, c.contentSize, c.viewSize, c.inverted),
                    c.want)
        << c.contentMin << " " << c.contentMax << " " << c.inverted;
  }
}

// A soft-clipped view of 400 x 300 (softness 4) in the middle of the screen
// over a column of ten 400 x 100 rows, the top row's edge at the clip's
// inner top: content from -854 to 146, the view from -146 to 146.
class ScrollViewTest : public uitest::UIStage {
 protected:
  void SetUp() override {
    UIStage::SetUp();
    GameObject* go = root->CreateChild("sv");
    go->set_layer(kUILayer);
    auto* panel = go->AddComponent<Panel>();
    panel->clipping = Panel::Clipping::SoftClip;
    panel->baseClipSize = {400, 300};
    view = go->AddComponent<ScrollView>();
    bar = go->CreateChild("bar")->AddComponent<ProgressBar>();
    view->verticalScrollBar = bar;
    view->evtKey = "SCROLL";
    view->arg = "s";
    view->onDragFinished = [this] { calls.push_back("finished"); };
    GameObject* gridGo = go->CreateChild("grid");
    // Rows are centred on their cells: 96 plus half a row, 50, is 146, which is half the clip
    // height, 150, less the softness of 4.
    gridGo->transform()->set_localPosition({0, 96, 0});
    grid = gridGo->AddComponent<Grid>();
    grid->arrangement = Grid::Arrangement::Vertical;
    grid->cellHeight = 100;
    for (int i = 0; i < 10; ++i) {
      GameObject* row = gridGo->CreateChild("row" + std::to_string(i));
      row->set_layer(kUILayer);
      row->AddComponent<Widget>()->width = 400;
      row->AddComponent<physics::BoxCollider>()->size = {400, 100, 1};
      row->AddComponent<DragScrollView>();
    }
    // Lets one frame pass with the finished tree, then drops what was recorded so far, so that a
    // test sees only its own calls.
    driver->Step();
    Take();
  }
  // A one-finger drag from the middle of the screen, with a frame after each touch phase so that
  // press, move and release arrive one by one. With release false the finger stays down.
  void DragBy(float dy, bool release = true) {
    Input::TouchDown(0, {960, 540});
    driver->Step();
    Input::TouchMove(0, {960, 540 + dy});
    driver->Step();
    if (!release) return;
    Input::TouchUp(0);
    driver->Step();
  }
  ScrollView* view = nullptr;
  ProgressBar* bar = nullptr;
  Grid* grid = nullptr;
};

TEST_F(ScrollViewTest, AScriptedDragMovesTheContentAndTheProgress) {
  EXPECT_FLOAT_EQ(view->GetScrollViewProgress(false), 0);
  EXPECT_FLOAT_EQ(view->GetScrollViewProgress(true), 0.5f) << "as far past the soft edge on each side";
  DragBy(300);
  EXPECT_FLOAT_EQ(view->transform()->localPosition().y, 300);
  // The clip moves against the content by the same amount, so the window stays where it is on the
  // screen.
  EXPECT_FLOAT_EQ(view->panel()->clipOffset.y, -300);
  // The content now runs from -554 to 446: 408 are hidden below the view and 300 above, so the
  // progress is 300 / 708, about 0.42.
  EXPECT_NEAR(view->GetScrollViewProgress(false), 1 - 408.0f / 708.0f, 1e-5f);
  EXPECT_NEAR(bar->value(), 1 - 408.0f / 708.0f, 1e-5f) << "the bar follows";
  const V got = Take();
  ASSERT_FALSE(got.empty());
  EXPECT_EQ(got.front(), "event SCROLL s sv") << "reported though the view moved the bar itself";
  EXPECT_EQ(got.back(), "finished");
  EXPECT_FALSE(view->springing()) << "within the bounds";
}

TEST_F(ScrollViewTest, ReleasedPastTheTopItSpringsBack) {
  DragBy(-200);
  // The content began at its top, so pulling it down leaves the bounds and the release starts the
  // spring.
  EXPECT_TRUE(view->springing());
  ASSERT_TRUE(driver->RunUntil([this] { return !view->springing(); }, 200));
  EXPECT_FLOAT_EQ(view->transform()->localPosition().y, 0);
  EXPECT_FLOAT_EQ(view->GetScrollViewProgress(false), 0);
}

TEST_F(ScrollViewTest, ScrollToSetsThePendingAmountConsumedByTheFrames) {
  view->set_ScrollVal(3);
  view->ScrollTo(-0.5f);
  EXPECT_FLOAT_EQ(view->ScrollVal(), -0.5f) << "set, not added";
  driver->Step();
  EXPECT_FLOAT_EQ(view->ScrollVal(), 0);
  // One frame used up the whole amount: -0.5 moved the content up by 200, which leaves 508 hidden
  // below.
  EXPECT_FLOAT_EQ(view->transform()->localPosition().y, 200);
  EXPECT_NEAR(view->GetScrollViewProgress(false), 1 - 508.0f / 708.0f, 1e-5f);

  view->set_enabled(false);
  view->ScrollTo(1);
  EXPECT_FLOAT_EQ(view->ScrollVal(), 0) << "a disabled view takes no scroll";
  view->set_enabled(true);
  view->scrollWheelFactor = 0;
  view->ScrollTo(1);
  EXPECT_FLOAT_EQ(view->ScrollVal(), 0);
}

TEST_F(ScrollViewTest, TheDragFinishedCallbackReplacesTheStockOneWithAWarning) {
  view->SetDragFinishedCallBack([this] { calls.push_back("mine"); });
  EXPECT_TRUE(log.Contains(LogType::Warning, "111"));
  DragBy(100);
  EXPECT_EQ(Take().back(), "mine");
}

TEST_F(ScrollViewTest, WithoutAPanelTheProgressIsZero) {
  GameObject* go = root->CreateChild("bare");
  auto* bare = go->AddComponent<ScrollView>();
  EXPECT_EQ(bare->GetScrollViewProgress(false), 0);
}

}  // namespace
