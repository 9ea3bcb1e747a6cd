/*
 * Steps the folds through fixed frames of 0.125 seconds and checks anchor offsets, sibling
 * positions and callback counts after chosen frames. FoldTest supplies the frame driver and a box
 * whose bottom edge is at -50; one fixture built on it sets up a list of three entries, another an
 * accordion of three cells. Several tests run more frames than the motion needs, which also shows
 * that a finished fold stays put.
 */
#include "platform/toolkit/UIFold.h"

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/toolkit/Toggle.h"

using namespace platform;
using namespace platform::toolkit;

namespace {

// Frames of an eighth of a second keep the sums exact.
class FoldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalState::Reset();
    driver = std::make_unique<FixedStepDriver>(0.125);
    driver->Step();
  }
  void TearDown() override {
    driver.reset();
    GlobalState::Reset();
  }
  // A box from x 0 to 200 and y -50 to 0, anchored to its parent's origin.
  Widget* Box(GameObject* parent, const char* name) {
    GameObject* go = parent ? parent->CreateChild(name) : GameObject::Create(name);
    go->SetActive(true);
    auto* w = go->AddComponent<Widget>();
    w->pivot = Widget::Pivot::TopLeft;
    w->leftAnchor.absolute = 0;
    w->rightAnchor.absolute = 200;
    w->bottomAnchor.absolute = -50;
    w->topAnchor.absolute = 0;
    w->ResetAndUpdateAnchors();
    return w;
  }
  std::unique_ptr<FixedStepDriver> driver;
};

TEST_F(FoldTest, FoldOpenMovesAtItsSpeedAfterItsDelay) {
  struct Case {
    float speed, delay;
    bool sameSize;
    std::vector<float> bottoms;  // after each frame
  } cases[] = {
      // 3 per second: a third of a second is within the third frame.
      {3, 0, false, {-87, -125, -150, -150}},
      {2, 0.5f, false, {-50, -50, -50, -75, -100, -125, -150}},
      {2, 0, true, {-75, -100, -125, -150}},
  };
  for (const auto& c : cases) {
    Widget* w = Box(nullptr, "panel");
    auto* fold = w->gameObject()->AddComponent<UIFold>();
    fold->openSpeed = c.speed;
    fold->delayTime = c.delay;
    fold->isSameSize = c.sameSize;
    fold->datas.push_back({w, {0, -100}, {}, {}});
    // The layouts are computed from datas, so this has to follow the adding of the entry.
    fold->InitData();
    int calls = 0;
    fold->callback = [&] { ++calls; };
    fold->FoldOpen();
    std::vector<float> bottoms;
    for (size_t i = 0; i < c.bottoms.size(); ++i) {
      driver->Step();
      bottoms.push_back(static_cast<float>(w->bottomAnchor.absolute));
    }
    EXPECT_EQ(bottoms, c.bottoms) << c.speed << " " << c.delay;
    EXPECT_EQ(w->topAnchor.absolute, c.sameSize ? -100 : 0) << "without the same size the top edge stays";
    // Moving both edges by -100 keeps the height of 50; moving only the bottom, from -50 to -150,
    // makes it 150.
    EXPECT_EQ(w->height, c.sameSize ? 50 : 150);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(fold->isPlay);
  }
}

TEST_F(FoldTest, FoldOpenReversedShowsTheOpenLayoutAndCallsBackOnlyAfterFoldingBack) {
  Widget* w = Box(nullptr, "panel");
  auto* fold = w->gameObject()->AddComponent<UIFold>();
  fold->isSameSize = false;
  fold->delayTime = 0.25f;
  fold->foldSpeed = 4;
  fold->datas.push_back({w, {0, -100}, {}, {}});
  fold->InitData();
  int calls = 0;
  fold->callback = [&] { ++calls; };
  fold->FoldOpenReversed();
  EXPECT_EQ(w->bottomAnchor.absolute, -150) << "open at once";
  EXPECT_EQ(calls, 0);
  driver->Step();
  EXPECT_EQ(w->bottomAnchor.absolute, -150) << "waiting";
  // This frame uses up the delay of 0.25 and steps by 4 * 0.125 = 0.5, halfway from -150 to -50.
  driver->Step();
  EXPECT_EQ(w->bottomAnchor.absolute, -100);
  driver->Step(3);
  EXPECT_EQ(w->bottomAnchor.absolute, -50);
  EXPECT_EQ(calls, 1);
}

TEST_F(FoldTest, RealTimeFoldsAnimateFromTheCommandAndScaledOnesPauseAtTimeScaleZero) {
  Widget* w = Box(nullptr, "panel");
  auto* fold = w->gameObject()->AddComponent<UIFold>();
  fold->isSameSize = false;
  fold->openSpeed = 2;
  fold->datas.push_back({w, {0, -100}, {}, {}});
  fold->InitData();
  fold->ignoreTimeScale = true;
  // These frames are 12.5 idle seconds. If Play did not set frameTime anew, the first step would
  // span them and reach the open layout at once.
  driver->Step(100);
  fold->FoldOpen();
  driver->Step();
  EXPECT_EQ(w->bottomAnchor.absolute, -75) << "one frame of real time, not the idle time before";
  fold->FordFinish();
  EXPECT_EQ(w->bottomAnchor.absolute, -50);

  fold->ignoreTimeScale = false;
  Time::set_timeScale(0);
  fold->FoldOpen();
  driver->Step(4);
  EXPECT_EQ(w->bottomAnchor.absolute, -50) << "paused";
  Time::set_timeScale(1);
  driver->Step();
  EXPECT_EQ(w->bottomAnchor.absolute, -75);
}

TEST_F(FoldTest, AFoldWithoutRectanglesKeepsPlayingAndNeverCallsBack) {
  auto* fold = GameObject::Create("empty")->AddComponent<UIFold>();
  fold->datas.push_back({});
  int calls = 0;
  fold->callback = [&] { ++calls; };
  fold->FoldOpen();
  driver->Step(10);
  EXPECT_EQ(calls, 1) << "an entry without a rectangle is skipped, the play still ends";
  fold->datas.clear();
  // The first play emptied the member when it ran the callback, so it is set again.
  fold->callback = [&] { ++calls; };
  fold->FoldOpen();
  driver->Step(10);
  EXPECT_TRUE(fold->isPlay);
  EXPECT_EQ(calls, 1);
}

// Three entries on one parent, stacked 50 apart.
class ListSortTest : public FoldTest {
 protected:
  // An open entry has its bottom at -90, and each frame covers half the way. The step lets Start
  // run first, since its InitData would cancel a play begun earlier; InitSortData waits until all
  // three entries exist because it collects the siblings.
  void SetUp() override {
    FoldTest::SetUp();
    GameObject* list = GameObject::Create("list");
    for (int i = 0; i < 3; ++i) {
      GameObject* entry = list->CreateChild("entry");
      entry->SetActive(true);
      Widget* w = Box(entry, "background");
      auto* s = entry->AddComponent<UIFoldListSort>();
      s->data.rect = w;
      s->isSameSize = false;
      s->data.offset = {0, -40};
      s->speedOpen = s->speedFold = 4;
      s->InitData();
      entries.push_back(s);
    }
    driver->Step();  // they start
    for (auto* s : entries) s->InitSortData();
  }
  float Y(int i) const { return entries[i]->transform()->localPosition().y; }
  std::vector<UIFoldListSort*> entries;
};

TEST_F(ListSortTest, AnEntryThatGrowsPushesOnlyTheLaterSiblings) {
  const float y0 = Y(0), y2 = Y(2);
  int calls = 0;
  entries[1]->callback = [&] { ++calls; };
  entries[1]->FoldOpen();
  // Two frames complete the opening; the other four would reveal a sibling being pushed more than
  // once.
  driver->Step(6);
  EXPECT_EQ(entries[1]->data.rect->bottomAnchor.absolute, -90);
  EXPECT_FLOAT_EQ(Y(2), y2 - 40);
  EXPECT_FLOAT_EQ(Y(0), y0);
  EXPECT_EQ(calls, 1);
}

TEST_F(ListSortTest, AStepAcrossTheWholeWayStillShowsAndASiblingWaitsForOneFoldingClosed) {
  entries[1]->speedOpen = 100;
  entries[1]->FoldOpen();
  driver->Step();
  EXPECT_EQ(entries[1]->data.rect->bottomAnchor.absolute, -90) << "one step from closed to open";
  const float y2 = Y(2);

  // Entry 1 goes from 1 to 0.5 and then to 0 in two frames. Entry 0 still finds it playing in the
  // second frame, so its own opening begins in the third.
  entries[1]->FoldResume();
  entries[0]->FoldOpen();
  driver->Step();
  EXPECT_FLOAT_EQ(entries[0]->proportion, 0) << "waits while entry 1 folds";
  driver->Step();
  EXPECT_FALSE(entries[1]->isPlay);
  EXPECT_FLOAT_EQ(Y(2), y2 + 40);
  EXPECT_FLOAT_EQ(entries[0]->proportion, 0);
  driver->Step(6);
  EXPECT_FLOAT_EQ(entries[0]->proportion, 1) << "then opens";
  // Entry 2 rose by 40 when entry 1 closed and sinks by 40 as entry 0 opens, which brings it back
  // to y2.
  EXPECT_FLOAT_EQ(Y(2), y2) << "pushed by entry 0 now";
}

TEST_F(ListSortTest, NothingMovesBeforeInitSortDataAndAMissingRectIsLogged) {
  LogCapture log;
  auto* loose = GameObject::Create("loose")->AddComponent<UIFoldListSort>();
  // isStart is still false, so CheckPlay refuses, and InitSortData returns at the missing rect
  // before setting it.
  EXPECT_FALSE(loose->CheckPlay());
  loose->InitSortData();
  EXPECT_TRUE(log.Contains("data.rect"));
  EXPECT_FALSE(loose->isStart);
}

TEST_F(FoldTest, EachToggleChangeAlternatesOpenAndClose) {
  Widget* w = Box(nullptr, "panel");
  auto* fold = w->gameObject()->AddComponent<UIFold>();
  auto* toggle = GameObject::Create("toggle")->AddComponent<Toggle>();
  toggle->set_value(true);
  auto* info = w->gameObject()->AddComponent<UIInfoFlod>();
  info->uifold = fold;
  info->uitoggle = toggle;
  // Start records the toggle's true in this frame, so the first false below counts as a change.
  driver->Step();
  std::vector<float> targets;
  for (bool v : {false, true, false}) {
    toggle->set_value(v);
    driver->Step();
    // The target shows which command was given, so the fold need not finish between changes.
    targets.push_back(fold->target_proportion);
  }
  EXPECT_EQ(targets, (std::vector<float>{1, 0, 1})) << "starts by opening whatever the value";

  LogCapture log;
  auto* bare = GameObject::Create("bare")->AddComponent<UIInfoFlod>();
  driver->Step(2);
  EXPECT_TRUE(log.Contains("uitoggle"));
  EXPECT_FALSE(bare->isFoldOpen);
}

// Three cells 100 high open and 40 closed, under a view; each cell holds one
// widget whose bottom offset is -100 open and -40 closed.
class AccordionTest : public FoldTest {
 protected:
  void SetUp() override {
    FoldTest::SetUp();
    GameObject* view = GameObject::Create("view");
    acc = view->AddComponent<UIScrollViewFold>();
    acc->cellSize = 100;
    acc->cellFoldSize = 60;
    acc->openTime = acc->foldTime = 0.5f;
    acc->delayTime = 0.25f;
    for (int i = 0; i < 3; ++i) {
      GameObject* cell = view->CreateChild("cell");
      cell->SetActive(true);
      Widget* w = Box(cell, "background");
      // Both layouts are written out as left, right, bottom, top, because this component does not
      // read them from the widgets.
      acc->datas.push_back({cell, {{w, {0, 200, -100, 0}, {0, 200, -40, 0}}}});
    }
    acc->endCallBack = [this] { ++opened; };
  }
  float CellY(int i) const { return acc->datas[i].cellGo->transform()->localPosition().y; }
  int Height(int i) const { return acc->datas[i].cellDatas[0].widget->height; }
  UIScrollViewFold* acc = nullptr;
  int opened = 0;
};

TEST_F(AccordionTest, OneCellAtATimeOpensClosesAndSwitches) {
  LogCapture log;
  acc->OnChoice(-1);
  EXPECT_FALSE(acc->isInit) << "no open cell and none chosen: nothing";
  acc->OnChoice(1);
  // The first step covers 0.125 / 0.5 = 0.25 of the way, so cell 1 takes 40 + 15 and cell 2 stands
  // at -40 - 55 = -95.
  EXPECT_FLOAT_EQ(CellY(2), -80 - 15) << "closed cells are 40 high; the first step runs at once";
  driver->Step(3);
  EXPECT_FLOAT_EQ(CellY(2), -140);
  EXPECT_EQ(Height(1), 100);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(acc->choiceIndex, 1);

  acc->OnChoice(2);
  acc->OnChoice(0);  // ignored while playing
  driver->Step(3);
  EXPECT_EQ(Height(1), 40) << "closed first";
  EXPECT_EQ(Height(2), 40) << "then the delay";
  // The second of these frames ends the delay and already draws the first quarter; three more
  // complete the opening.
  driver->Step(2);
  EXPECT_GT(Height(2), 40);
  driver->Step(3);
  EXPECT_EQ(Height(2), 100);
  EXPECT_EQ(acc->choiceIndex, 2);
  EXPECT_EQ(opened, 2);

  acc->OnChoice(2);
  driver->Step(4);
  EXPECT_EQ(Height(2), 40);
  EXPECT_EQ(acc->choiceIndex, -1);
  EXPECT_EQ(opened, 2) << "closing calls no end callback";
  EXPECT_TRUE(log.Contains("RefreshByValue:"));
  EXPECT_TRUE(log.Contains("Fold:1"));
}

TEST_F(AccordionTest, HideAsSoonDuringAnAnimationStillOpensThePendingCell) {
  LogCapture quiet;
  acc->OnChoice(0);
  driver->Step(4);
  acc->OnChoice(1);
  acc->HideAsSoon();
  EXPECT_EQ(Height(0), 40);
  EXPECT_FLOAT_EQ(CellY(2), -80);
  // With curIndex at -1 the closing coroutine runs on without moving anything, and its callback
  // opens cell 1. Three frames of closing, two of delay and three of opening fit within these
  // twelve.
  driver->Step(12);
  EXPECT_EQ(acc->choiceIndex, 1);
  EXPECT_EQ(Height(1), 100);
}

TEST_F(AccordionTest, ACellWithoutItsObjectIsLoggedAndSkipped) {
  LogCapture log;
  acc->datas[1].cellGo = nullptr;
  acc->OnChoice(2);
  driver->Step(4);
  EXPECT_TRUE(log.Contains("cellGo"));
  EXPECT_FLOAT_EQ(CellY(2), -80) << "the missing cell still takes its place";
  EXPECT_EQ(Height(2), 100);
}

}  // namespace
