/*
 * Drives the asset queue from Lua scripts and checks the outcome from both the Lua and the native
 * side. Each test gets its own Lua state with M as a short name for the bound namespace. Loads
 * need the fixture's frame driver to advance, so a test that waits for an answer runs frames until
 * its condition holds, while pool hits are checked within the call itself.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "assets/LuaBindings.h"
#include "assets/MassLoader.h"
#include "assets/ResourcePool.h"
#include "assets/testing/QueueFixture.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/testing/Bundles.h"
#include "platform/core/LogCapture.h"
#include "platform/core/PlayerLoop.h"
#include "platform/lua/LuaState.h"
#include "platform/lua/testing/LuaProbe.h"
#include "platform/web/testing/TestHttpServer.h"
#include "settings/GameConsts.h"
#include "settings/SettingsTestSupport.h"

using namespace com::engine::massload;
using platform::lua::LuaException;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

class AssetsLuaTest : public assets_test::QueueTest {
 protected:
  void SetUp() override {
    QueueTest::SetUp();
    RegisterAssetsLua();
    RegisterAssetsLua();  // a second call must not bind anything twice
    // Made after registering, because bindings reach only the states created afterwards.
    lua = std::make_unique<platform::lua::LuaState>();
    lua->DoString("M = com.engine.massload");
  }
  void TearDown() override {
    // The state goes first, so the records and callbacks its scripts hold are released before the
    // base fixture is taken down.
    lua.reset();
    QueueTest::TearDown();
  }

  bool True(const char* expr) { return platform::lua::testing::IsTrue(*lua, expr); }
  std::string ErrorOf(std::string_view code) { return platform::lua::testing::ErrorOf(*lua, code); }

  std::unique_ptr<platform::lua::LuaState> lua;
};

TEST_F(AssetsLuaTest, LoaderItemFieldsDefaultsAndKey) {
  // The C++ raw string passes escapes on untouched, so Lua itself reads "a\0b" as three bytes with
  // a zero in the middle, and "Scene\\1000" as a name with one backslash. The first checks that
  // bytes are not cut at a zero, the second that build turns the backslash into a slash.
  lua->DoString(R"lua(
    local item = M.LoaderItem.New()
    assert(item.IsLowerFile == true and item.state == 0 and item.level == 200)
    assert(item.unLoadType == M.UnLoadType.Real and item.loadType == M.LoaderType.AssetBundle)
    item.file = "UI/View/Start"
    item.bytes = "a\0b"
    item.progress = 0.5
    assert(item:GetFile() == "ui/view/start.ab" and item.bytes == "a\0b" and item.progress == 0.5)
    item.IsLowerFile = false
    assert(item:GetFile() == "UI/View/Start.ab")

    local b = M.LoaderItem.build(M.LoaderType.AssetBundle, "Scene\\1000")
    assert(b.file == "Scene/1000" and b.unLoadType == M.UnLoadType.Real and b.cache == false and b.level == 200)
    local c = M.LoaderItem.build(M.LoaderType.Text, "a", nil, nil, M.UnLoadType.No, true, {k = 1}, true, 100)
    assert(c.loadType == M.LoaderType.Text and c.unLoadType == M.UnLoadType.No and c.cache and c.storeLocal)
    assert(c.data.k == 1 and c.level == 100)
    local f = function() end
    c.OnLoadedComplete = f
    assert(c.OnLoadedComplete == f, "a Lua callback comes back as itself")
    c:ClearCallBack()
    assert(c.OnLoadedComplete == nil)
  )lua");
}

TEST_F(AssetsLuaTest, LoadABFromLuaAnswersEveryRequestAndPoolsTheRecord) {
  // Stored under the lower-case key, though the script asks for "UI/View/StartGame" without an
  // ending; the load succeeds only if GetFile derives the key.
  PutStreaming("ui/view/startgame.ab", platform::testing::TextBundle({{"startgame", "view"}}));
  lua->DoString(R"lua(
    Seen = {}
    Req = M.LoaderHelp.LoadAB("UI/View/StartGame", function(item) Seen[#Seen + 1] = item end,
                              M.UnLoadType.No, true, nil, "payload")
    M.LoaderHelp.LoadAB("ui/view/missing", nil, M.UnLoadType.Part, false, function(item) Failed = item.file end)
  )lua");
  // The two answers may come in either order, so the wait is for both, with 200 frames as the
  // limit.
  ASSERT_TRUE(platform::testing::RunFramesUntil(
      *driver, [&] { return True("#Seen == 1 and Failed ~= nil"); }, 200));
  // Comparing with Req shows that the callback gets the very record LoadAB returned, as this
  // request started the load. State 2 is Loaded.
  EXPECT_TRUE(True("Seen[1] == Req and Req.data == 'payload' and Req.state == 2"));
  // The failed record keeps its file as given; only GetFile adds the ending.
  EXPECT_TRUE(True("Failed == 'ui/view/missing'"));
  EXPECT_TRUE(True("M.ResourcePool.Instance == M.ResourcePool.Instance"));
  EXPECT_TRUE(True("M.ResourcePool.Instance:GetCache('ui/view/startgame.ab') == Req"));
  // A pooled key answers inside the call.
  EXPECT_TRUE(
      True("(function() local hit; M.LoaderHelp.LoadAB('ui/view/startgame', function(i) hit = i end); "
           "return hit == Req end)()"));
  // The native pool is checked before and after the removal, which shows that Lua and C++ work on
  // the same pool.
  ASSERT_NE(ResourcePool::Instance()->GetCache("ui/view/startgame.ab"), nullptr);
  lua->DoString("M.ResourcePool.Instance:RemoveCache('ui/view/startgame.ab')");
  EXPECT_EQ(ResourcePool::Instance()->GetCache("ui/view/startgame.ab"), nullptr);
}

TEST_F(AssetsLuaTest, MassLoaderListsAndFolderRule) {
  // The scene list is read, extended and assigned back as a whole, after which "scene/7777.ab" is
  // no longer for download. Removing a key that was never requested must pass without an error.
  lua->DoString(R"lua(
    local ML = M.MassLoader
    assert(ML.Instance ~= nil and ML.Instance == ML.Instance)
    assert(ML.IsDownloadAsset("scene/1000.ab") == false and ML.IsDownloadAsset("scene/7777.ab"))
    local scenes = ML.ignoreScene
    scenes[#scenes + 1] = "7777"
    ML.ignoreScene = scenes
    assert(ML.IsDownloadAsset("scene/7777.ab") == false)
    assert(ML.GetRealAssetBundleLoaderPath("ui/view/x", true) == ML.getAssetBundleLoaderPath("ui/view/x", false))
    ML.Instance:RemoveItem("ui/view/nothing.ab")
  )lua");
  EXPECT_EQ(MassLoader::ignoreScene.back(), "7777");
  // The list is static and outlives the test, so the added id is taken out again.
  MassLoader::ignoreScene.pop_back();
}

// Each script must raise an error containing the given text. The Text request fails because the
// queue registers a loader for AssetBundle alone, and the argument count of 1 to 8 reflects that
// only the file has no default.
TEST_F(AssetsLuaTest, WhatScriptsMayNotDo) {
  const struct {
    const char* code;
    const char* error;
  } cases[] = {
      {"M.LoaderItem.New().level = 'high'", "bad value for 'LoaderItem.level'"},
      {"M.UnLoadType.IntToEnum(5)", "5 is not a UnLoadType value"},
      {"M.LoaderHelp.LoadAB()", "'LoaderHelp.LoadAB' takes 1 to 8 arguments, got 0"},
      {"M.MassLoader.Instance:Add(M.LoaderItem.build(M.LoaderType.Text, 'notes'))",
       "no loader for requests of kind Text"},
      {"M.MassLoader.Instance = nil", "MassLoader.Instance is read-only"},
      {"return M.ResourcePool.Instance.pool", "ResourcePool has no member 'pool'"},
  };
  for (const auto& c : cases) EXPECT_THAT(ErrorOf(c.code), HasSubstr(c.error)) << c.code;
  // Names that are not bound read as nil instead of raising an error.
  EXPECT_TRUE(True("M.DownLoadState == nil and M.LoadLevel == nil and M.BatchLoader == nil and UrlHelp == nil"));
}

}  // namespace
