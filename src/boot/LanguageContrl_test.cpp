#include "boot/LanguageContrl.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/UrlHelp.h"
#include "platform/core/Application.h"
#include "platform/lua/testing/LuaProbe.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/testing/TempDir.h"
#include "settings/GameDefine.h"
#include "settings/SettingsTestSupport.h"

namespace {

using L = LanguageContrl::LanguageType;
using platform::PlayerPrefs;
using platform::lua::LuaException;
using platform::lua::LuaState;

constexpr int32_t kInnerApp = 1;
constexpr int32_t kEnApp = 2102;
constexpr int32_t kJpApp = 2201;

class LanguageContrlTest : public settings_test::SettingsStateTest {
 protected:
  void SetUp() override {
    SettingsStateTest::SetUp();
    platform::Application::UseFolders(dir.path());
  }

  // The edition decides which dictionary is in use, so it is stored before
  // the language is chosen.
  void Choose(LanguageContrl& lc, L type, int32_t app) {
    PlayerPrefs::SetString(GameDefine::PrefsLanguageKey, std::to_string(app));
    lc.SaveUserLanguage(type);
  }

  platform::testing::TempDir dir;
};

TEST_F(LanguageContrlTest, GetContentTranslatesTrimmedTextsUnderEachLanguage) {
  struct Case {
    L type;
    int32_t app;
    std::string in;
    std::string out;
  };
  const std::vector<Case> cases = {
      {L::EN, kEnApp, "正在检查内容", "Checking\xC2\xA0version"},
      {L::EN, kEnApp, " 进入游戏\n", " Entering game "},
      // Ideographic space and a no-break space count as white space, one
      // plain space each however many bytes they take.
      {L::EN, kEnApp, "\xE3\x80\x80进入游戏\t\xC2\xA0", " Entering game  "},
      {L::EN, kEnApp, "未知的文本", "未知的文本"},
      {L::EN, kEnApp, " \xE3\x80\x80\n", " \xE3\x80\x80\n"},
      {L::EN, kEnApp, "", ""},
      {L::JP, kJpApp, "进入游戏", "ゲーム開始"},
      {L::KOR, kJpApp, "提  示", "알 림"},
      {L::FT, kJpApp, "  确  定", "  確  定"},
      // The inner edition under no stored choice is Chinese.
      {L::Default, kInnerApp, "进入游戏", "进入游戏"},
      {L::CN, kEnApp, " 正在检查内容 ", " 正在检查内容 "},
      // No stored choice: the English edition picks English.
      {L::Default, kEnApp, "开始更新", "Start\xC2\xA0updating"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in + " / language " + std::to_string(static_cast<int>(c.type)));
    LanguageContrl lc;
    Choose(lc, c.type, c.app);
    EXPECT_EQ(lc.GetContent(c.in), c.out);
    EXPECT_EQ(lc.GetRealText(c.in), c.out);
  }
}

TEST_F(LanguageContrlTest, ChineseInitLoadsNothingAndRegistersNoWordTexture) {
  LanguageContrl lc;
  Choose(lc, L::CN, kJpApp);
  EXPECT_EQ(lc.Mark(), "cn");
  EXPECT_TRUE(lc.contentJpDic.empty());
  EXPECT_TRUE(lc.textureList.empty());
  EXPECT_EQ(lc.GetWordAlats(), "atlas_word(New)");
  EXPECT_EQ(lc.GetWordTextureName("logo"), "Word/logo");
  EXPECT_FALSE(lc.CheckWordTexture("wordTex_logo"));
  EXPECT_FALSE(lc.CheckWordSprite("atlas_word(New)"));
  EXPECT_EQ(UrlHelp::GetTextureUrl("Word/logo"), "UI/Art/Texture/Word/logo");
}

TEST_F(LanguageContrlTest, WordArtFollowsTheLanguageAndReachesBundleNames) {
  LanguageContrl lc;
  Choose(lc, L::JP, kJpApp);
  EXPECT_EQ(lc.GetWordAlats(), "atlas_word_jp");
  EXPECT_EQ(lc.GetWordTextureName("logo"), "Word_JP/logo");
  EXPECT_EQ(UrlHelp::GetAtlasUrl("atlas_word(New)"), "UI/Art/Atlas/atlas_word_jp");
  EXPECT_EQ(UrlHelp::GetTextureUrl("Word/logo"), "UI/Art/Texture/Word_JP/logo");
  EXPECT_TRUE(lc.CheckWordTexture("fangchenmi"));
  EXPECT_TRUE(lc.CheckWordTexture("wordTex_logo"));
  EXPECT_FALSE(lc.CheckWordTexture("logo"));
  EXPECT_FALSE(lc.CheckWordTexture(""));
  EXPECT_TRUE(lc.CheckWordSprite("atlas_word(New)"));
  EXPECT_FALSE(lc.CheckWordSprite("atlas_common"));
  lc.AddDealWordTexture("logo");
  lc.AddDealWordTexture("logo");
  lc.AddDealWordTexture("");
  EXPECT_EQ(lc.textureList, (std::vector<std::string>{"fangchenmi", "logo"}));

  // A new choice re-selects the dictionary and applies at once.
  Choose(lc, L::EN, kEnApp);
  EXPECT_EQ(lc.contentDic, &lc.contentEnDic);
  EXPECT_EQ(UrlHelp::GetAtlasUrl("atlas_word(New)"), "UI/Art/Atlas/atlas_word_en");
}

TEST_F(LanguageContrlTest, BuiltInTextsKeepTheirExactBlanks) {
  const std::string nb = "\xC2\xA0";
  struct Row {
    int number;
    std::string en;
  };
  const std::vector<Row> rows = {
      {2, "Checking" + nb + "version"},
      {4, "Loading resources（No" + nb + "consumption of traffic）"},
      {5, "Entering" + nb + "game," + nb + "please" + nb + "wait..."},
      {8, "Exiting" + nb + "game"},
      {9, "Start" + nb + "updating"},
      {10, "Update" + nb + "cancelled"},
      {11, "Update" + nb + "completed"},
      {14, "Downloading" + nb + "resource" + nb + "pack"},
      {15, "Opening resource" + nb + "pack"},
      {17, "New" + nb + "version" + nb + "found. Please" + nb + "update" + nb + "now"},
      {19, "It" + nb + "is" + nb + "recommended" + nb + "to" + nb + "download" + nb + "the" + nb + "update" + nb +
               "with WIFI."},
      {20, "This" + nb + "update" + nb + "is" + nb + "mandatory." + nb + "Please download the latest game"},
      {26, "Maximum 50" + nb + "characters"},
  };
  const auto& table = LanguageContrl::BuiltInTable();
  int withNoBreak = 0;
  for (const auto& row : table) withNoBreak += row.en.find(nb) != std::string_view::npos;
  EXPECT_EQ(withNoBreak, static_cast<int>(rows.size()));
  for (const Row& r : rows) {
    SCOPED_TRACE(r.number);
    EXPECT_EQ(table[r.number - 1].en, r.en);
  }
  EXPECT_EQ(table[15].source, "提  示");
  EXPECT_EQ(table[20].jp, "確  定");
  EXPECT_EQ(table[21].kor, "취 소");
  EXPECT_EQ(table[17].kor, "리소스 크기: ");
}

TEST_F(LanguageContrlTest, LuaRowsFillOnceFirstRowWinsAndBuiltInsStay) {
  LuaState lua;
  lua.DoString(R"(
    rows = {
      { content = "进入游戏", translate_content = "別の訳" },
      { content = " 新的文本\t", translate_content = "　新しい　" },
      nil,
      { content = "新的文本", translate_content = "二番目" },
      { content = "空的", translate_content = "" },
      { content = "缺少" },
    }
    later = { { content = "后来", translate_content = "後で" } }
  )");
  LanguageContrl lc;
  Choose(lc, L::JP, kJpApp);
  lc.InitByLuaTableJp(lua.GetTable("rows"), 6);
  EXPECT_TRUE(lc.isInitJp);
  EXPECT_EQ(lc.GetContent("进入游戏"), "ゲーム開始");
  EXPECT_EQ(lc.GetContent("新的文本"), "新しい");
  EXPECT_EQ(lc.contentJpDic.count("空的"), 0u);
  EXPECT_EQ(lc.contentJpDic.count("缺少"), 0u);
  lc.InitByLuaTableJp(lua.GetTable("later"), 1);
  EXPECT_EQ(lc.contentJpDic.count("后来"), 0u);

  // The English form keeps an empty translation.
  lc.InitByLuaTableEn(lua.GetTable("rows"), 6);
  EXPECT_TRUE(lc.isInitEn);
  ASSERT_EQ(lc.contentEnDic.count("空的"), 1u);
  EXPECT_EQ(lc.contentEnDic.at("空的"), "");
  EXPECT_EQ(lc.contentEnDic.at("进入游戏"), "別の訳");

  // The plain form fills the dictionary in use, once per language choice.
  lc.InitByLuaTable(lua.GetTable("later"), 1);
  EXPECT_TRUE(lc.isInit);
  EXPECT_EQ(lc.GetContent("后来"), "後で");
  Choose(lc, L::JP, kJpApp);
  EXPECT_FALSE(lc.isInit);
  EXPECT_TRUE(lc.isInitJp);
  EXPECT_TRUE(lc.isInitEn);
  EXPECT_EQ(platform::lua::testing::StackTop(lua), 0);
}

TEST_F(LanguageContrlTest, ANonTableLuaRowRaisesAndKeepsEarlierPairs) {
  LuaState lua;
  lua.DoString(R"(rows = { { content = "甲", translate_content = "A" }, "broken",
                           { content = "乙", translate_content = "B" } })");
  LanguageContrl lc;
  Choose(lc, L::JP, kJpApp);
  EXPECT_THROW(lc.InitByLuaTableJp(lua.GetTable("rows"), 3), LuaException);
  EXPECT_FALSE(lc.isInitJp);
  EXPECT_EQ(lc.contentJpDic.at("甲"), "A");
  EXPECT_EQ(lc.contentJpDic.count("乙"), 0u);
  EXPECT_EQ(platform::lua::testing::StackTop(lua), 0);
  EXPECT_THROW(lc.InitByLuaTable(platform::lua::LuaTable(), 1), LuaException);
}

TEST_F(LanguageContrlTest, SetGamelanguageAppliesTheDeviceLocaleOnceUnlessFixedToJapanese) {
  struct Case {
    std::string fix;
    std::vector<std::string> locales;
    int32_t app;
    std::string stored;  // "userLanguage"
    std::string initMark;
  };
  const std::vector<Case> cases = {
      {"", {"en_US"}, kEnApp, "3", "initLanguage"},
      {"1", {"ko_KR", "ja_JP"}, kEnApp, "3", "initLanguage"},
      {"", {"ja_JP", "en_US"}, kJpApp, "5", "initLanguage"},
      {"", {""}, kInnerApp, "", ""},
      {"0", {"en_US", "en_US"}, kJpApp, "5", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("fix '" + c.fix + "' first locale " + c.locales.front());
    PlayerPrefs::DeleteAll();
    GameDefine::appType = GameDefine::AppType::Inner;
    LanguageContrl lc;
    lc.SetLanguageFixSource([fix = c.fix] { return fix; });
    for (const std::string& locale : c.locales) lc.SetGamelanguage(locale);
    EXPECT_EQ(static_cast<int32_t>(GameDefine::appType), c.app);
    EXPECT_EQ(PlayerPrefs::GetString(LanguageContrl::PrefsKey), c.stored);
    EXPECT_EQ(PlayerPrefs::GetString(LanguageContrl::PrefsInitLanguageKey), c.initMark);
    if (c.app != kInnerApp) {
      EXPECT_EQ(PlayerPrefs::GetString(GameDefine::PrefsLanguageKey), std::to_string(c.app));
      EXPECT_EQ(lc.contentDic, c.app == kEnApp ? &lc.contentEnDic : &lc.contentJpDic);
    }
  }
}

TEST_F(LanguageContrlTest, IsLimitContentKeepsOnlyTheCurrentLanguageAndEnglish) {
  struct Case {
    L type;
    std::string str;
    std::string part;
    bool isLower;
    bool multi;
    bool limited;
  };
  const std::vector<Case> cases = {
      {L::EN, "ui/Word_JP/logo", "Word_", false, false, true},
      {L::JP, "ui/Word_JP/logo", "Word_", false, false, false},
      {L::JP, "ui/Word_EN/logo", "Word_", false, false, false},
      {L::KOR, "ui/Word_EN/logo", "Word_", false, false, false},
      {L::EN, "ui/Word_jp/logo", "Word_", false, false, false},
      {L::EN, "atlas_word_kor", "atlas_word_", true, false, true},
      {L::KOR, "atlas_word_kor", "atlas_word_", true, false, false},
      {L::EN, "ui/Word_CN/logo", "Word_", false, false, true},
      {L::CN, "ui/Word_CN/logo", "Word_", false, false, false},
      // Marks are tried in type order: "cn" decides before "en".
      {L::EN, "Word_EN/Word_CN", "Word_", false, false, true},
      {L::EN, "ui/Word_JP/logo", "Word_", false, true, false},
      {L::EN, "ui/common/logo", "Word_", false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.str + " under " + std::to_string(static_cast<int>(c.type)));
    GameDefine::IsUseMultLanguage = c.multi;
    LanguageContrl lc;
    Choose(lc, c.type, kJpApp);
    EXPECT_EQ(lc.IsLimitContent(c.str, c.part, c.isLower), c.limited);
  }
}

TEST_F(LanguageContrlTest, StoredLanguageOutsideTheRangeIsNoChoice) {
  struct Case {
    std::string stored;
    int32_t app;
    L type;
    std::string mark;
  };
  const std::vector<Case> cases = {
      {"9", kEnApp, L::Default, "en"},   {"6", kInnerApp, L::Default, "cn"}, {"-2", kJpApp, L::Default, "jp"},
      {"abc", kEnApp, L::Default, "en"}, {"0", kInnerApp, L::Default, "cn"}, {"5", kEnApp, L::JP, "jp"},
      {"4", kInnerApp, L::KOR, "kor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    PlayerPrefs::SetString(LanguageContrl::PrefsKey, c.stored);
    GameDefine::appType = static_cast<GameDefine::AppType>(c.app);
    LanguageContrl lc;
    EXPECT_EQ(LanguageContrl::GetUserLanguage(), c.type);
    EXPECT_EQ(lc.Mark(), c.mark);
  }
  EXPECT_EQ(LanguageContrl::DefaultMark(), "cn");
  EXPECT_EQ(LanguageContrl::GetAllMark().size(), 6u);
}

}  // namespace
