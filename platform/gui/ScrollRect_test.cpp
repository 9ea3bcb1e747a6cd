#include "platform/gui/ScrollRect.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/PlayerLoop.h"

using namespace platform;
using namespace platform::gui;

namespace {

// A 200 x 300 view with a 400 x 1000 content whose top-left corner sits on
// the view's (pivot top left, as lists are laid out).
struct ScrollFixture {
  ScrollRect* scroll = nullptr;
  RectTransform* content = nullptr;
  Scrollbar* bar = nullptr;
  ScrollFixture() {
    GameObject* view = GameObject::Create("view");
    view->AddComponent<RectTransform>()->sizeDelta = {200, 300};
    scroll = view->AddComponent<ScrollRect>();
    GameObject* c = view->CreateChild("content");
    content = c->AddComponent<RectTransform>();
    content->sizeDelta = {400, 1000};
    content->pivot = {0, 1};
    content->anchorMin = content->anchorMax = {0, 1};
    content->set_anchoredPosition({0, 0});
    scroll->content = content;
    bar = view->CreateChild("bar")->AddComponent<Scrollbar>();
    scroll->verticalScrollbar = bar;
  }
};

TEST(ScrollRectTest, PositionsFollowTheContentAndMovesAreReportedOncePerFrame) {
  GlobalState::Reset();
  FixedStepDriver driver(0.1);
  ScrollFixture f;
  std::vector<Vector2> reports;
  f.scroll->onValueChanged.AddListener([&](Vector2 p) { reports.push_back(p); });
  EXPECT_EQ(f.scroll->normalizedPosition(), Vector2(0, 1)) << "left end, top end";
  driver.Step();
  EXPECT_TRUE(reports.empty()) << "nothing moved yet";
  EXPECT_EQ(f.bar->value(), 1);

  f.scroll->ScrollBy({-100, 350});
  f.scroll->ScrollBy({-100, 0});
  EXPECT_TRUE(reports.empty()) << "reported in the frame's late update";
  driver.Step();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_FLOAT_EQ(reports[0].x, 1);
  EXPECT_FLOAT_EQ(reports[0].y, 0.5f);
  EXPECT_FLOAT_EQ(f.bar->value(), 0.5f);
  EXPECT_EQ(f.content->transform()->localPosition(), Vector3(-300, 500, 0));
  driver.Step();
  EXPECT_EQ(reports.size(), 1u);

  f.scroll->set_normalizedPosition({0, 0});
  EXPECT_EQ(f.content->transform()->localPosition(), Vector3(-100, 850, 0));
  f.scroll->vertical = false;
  f.scroll->ScrollBy({10, 10});
  EXPECT_EQ(f.content->transform()->localPosition(), Vector3(-90, 850, 0)) << "one axis only";
  driver.Step();
  EXPECT_EQ(reports.size(), 2u);
  GlobalState::Reset();
}

}  // namespace
