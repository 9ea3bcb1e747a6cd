/*
 * Follows the render texture through a view's life: borrowed and given back by a view alone,
 * shared by two views through the resource pool, replaced after the pool released it, and not
 * taken at all without a widget. The count of temporary textures serves as the leak check, since
 * it shows both a texture kept too long and one created needlessly. A last test reads and writes
 * the settings from Lua.
 */
#include "ui/RenderModelTools.h"

#include <gtest/gtest.h>

#include "assets/ResourcePool.h"
#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"
#include "platform/core/PlayerLoop.h"
#include "platform/lua/LuaState.h"
#include "platform/lua/testing/LuaProbe.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderTexture.h"
#include "platform/toolkit/Texture.h"
#include "ui/LuaBindings.h"

using namespace platform;
using com::engine::massload::ResourcePool;
using platform::render::RenderTexture;

namespace {

// Resets the global state on both sides of a test, so that pool entries and textures do not carry
// over. The driver runs frames, which is how LateUpdate gets called.
class RenderModelToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalState::Reset();
    driver = std::make_unique<FixedStepDriver>(0.02);
  }
  void TearDown() override { GlobalState::Reset(); }

  // A view: camera and component on one object, the widget elsewhere. It
  // is made inactive so the settings are in place before it is enabled.
  RenderModelTools* View(const std::string& name, bool cache, bool withTexture = true) {
    GameObject* go = GameObject::Create(name);
    go->SetActive(false);
    go->AddComponent<render::Camera>();
    auto* view = go->AddComponent<RenderModelTools>();
    view->cache = cache;
    // With no widget assigned, enabling the view stops before a texture is taken.
    if (withTexture) view->tex = GameObject::Create(name + "_tex")->AddComponent<toolkit::Texture>();
    return view;
  }
  static render::Camera* CameraOf(RenderModelTools* v) { return v->GetComponent<render::Camera>(); }
  std::unique_ptr<FixedStepDriver> driver;
};

TEST_F(RenderModelToolsTest, AnUncachedViewBorrowsItsOwnTextureAndGivesItBack) {
  RenderModelTools* view = View("model", false);
  // Width and height differ, so a mix-up of the two would show.
  view->texWidth = 640;
  view->texHeight = 320;
  // Activating the object wakes the component, which finds its camera, and then enables it, which
  // takes the texture.
  view->gameObject()->SetActive(true);
  EXPECT_EQ(view->ca.get(), CameraOf(view)) << "the camera on its object";
  ASSERT_TRUE(view->isEnabled());
  RenderTexture* rt = view->renderTexture();
  ASSERT_NE(rt, nullptr);
  EXPECT_EQ(RenderTexture::temporaryCount(), 1);
  EXPECT_EQ(rt->width(), 640);
  EXPECT_EQ(rt->height(), 320);
  EXPECT_EQ(rt->depth(), 24);
  EXPECT_EQ(rt->colorFormat(), render::RenderTextureFormat::ARGB32);
  EXPECT_EQ(rt->readWrite(), render::RenderTextureReadWrite::Default);
  EXPECT_EQ(rt->antiAliasing(), 4);
  EXPECT_EQ(CameraOf(view)->targetTexture.get(), rt);
  EXPECT_EQ(view->tex->mainTexture(), rt);
  EXPECT_EQ(ResourcePool::Instance()->GetCache("cameraRenderModelTexture"), nullptr) << "no pool without cache";

  // Disabling has to undo everything: the texture goes back, and neither camera nor widget may
  // keep pointing to it.
  view->set_enabled(false);
  EXPECT_FALSE(view->isEnabled());
  EXPECT_EQ(RenderTexture::temporaryCount(), 0) << "released";
  EXPECT_EQ(view->renderTexture(), nullptr);
  EXPECT_EQ(CameraOf(view)->targetTexture.get(), nullptr);
  EXPECT_EQ(view->tex->mainTexture(), nullptr);
}

// Goes through the shared case in order: the first view creates the texture and the pool record,
// the second finds it, and neither takes it away when disabled. Only removing the record ends the
// texture.
TEST_F(RenderModelToolsTest, TwoCachedViewsShareOneTextureThatOutlivesThem) {
  RenderModelTools* a = View("a", true);
  RenderModelTools* b = View("b", true);
  LogCapture log;
  a->gameObject()->SetActive(true);
  RenderTexture* shared = a->renderTexture();
  ASSERT_NE(shared, nullptr);
  auto record = ResourcePool::Instance()->GetCache("cameraRenderModelTexture");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->asset.get(), shared);
  EXPECT_EQ(record->unLoadType, com::engine::massload::UnLoadType::Real);
  EXPECT_FALSE(record->cache);
  EXPECT_EQ(record->level, 200);
  // The first view's offer meets an empty pool, so nothing is logged yet.
  EXPECT_FALSE(log.Contains("资源池已存在"));

  b->gameObject()->SetActive(true);
  EXPECT_EQ(b->renderTexture(), shared);
  EXPECT_EQ(CameraOf(b)->targetTexture.get(), shared);
  // The count stays at 1 because the second view found the texture in the pool and did not create
  // its own.
  EXPECT_EQ(RenderTexture::temporaryCount(), 1) << "one texture for both";
  EXPECT_TRUE(log.Contains("资源池已存在cameraRenderModelTexture!!!~")) << "the second offer is only logged";
  EXPECT_EQ(ResourcePool::Instance()->GetCache("cameraRenderModelTexture"), record) << "the first record stays";

  a->set_enabled(false);
  EXPECT_TRUE(RenderTexture::IsTemporary(shared)) << "disabling one keeps the texture";
  EXPECT_EQ(CameraOf(b)->targetTexture.get(), shared);
  EXPECT_EQ(CameraOf(a)->targetTexture.get(), nullptr);
  b->set_enabled(false);
  EXPECT_TRUE(RenderTexture::IsTemporary(shared)) << "the pool owns it";
  // Enabling again must find the same texture, which proves that it was kept while no view showed
  // it.
  a->set_enabled(true);
  EXPECT_EQ(a->renderTexture(), shared) << "found in the pool again";

  // With the record gone the texture is released, so the count drops to 0.
  ResourcePool::Instance()->RemoveCache("cameraRenderModelTexture");
  EXPECT_EQ(RenderTexture::temporaryCount(), 0);
}

// The view stays enabled throughout, so only LateUpdate can bring in the new texture.
TEST_F(RenderModelToolsTest, AViewStillShowingTheTextureThePoolReleasedTakesANewOne) {
  RenderModelTools* view = View("model", true);
  view->gameObject()->SetActive(true);
  driver->Step();
  // A Ref turns null once its object is destroyed; a raw pointer would dangle after the pool is
  // cleared and could not be compared.
  Ref<RenderTexture> first(view->renderTexture());
  ResourcePool::ClearMemory();
  EXPECT_EQ(first.get(), nullptr) << "released by the pool";
  EXPECT_EQ(CameraOf(view)->targetTexture.get(), nullptr) << "the camera reads none, never freed memory";
  // One frame is enough: LateUpdate sees that a texture was on show and is gone, takes a new one
  // and puts it in the pool again.
  driver->Step();
  RenderTexture* again = view->renderTexture();
  ASSERT_NE(again, nullptr) << "taken again before the render";
  EXPECT_EQ(CameraOf(view)->targetTexture.get(), again);
  EXPECT_EQ(view->tex->mainTexture(), again);
  EXPECT_EQ(ResourcePool::Instance()->GetCache("cameraRenderModelTexture")->asset.get(), again);
  EXPECT_EQ(RenderTexture::temporaryCount(), 1);
  // The replacement came through the pool too, so disabling the view leaves it alive.
  view->set_enabled(false);
  EXPECT_EQ(RenderTexture::temporaryCount(), 1) << "still the pool's";
}

// Two ways to end up without a texture: no widget, and a pool record under the shared key whose
// asset is a game object.
TEST_F(RenderModelToolsTest, WithoutAWidgetOrWithAPoolEntryThatIsNoTextureNothingIsShown) {
  RenderModelTools* bare = View("bare", false, false);
  bare->gameObject()->SetActive(true);
  EXPECT_TRUE(bare->isEnabled());
  EXPECT_EQ(bare->renderTexture(), nullptr);
  EXPECT_EQ(RenderTexture::temporaryCount(), 0);
  bare->set_enabled(false);

  auto other = com::engine::massload::LoaderItem::build(com::engine::massload::LoaderType::AssetBundle, "x");
  other->asset = GameObject::Create("notATexture");
  ResourcePool::Instance()->AddCache("cameraRenderModelTexture", other);
  RenderModelTools* view = View("model", true);
  view->gameObject()->SetActive(true);
  // The frame checks that LateUpdate does not try again: no texture was ever on show, so there is
  // none to replace, and the count stays at 0.
  driver->Step();
  EXPECT_EQ(view->renderTexture(), nullptr);
  EXPECT_EQ(view->tex->mainTexture(), nullptr);
  EXPECT_EQ(RenderTexture::temporaryCount(), 0);
}

TEST_F(RenderModelToolsTest, LuaReadsAndSetsTheSettings) {
  RegisterUiLua();
  lua::LuaState lua;
  RenderModelTools* view = View("model", false);
  view->gameObject()->SetActive(true);
  lua.Globals().Set("view", view);
  // Set while the view is enabled. Only the fields change here; the texture already taken stays
  // the view's own and is not made anew.
  lua.DoString("view.texWidth = 256 view.cache = true");
  EXPECT_EQ(view->texWidth, 256);
  EXPECT_TRUE(view->cache);
  // Not touched by the script, so it still reads the default.
  EXPECT_EQ(lua::testing::Number(lua, "view.texHeight"), 1280);
  EXPECT_TRUE(lua::testing::IsTrue(lua, "view.ca ~= nil and view.tex ~= nil"));
}

}  // namespace
