/*
 * Checks the layout height and pixel size against a table of screens, then the platform-dependent
 * scaling, the search for a root and the aspect rules of Widget. Screen and Application are
 * global, so the fixture resets the global state around each test.
 */
#include "platform/toolkit/UIRoot.h"

#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Screen.h"
#include "platform/toolkit/Widget.h"

using namespace platform;
using namespace platform::toolkit;

namespace {

class UIRootTest : public ::testing::Test {
 protected:
  void SetUp() override { GlobalState::Reset(); }
  void TearDown() override { GlobalState::Reset(); }
};

// The design is 1136 x 640, an aspect of 1.775. With both fits, a 2160 x 1080 screen (2.0) is
// wider and keeps 640, while 1024 x 768 (1.333) is narrower and needs 852.
TEST_F(UIRootTest, TheActiveHeightAndThePixelSizeFollowTheScaling) {
  struct Case {
    const char* name;
    UIRoot::Scaling scaling;
    bool fitWidth, fitHeight;
    int screenW, screenH;
    int activeHeight;
    float adjustment;
  } cases[] = {
      {"constrained by height", UIRoot::Scaling::Constrained, false, true, 1920, 1080, 640, 640.0f / 1080},
      {"constrained by width, a 4:3 screen", UIRoot::Scaling::Constrained, true, false, 1024, 768, 852, 852.0f / 768},
      {"both fits, a wide screen keeps the height", UIRoot::Scaling::Constrained, true, true, 2160, 1080, 640,
       640.0f / 1080},
      {"both fits, a narrow screen fits the width", UIRoot::Scaling::Constrained, true, true, 1024, 768, 852,
       852.0f / 768},
      {"flexible within the bounds", UIRoot::Scaling::Flexible, false, true, 1920, 1080, 1080, 1.0f},
      {"flexible below the minimum", UIRoot::Scaling::Flexible, false, true, 400, 240, 320, 320.0f / 240},
      {"flexible above the maximum", UIRoot::Scaling::Flexible, false, true, 2732, 2048, 1536, 1536.0f / 2048},
  };
  for (const Case& c : cases) {
    // Each case gets a new root, but the screen size is global and carries over until it is set
    // again.
    auto* root = GameObject::Create(c.name)->AddComponent<UIRoot>();
    root->scalingStyle = c.scaling;
    root->manualWidth = 1136;
    root->manualHeight = 640;
    root->fitWidth = c.fitWidth;
    root->fitHeight = c.fitHeight;
    Screen::width = c.screenW;
    Screen::height = c.screenH;
    EXPECT_EQ(root->activeHeight(), c.activeHeight) << c.name;
    EXPECT_FLOAT_EQ(root->pixelSizeAdjustment(), c.adjustment) << c.name;
  }
  // Relies on the last case of the table having left its screen size behind.
  EXPECT_EQ(screenSize(), (Vector2{2732, 2048}));
}

TEST_F(UIRootTest, ConstrainedOnMobilesIsFlexibleOffThePhoneAndTinyHeightsAreGuarded) {
  auto* root = GameObject::Create("UIRoot")->AddComponent<UIRoot>();
  root->scalingStyle = UIRoot::Scaling::ConstrainedOnMobiles;
  root->manualHeight = 640;
  EXPECT_EQ(root->activeScaling(), UIRoot::Scaling::Constrained) << "the headless player is a phone";
  Application::platform = RuntimePlatform::LinuxPlayer;
  EXPECT_EQ(root->activeScaling(), UIRoot::Scaling::Flexible);
  Application::platform = RuntimePlatform::Android;
  // The height 0 is raised to 2, and 640 units / 2 pixels = 320.
  EXPECT_FLOAT_EQ(root->GetPixelSizeAdjustment(0), 320.0f) << "a height below 2 counts as 2";
}

// The search starts at the object itself, so the root's own object finds it too; a null object
// gives nullptr.
TEST_F(UIRootTest, TheRootIsFoundAtOrAboveAnObject) {
  GameObject* rootGo = GameObject::Create("UIRoot");
  auto* root = rootGo->AddComponent<UIRoot>();
  GameObject* deep = rootGo->CreateChild("panel")->CreateChild("image");
  EXPECT_EQ(UIRoot::FindInParents(deep), root);
  EXPECT_EQ(UIRoot::FindInParents(rootGo), root);
  EXPECT_EQ(UIRoot::FindInParents(GameObject::Create("alone")), nullptr);
  EXPECT_EQ(UIRoot::FindInParents(nullptr), nullptr);
}

TEST_F(UIRootTest, AWidgetKeepsItsAspectFromTheSideItIsBasedOn) {
  auto* w = GameObject::Create("image")->AddComponent<Widget>();
  w->width = 1136;
  w->height = 640;
  w->SetHeight(320);
  EXPECT_EQ(w->width, 1136) << "free: the other side stays";
  // The box is restored before the source is set, because the ratio is taken at that moment: 1136
  // / 640 = 1.775, not 1136 / 320.
  w->height = 640;
  w->set_keepAspectRatio(Widget::AspectRatioSource::BasedOnHeight);
  w->SetHeight(768);
  // 768 * 1.775 = 1363.2, rounded to 1363.
  EXPECT_EQ(w->width, 1363);
  w->SetWidth(100);
  EXPECT_EQ(w->height, 768) << "a width change does not carry the height when based on the height";
  w->width = 1136;
  w->height = 640;
  w->set_keepAspectRatio(Widget::AspectRatioSource::BasedOnWidth);
  w->SetWidth(1280);
  // 1280 / 1.775 = 721.1, rounded to 721.
  EXPECT_EQ(w->height, 721);
  // The negative width becomes 0 first, and the height is then computed from that 0.
  w->SetWidth(-5);
  EXPECT_EQ(w->width, 0);
  EXPECT_EQ(w->height, 0);
}

}  // namespace
