#include <gtest/gtest.h>

#include "assets/LoaderItem.h"
#include "assets/Loaders.h"
#include "assets/MassLoader.h"
#include "assets/UrlHelp.h"

using namespace com::engine::massload;

namespace {

struct KeyCase {
  const char* file;
  bool lower;
  const char* key;
};

TEST(BundleKey, Table) {
  const KeyCase cases[] = {
      {"UI\\View\\StartGame", true, "ui/view/startgame.ab"},
      {"lua/lua.orbis3d", true, "lua/lua.orbis3d"},
      {"scene/1001.ab", true, "scene/1001.ab"},
      {"Model/Torvek/X.AB", true, "model/torvek/x.ab.ab"},  // the ending test is case-sensitive
      {"UI/Art/Atlas/Common", false, "UI/Art/Atlas/Common.ab"},
      {"lua/Lua.ORBIS3D", true, "lua/lua.orbis3d.ab"},
  };
  for (const auto& c : cases) {
    auto item = LoaderItem::build(LoaderType::AssetBundle, c.file);
    item->IsLowerFile = c.lower;
    EXPECT_EQ(item->GetFile(), c.key) << c.file;
  }
  // Only build turns back-slashes; a record filled by hand keeps them.
  LoaderItem raw;
  raw.file = "a\\B";
  EXPECT_EQ(raw.GetFile(), "a\\b.ab");
}

TEST(BundleKey, BuildDefaultsDifferFromLoadAB) {
  auto item = LoaderItem::build(LoaderType::AssetBundle, "x");
  EXPECT_EQ(item->unLoadType, UnLoadType::Real);
  EXPECT_EQ(item->level, LoadLevel::LEVEL_200);
  EXPECT_EQ(item->state, DownLoadState::Init);
  EXPECT_TRUE(item->IsLowerFile);
  EXPECT_FALSE(item->cache);
}

TEST(BundleKey, UnsafeKeysAreRecognised) {
  for (const char* bad : {"../x.ab", "a/../../x.ab", "/etc/passwd.ab", "\\x.ab", "a\\..\\b.ab", "C:/x.ab", ".."})
    EXPECT_FALSE(IsSafeBundleKey(bad)) << bad;
  for (const char* good : {"ui/view/startgame.ab", "a..b/c.ab", "scene/..x.ab", "lua/lua.orbis3d"})
    EXPECT_TRUE(IsSafeBundleKey(good)) << good;
}

TEST(DownloadLists, IgnoredMapsAndMechas) {
  EXPECT_EQ(MassLoader::ignoreScene.size(), 17u);
  EXPECT_EQ(MassLoader::ignoreMecha.size(), 14u);
  EXPECT_FALSE(MassLoader::IsDownloadAsset("scene/bs-0005b.ab"));
  EXPECT_FALSE(MassLoader::IsDownloadAsset("model/torvek/torvek_mod0003/body.ab"));
  EXPECT_FALSE(MassLoader::IsDownloadAsset("model/torvek/camera.ab"));
  EXPECT_TRUE(MassLoader::IsDownloadAsset("scene/bs-9999.ab"));
  EXPECT_TRUE(MassLoader::IsDownloadAsset("scene/BS-0005B.ab")) << "compared with the lower-cased name";
}

TEST(UrlHelpNames, FoldersAndWordNames) {
  UrlHelp::SetLanguageNames({});
  EXPECT_EQ(UrlHelp::GetMapUrl("1001"), "scene/1001");
  EXPECT_EQ(UrlHelp::GetViewUrl("StartGame"), "ui/view/StartGame");
  EXPECT_EQ(UrlHelp::GetFontUrl("NotoSansHans-Black"), "UI/Art/Font/NotoSansHans-Black");
  EXPECT_EQ(UrlHelp::GetAtlasUrl("atlas_common(New)"), "UI/Art/Atlas/atlas_common(New)");
  EXPECT_EQ(UrlHelp::GetAtlasUrl("atlas_word(New)2"), "UI/Art/Atlas/atlas_word(New)");
  EXPECT_EQ(UrlHelp::GetTextureUrl("Word/logo"), "UI/Art/Texture/Word/logo");
  EXPECT_EQ(UrlHelp::GetTextureUrl("bg"), "UI/Art/Texture/bg");

  UrlHelp::SetLanguageNames({[] { return std::string("atlas_word_en"); },
                             [](std::string_view rest) { return "Word_EN/" + std::string(rest); }});
  EXPECT_EQ(UrlHelp::GetAtlasUrl("atlas_word(New)2"), "UI/Art/Atlas/atlas_word_en");
  EXPECT_EQ(UrlHelp::GetTextureUrl("Word/logo"), "UI/Art/Texture/Word_EN/logo");
  UrlHelp::SetLanguageNames({});
}

}  // namespace
