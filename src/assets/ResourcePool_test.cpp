#include "assets/ResourcePool.h"

#include <gtest/gtest.h>

#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"
#include "platform/render/RenderTexture.h"
#include "settings/Debug.h"

namespace {

using com::engine::massload::LoaderItem;
using com::engine::massload::LoaderType;
using com::engine::massload::ResourcePool;
using platform::render::RenderTexture;

class ResourcePoolTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::GlobalState::Reset(); }
  void TearDown() override { platform::GlobalState::Reset(); }
  static void Offer(const std::string& key, platform::Object* asset) {
    auto item = LoaderItem::build(LoaderType::AssetBundle, key);
    item->asset = asset;
    ResourcePool::Instance()->AddCache(key, item);
  }
};

TEST_F(ResourcePoolTest, TheModelViewsTargetIsReleasedAsATemporaryOnlyUnderItsKey) {
  RenderTexture* shared = RenderTexture::GetTemporary(4, 4, 24);
  RenderTexture* other = RenderTexture::GetTemporary(4, 4, 24);
  Offer("cameraRenderModelTexture", shared);
  Offer("somethingelse", other);
  platform::Ref<RenderTexture> held(shared);
  ResourcePool::Instance()->RemoveCache("somethingelse");
  EXPECT_TRUE(RenderTexture::IsTemporary(other)) << "another key drops its record only";
  ResourcePool::Instance()->RemoveCache("cameraRenderModelTexture");
  EXPECT_EQ(held.get(), nullptr) << "released: whoever still holds it sees none";
  EXPECT_EQ(ResourcePool::Instance()->GetCache("cameraRenderModelTexture"), nullptr);
  EXPECT_EQ(RenderTexture::temporaryCount(), 1);
  RenderTexture::ReleaseTemporary(other);
}

TEST_F(ResourcePoolTest, AnAssetUnderTheKeyThatIsNoTemporaryIsLoggedAndTheKeyStillGoes) {
  auto owned = RenderTexture::Create(2, 2);
  Offer("cameraRenderModelTexture", owned.get());
  platform::LogCapture log;
  ResourcePool::Instance()->RemoveCache("cameraRenderModelTexture");
  EXPECT_TRUE(log.Contains(platform::LogType::Error, "RenderTexture.ReleaseTemporary Error!!"));
  EXPECT_EQ(ResourcePool::Instance()->GetCache("cameraRenderModelTexture"), nullptr);
  EXPECT_FALSE(owned->IsDestroyed()) << "what the pool did not hand out as a temporary is not destroyed";
}

}  // namespace
