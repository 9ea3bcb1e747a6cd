#include "platform/assets/Resources.h"

#include <gtest/gtest.h>

#include "platform/assets/Assets.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerLoop.h"

using namespace platform;

TEST(ResourcesTest, ShippedAssetsLoadByPathUntilTheLoopResets) {
  PlayerLoop::Reset();
  auto panel = GameObject::CreateDetached("Panel");
  GameObject* raw = panel.get();
  Resources::Add("UI/Panel", std::move(panel));
  Resources::Add("Tex", Texture2D::Create("tex", 1, 1));
  EXPECT_EQ(Resources::Load("UI/Panel"), raw);
  EXPECT_EQ(Resources::Load<GameObject>("UI/Panel"), raw);
  EXPECT_EQ(Resources::Load<GameObject>("Tex"), nullptr) << "of another kind";
  EXPECT_NE(Resources::Load<Texture2D>("Tex"), nullptr);
  EXPECT_EQ(Resources::Load("ui/panel"), nullptr) << "paths are exact";
  PlayerLoop::Reset();
  EXPECT_EQ(Resources::Load("UI/Panel"), nullptr);
}
