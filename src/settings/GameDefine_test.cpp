/*
 * Checks the values derived from appType, the edition chosen from the stored preference and the
 * languageFix source, and the return of the statics to their initial values. Most tests walk a
 * table: they set the global inputs of a row, read the accessors and compare, with SCOPED_TRACE
 * naming the row that fails. Tests that store a preference use UserLanguageTest, which first
 * points the platform's folders at a temporary directory. The inputs are statics and outlive a
 * row, so each row must set or clear everything it depends on.
 */
#include "settings/GameDefine.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/testing/TempDir.h"
#include "settings/DebugConsts.h"
#include "settings/Settings.h"
#include "settings/SettingsTestSupport.h"

namespace {

using platform::testing::TempDir;
using settings_test::SettingsStateTest;
using A = GameDefine::AppType;
using S = GameDefine::ServerType;
using P = GameDefine::ProductType;

class GameDefineTest : public SettingsStateTest {};

TEST_F(GameDefineTest, EveryEditionDerivesItsServerProductAndConfiguration) {
  // This test loads no settings file itself, so these are the hosts in force after set-up.
  const std::string release = "https://release-config.invalid/config/Android/";
  const std::string hk = "https://hk-config.invalid/config/Android/";
  const std::string jp = "https://jp-config.invalid/config/Android/";
  const std::string lan = "http://127.0.0.1:5001/config/Android/";
  struct Row {
    // A plain integer rather than AppType, so that rows can hold numbers without an enumerator,
    // such as 2104.
    int32_t appType;
    S server;
    P product;
    bool overseas;
    bool download;
    std::string base;
    std::string name;
  };
  // The Korean rows 1103 and 2103 expect the hk host together with GT, while the English rows 1102
  // and 2102 share jp with the Japanese ones. Only 2101 expects a download: 1101 has the same
  // server and product but is a different edition.
  const std::vector<Row> rows = {
      {1, S::Inner, P::Normal, false, false, lan, "inner"},
      {1001, S::Release, P::Normal, false, false, release, "release_1_1_0"},
      {1002, S::Release, P::WEPR, false, false, release, "release_1_1_0"},
      {1003, S::Release, P::LOMT, false, false, release, "release_1_1_0"},
      {1004, S::Release, P::VUNRA, false, false, release, "release_1_1_0"},
      {1101, S::GT, P::GT, true, false, hk, "hw_1_1_0"},
      {1102, S::OverSea_En, P::OverSea_En, true, false, jp, "hw_1_1_0"},
      {1103, S::OverSea_Kor, P::OverSea_Kor, true, false, hk, "hw_1_1_0"},
      {2001, S::Release, P::Normal, false, false, release, "release_1_1_0"},
      {2101, S::GT, P::GT, true, true, hk, "hw_1_1_0"},
      {2102, S::OverSea_En, P::OverSea_En, true, false, jp, "hw_1_1_0"},
      {2103, S::OverSea_Kor, P::OverSea_Kor, true, false, hk, "hw_1_1_0"},
      {2201, S::OverSea_Jp, P::OverSea_Jp, true, false, jp, "hw_1_1_0"},
      {2202, S::OverSea_Jp, P::OverSea_Jp, true, false, jp, "hw_1_1_0"},
      // Numbers that name no edition.
      {0, S::Inner, P::Normal, false, false, lan, "inner"},
      {2, S::Inner, P::Normal, false, false, lan, "inner"},
      {2104, S::Inner, P::Normal, false, false, lan, "inner"},
      {-2101, S::Inner, P::Normal, false, false, lan, "inner"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.appType);
    GameDefine::appType = static_cast<A>(row.appType);
    EXPECT_EQ(GameDefine::curServerType(), row.server);
    EXPECT_EQ(GameDefine::curProductType(), row.product);
    EXPECT_EQ(GameDefine::IsOverSeaPackage(), row.overseas);
    EXPECT_EQ(GameDefine::IsDownloadPackage(), row.download);
    EXPECT_EQ(GameDefine::curReadConfigType(), GameDefine::ReadConfigType::OverSea);
    EXPECT_EQ(GameDefine::ServercfgStaUrl(), row.base);
    EXPECT_EQ(GameDefine::ServercfgUrl(), row.name);
  }
}

TEST_F(GameDefineTest, ConfigurationAddressFollowsTheSettingsAndThePlatformFolder) {
  TempDir dir;
  // An ASSERT, because without the loaded file the rows below would be compared with other hosts.
  ASSERT_TRUE(BuildSettings::Load(dir.Write("s.json", R"({
    "configHostRelease": "rel.example.test",
    "configHostHK": "hk.example.test:8443",
    "configHostJP": "jp.example.test",
    "configHostInner": "127.0.0.1:40123"
  })")));
  struct Row {
    A appType;
    std::string base;
  };
  // One edition for each of the four hosts. A port in the setting is carried into the address
  // unchanged, as "hk.example.test:8443" shows.
  const std::vector<Row> rows = {
      {A::Andorid, "https://rel.example.test/config/Android/"},
      {A::OverSea_KOR_IOS, "https://hk.example.test:8443/config/Android/"},
      {A::OverSea_EN_Android, "https://jp.example.test/config/Android/"},
      {A::Inner, "http://127.0.0.1:40123/config/Android/"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.appType));
    GameDefine::appType = row.appType;
    EXPECT_EQ(GameDefine::ServercfgStaUrl(), row.base);
  }

  // appType is still Inner from the last row, so only the folder part of the address changes.
  DebugConsts::Plalform = "IOS";
  EXPECT_EQ(GameDefine::ServercfgStaUrl(), "http://127.0.0.1:40123/config/IOS/");
}

TEST_F(GameDefineTest, ExtraMarkFollowsTheEncryptionSwitchOnEveryRead) {
  EXPECT_EQ(GameDefine::ExtraMark(), "hdlq");
  GameDefine::IsAssetsEncryption = true;
  EXPECT_EQ(GameDefine::ExtraMark(), "hdlq/dc");
  // Switching back drops the suffix, because the mark is built afresh on each call, unlike the
  // folders that GameConsts keeps.
  GameDefine::IsAssetsEncryption = false;
  EXPECT_EQ(GameDefine::ExtraMark(), "hdlq");
}

class UserLanguageTest : public SettingsStateTest {
 protected:
  void SetUp() override {
    SettingsStateTest::SetUp();
    // Done before the test body runs, so the platform's folders already point at the temporary
    // directory when PlayerPrefs is first used there.
    platform::Application::UseFolders(dir.path());
  }
  // A member of the fixture, so it exists before SetUp asks for its path. GoogleTest builds a new
  // fixture, and with it a new TempDir, for each test.
  TempDir dir;
};

TEST_F(UserLanguageTest, StoredEditionOrTheDefaultChosenByLanguageFix) {
  struct Row {
    std::string name;
    // nullopt deletes the key, while "" stores empty text; both must end at the default.
    std::optional<std::string> stored;
    std::optional<std::string> languageFix;  // nullopt: no server configuration yet
    int32_t expected;
  };
  // The defaults are 2201, OverSea_JP_Android, and 2102, OverSea_EN_Android when the fix is "1".
  // The value 4294967297 is 2^32 + 1: cut to 32 bits it would be 1, the Inner edition, so its row
  // proves that the parser refuses it instead of wrapping. In the same way "2103x" is refused as a
  // whole and not read as 2103.
  const std::vector<Row> rows = {
      {"stored edition", "2103", std::nullopt, 2103},
      {"stored edition wins over the fix", "2103", "1", 2103},
      {"white space around the number", " 1102\t", std::nullopt, 1102},
      {"explicit plus sign", "+2001", std::nullopt, 2001},
      {"number naming no edition is kept", "4242", std::nullopt, 4242},
      {"zero", "0", std::nullopt, 2201},
      {"negative", "-5", std::nullopt, 2201},
      {"not a number", "abc", std::nullopt, 2201},
      {"trailing junk", "2103x", std::nullopt, 2201},
      {"beyond 32 bits", "4294967297", std::nullopt, 2201},
      {"empty text", "", std::nullopt, 2201},
      {"absent", std::nullopt, std::nullopt, 2201},
      {"absent, fix empty", std::nullopt, "", 2201},
      {"absent, fix 1", std::nullopt, "1", 2102},
      {"not a number, fix 1", "abc", "1", 2102},
      {"fix must be exactly 1", std::nullopt, " 1", 2201},
      {"fix 2", std::nullopt, "2", 2201},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    if (row.stored) {
      platform::PlayerPrefs::SetString(GameDefine::PrefsLanguageKey, *row.stored);
    } else {
      // The value stored by an earlier row would otherwise still be there.
      platform::PlayerPrefs::DeleteKey(GameDefine::PrefsLanguageKey);
    }
    // Read back from the file, as after a restart.
    platform::PlayerPrefs::Reload();
    if (row.languageFix) {
      // The lambda owns a copy of the text, since it is called later, from inside GetUserLanguage.
      GameDefine::SetLanguageFixSource([fix = *row.languageFix] { return fix; });
    } else {
      // Removes the source of an earlier row. Otherwise the "1" installed for the second row would
      // stay, and the row "zero" would give 2102 instead of 2201.
      GameDefine::SetLanguageFixSource(nullptr);
    }
    // Compared as numbers, since 4242 has no enumerator to compare with.
    EXPECT_EQ(static_cast<int32_t>(GameDefine::GetUserLanguage()), row.expected);
  }
}

TEST_F(UserLanguageTest, SetUserLanguageMovesEveryDerivedValue) {
  // The key is written out here, which also pins the initial text of PrefsLanguageKey: a changed
  // key would orphan stored choices.
  platform::PlayerPrefs::SetString("PrefsLanguageKey", "2101");
  // Storing the preference alone changes nothing; appType moves only when SetUserLanguage reads
  // it.
  ASSERT_EQ(GameDefine::appType, A::Inner);
  GameDefine::SetUserLanguage();
  EXPECT_EQ(GameDefine::appType, A::GT_Android);
  EXPECT_EQ(GameDefine::curServerType(), S::GT);
  EXPECT_TRUE(GameDefine::IsDownloadPackage());
  EXPECT_EQ(GameDefine::ServercfgStaUrl(), "https://hk-config.invalid/config/Android/");

  // The key itself is a static that may be renamed.
  GameDefine::PrefsLanguageKey = "OtherLanguageKey";
  // Nothing is stored under the new key, so the choice falls to the default even though "2101" is
  // still present under the old one.
  GameDefine::SetUserLanguage();
  EXPECT_EQ(GameDefine::appType, A::OverSea_JP_Android);
  EXPECT_EQ(GameDefine::curServerType(), S::OverSea_Jp);
}

TEST_F(GameDefineTest, ResetStaticsRestoresTheInitialValues) {
  // Each public static gets a value unlike its initial one, so a line missing from either
  // ResetStatics fails a check below.
  GameDefine::IsForceDebug = false;
  GameDefine::IsUseMultLanguage = true;
  GameDefine::UseLimitServerCfg = "limit";
  GameDefine::PrefsLanguageKey = "x";
  GameDefine::appType = A::GT_IOS;
  GameDefine::IsSuppyNaverLogin = true;
  GameDefine::IsAssetsEncryption = true;
  GameDefine::SetLanguageFixSource([] { return std::string("1"); });
  DebugConsts::Plalform = "IOS";
  DebugConsts::LoginMark = "m";
  DebugConsts::HotFix = false;
  DebugConsts::PrintLog = true;
  // The call builds the address and marks it ready before the assignment replaces it, so the reset
  // has a finished value to discard.
  DebugConsts::LoginUrl() = "http://replaced.test";

  // Neither reset calls the other, so both are needed.
  GameDefine::ResetStatics();
  DebugConsts::ResetStatics();

  EXPECT_TRUE(GameDefine::IsForceDebug);
  EXPECT_FALSE(GameDefine::IsUseMultLanguage);
  EXPECT_EQ(GameDefine::UseLimitServerCfg, "");
  EXPECT_EQ(GameDefine::PrefsLanguageKey, "PrefsLanguageKey");
  EXPECT_EQ(GameDefine::appType, A::Inner);
  EXPECT_FALSE(GameDefine::IsSuppyNaverLogin);
  EXPECT_FALSE(GameDefine::IsAssetsEncryption);
  EXPECT_EQ(DebugConsts::Plalform, "Android");
  EXPECT_EQ(DebugConsts::LoginMark, "pxsdk_login");
  EXPECT_TRUE(DebugConsts::HotFix);
  EXPECT_FALSE(DebugConsts::PrintLog);
  // The reset cleared the ready flag, so this read builds the address again from the loginHost
  // setting instead of returning the replaced one.
  EXPECT_EQ(DebugConsts::LoginUrl(), "http://127.0.0.1:6001");
}

}  // namespace
