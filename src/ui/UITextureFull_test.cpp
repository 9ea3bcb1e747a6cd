/*
 * Starts the component on four screen sizes, one of them without width, and compares the resulting
 * scale on all three axes.
 */
#include "ui/UITextureFull.h"

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"

using namespace platform;

namespace {

TEST(UITextureFullTest, TheImageKeepsCoveringTheScreenHeight) {
  struct Case {
    int w, h;
    float scale;
  } cases[] = {
      {1920, 1080, 0.9984375f},  // 1080 x 1136 / (1920 x 640)
      {2048, 1536, 1.33125f},
      {1136, 640, 1.0f},
      {0, 1080, 1.0f},  // no screen yet: left alone
  };
  for (const Case& c : cases) {
    GlobalState::Reset();
    Screen::width = c.w;
    Screen::height = c.h;
    FixedStepDriver driver(0.05);
    GameObject* go = GameObject::Create("bg");
    // A scale of 3 shows that the result replaces the old scale and is not multiplied into it.
    go->transform()->set_localScale({3, 3, 3});
    go->AddComponent<UITextureFull>();
    driver.Step();
    // The extra parentheses keep the macro from splitting the braces at their commas.
    EXPECT_EQ(go->transform()->localScale(), (Vector3{c.scale, c.scale, c.scale})) << c.w << "x" << c.h;
  }
  GlobalState::Reset();
}

}  // namespace
