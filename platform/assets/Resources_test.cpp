/*
 * Ships assets into the resources and checks what comes back by path, by kind, and after an unload
 * or a reset. The shipped assets live in process-wide state, so each test resets it at the start
 * and again once its main checks are done. Raw pointers are kept beside the shared ones so that
 * identity can be compared after ownership has moved.
 */
#include "platform/assets/Resources.h"

#include <gtest/gtest.h>

#include "platform/assets/AssetBundle.h"
#include "platform/assets/Assets.h"
#include "platform/assets/Sprite.h"
#include "platform/assets/testing/Bundles.h"
#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/PlayerLoop.h"

using namespace platform;

namespace {

TEST(ResourcesTest, PathsGiveTheirAssetByKindAndASheetAllItsSprites) {
  GlobalState::Reset();
  auto panel = GameObject::CreateDetached("Panel");
  // Taken before the move into Add leaves `panel` empty.
  GameObject* raw = panel.get();
  Resources::Add("UI/Panel", std::move(panel));
  auto tex = Texture2D::Create("icons", 32, 32);
  auto a = Sprite::Create("a", tex.get(), {0, 0, 16, 16});
  // The pivot is a fraction of the 16 by 32 rectangle, so it is stored as (0 * 16, 1 * 32) = (0,
  // 32), the value expected below.
  auto b = Sprite::Create("b", tex.get(), {16, 0, 16, 32}, {0, 1});
  Sprite* rawA = a.get();
  Sprite* rawB = b.get();
  Resources::Add("UI/icons", tex, {a, b});
  Resources::Add("Sound/hit", AudioClip::Create("hit", 0.25f));

  EXPECT_EQ(Resources::Load("UI/Panel"), raw);
  EXPECT_EQ(Resources::Load<GameObject>("UI/Panel"), raw);
  EXPECT_EQ(Resources::Load<Texture2D>("UI/Panel"), nullptr) << "of another kind";
  EXPECT_EQ(Resources::Load("ui/panel"), nullptr) << "paths are exact";
  EXPECT_EQ(Resources::Load<Texture2D>("UI/icons"), tex.get());
  EXPECT_EQ(Resources::LoadAll<Sprite>("UI/icons"), (std::vector<Sprite*>{rawA, rawB}));
  // Three is the texture plus its two sprites; the typed call above leaves the texture out because
  // its cast to Sprite fails.
  EXPECT_EQ(Resources::LoadAll("UI/icons").size(), 3u);
  EXPECT_TRUE(Resources::LoadAll<Sprite>("UI/Panel").empty());
  EXPECT_EQ(Resources::Load<AudioClip>("Sound/hit")->length(), 0.25f);
  EXPECT_EQ(rawB->pivot(), Vector2(0, 32)) << "in pixels";
  EXPECT_EQ(rawB->texture(), tex.get());

  GlobalState::Reset();
  // `tex`, `a` and `b` still share ownership here, so the empty sheet below comes from the path
  // being forgotten, not from a last owner letting go.
  EXPECT_EQ(Resources::Load("UI/Panel"), nullptr);
  EXPECT_TRUE(Resources::LoadAll("UI/icons").empty());
}

TEST(ResourcesTest, UnloadingUnusedAssetsFreesWhatUnloadedBundlesLeftBehind) {
  GlobalState::Reset();
  Resources::Add("Keep", TextAsset::Create("keep", "x"));
  AssetBundle* bundle = AssetBundle::LoadFromMemory(platform::testing::TextBundle({{"left", "behind"}}));
  ASSERT_NE(bundle, nullptr);
  // Held in a Ref, which reads as null once its target is gone; a plain pointer could not be
  // tested after the unload.
  Ref<TextAsset> left(bundle->LoadAsset<TextAsset>("left"));
  ASSERT_NE(left.get(), nullptr);
  bundle->Unload(false);
  EXPECT_NE(left.get(), nullptr) << "released, still alive";
  Resources::UnloadUnusedAssets();
  EXPECT_EQ(left.get(), nullptr);
  EXPECT_NE(Resources::Load("Keep"), nullptr) << "shipped resources stay";
  EXPECT_EQ(Resources::unloadUnusedAssetsCount(), 1);
  GlobalState::Reset();
  EXPECT_EQ(Resources::unloadUnusedAssetsCount(), 0);
}

TEST(ResourcesTest, ShippedAssetsLoadByPathUntilTheLoopResets) {
  GlobalState::Reset();
  auto panel = GameObject::CreateDetached("Panel");
  GameObject* raw = panel.get();
  Resources::Add("UI/Panel", std::move(panel));
  Resources::Add("Tex", Texture2D::Create("tex", 1, 1));
  EXPECT_EQ(Resources::Load<GameObject>("Tex"), nullptr) << "of another kind";
  EXPECT_NE(Resources::Load<Texture2D>("Tex"), nullptr);
  EXPECT_EQ(Resources::Load("UI/Panel"), raw);
  // Resets the loop alone, to show that the listener registered by State is enough to drop what
  // was shipped.
  PlayerLoop::Reset();
  EXPECT_EQ(Resources::Load("UI/Panel"), nullptr);
  GlobalState::Reset();
}

}  // namespace
