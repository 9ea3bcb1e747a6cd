/*
 * Sizes a 1136 x 640 texture to screens of 4:3 and 2:1, with and without a UI root above it, and
 * checks that incomplete set-ups change nothing. The helper builds the objects; the sizing itself
 * happens in the driver's first step, when Start runs.
 */
#include "ui/UITextureSize.h"

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Screen.h"
#include "platform/toolkit/Texture.h"
#include "platform/toolkit/UIRoot.h"

using namespace platform;
using platform::toolkit::Texture;
using platform::toolkit::UIRoot;

namespace {

class UITextureSizeTest : public ::testing::Test {
 protected:
  void SetUp() override { GlobalState::Reset(); }
  void TearDown() override { GlobalState::Reset(); }

  // A 1136 x 640 image under a root made for a UI 640 units high (or none).
  Texture* Image(bool underRoot, float designW = 1136, float designH = 640) {
    GameObject* parent = nullptr;
    if (underRoot) {
      parent = GameObject::Create("UIRoot");
      parent->AddComponent<UIRoot>()->manualHeight = 640;
    }
    GameObject* go = parent ? parent->CreateChild("bg") : GameObject::Create("bg");
    // Added before UITextureSize, whose Awake looks for a widget on its own object just once.
    auto* texture = go->AddComponent<Texture>();
    texture->width = 1136;
    texture->height = 640;
    auto* size = go->AddComponent<UITextureSize>();
    // Setting the design size after AddComponent is early enough, since Start is what reads it.
    size->designWidth = designW;
    size->designHeight = designH;
    return texture;
  }
};

TEST_F(UITextureSizeTest, AWiderImageSizesByHeightANarrowerOneByWidth) {
  struct Case {
    const char* name;
    int screenW, screenH;
    bool underRoot;
    int width, height;
  } cases[] = {
      // 1136 / 640 is wider than 4:3: the height fits the screen, the width follows.
      {"4:3 in UI units", 1024, 768, true, 1136, 640},
      {"4:3 in pixels", 1024, 768, false, 1363, 768},
      // ... and narrower than 2:1: the width fits.
      {"2:1 in UI units", 2160, 1080, true, 1280, 721},
      {"2:1 in pixels", 2160, 1080, false, 2160, 1217},
  };
  for (const Case& c : cases) {
    GlobalState::Reset();
    Screen::width = c.screenW;
    Screen::height = c.screenH;
    FixedStepDriver driver(0.05);
    Texture* texture = Image(c.underRoot);
    driver.Step();
    // Under the root the unit changes with the screen: 2160 x 1080 becomes 1280 x 640, and the
    // height follows as 1280 / 1.775 = 721. In pixels it is 2160 / 1.775 = 1217.
    EXPECT_EQ(texture->width, c.width) << c.name;
    EXPECT_EQ(texture->height, c.height) << c.name;
  }
}

TEST_F(UITextureSizeTest, AZeroDesignSideOrNoWidgetLeavesEverythingAsItIs) {
  FixedStepDriver driver(0.05);
  // Either zero ends Start before the aspect is worked out, so a design height of 0 is never
  // divided by.
  Texture* noWidth = Image(true, 0, 640);
  Texture* noHeight = Image(true, 1136, 0);
  // Its design size is valid, so the missing widget alone must stop it.
  auto* alone = GameObject::Create("no widget")->AddComponent<UITextureSize>();
  alone->designWidth = 10;
  alone->designHeight = 10;
  driver.Step();
  EXPECT_EQ(noWidth->width, 1136);
  EXPECT_EQ(noHeight->height, 640);
  EXPECT_FALSE(alone->target);
}

}  // namespace
