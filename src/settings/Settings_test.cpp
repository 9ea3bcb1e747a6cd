#include "settings/Settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/LogCapture.h"
#include "platform/testing/TempDir.h"
#include "settings/Channel.h"
#include "settings/DebugConsts.h"
#include "settings/GameDefine.h"
#include "settings/SettingsTestSupport.h"

namespace {

using platform::testing::TempDir;
using settings_test::SettingsStateTest;

class SettingsFileTest : public SettingsStateTest {
 protected:
  TempDir dir;
  platform::LogCapture log;
};

const std::vector<TextSetting>& OwnKeys() {
  static const std::vector<TextSetting> keys = {
      SettingKeys::configHostRelease, SettingKeys::configHostHK, SettingKeys::configHostJP,
      SettingKeys::configHostInner,   SettingKeys::loginHost,    SettingKeys::iosMainPackageId,
  };
  return keys;
}

TEST_F(SettingsFileTest, WithoutAFileEveryKeyReadsItsDefault) {
  struct Row {
    TextSetting setting;
    std::string key;
    std::string value;
  };
  const std::vector<Row> rows = {
      {SettingKeys::configHostRelease, "configHostRelease", "release-config.invalid"},
      {SettingKeys::configHostHK, "configHostHK", "hk-config.invalid"},
      {SettingKeys::configHostJP, "configHostJP", "jp-config.invalid"},
      {SettingKeys::configHostInner, "configHostInner", "127.0.0.1:5001"},
      {SettingKeys::loginHost, "loginHost", "127.0.0.1:6001"},
      {SettingKeys::iosMainPackageId, "iosMainPackageId", "com.palvor.rovurive"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.key);
    EXPECT_EQ(row.setting.key, row.key);
    EXPECT_FALSE(BuildSettings::Has(row.key));
    EXPECT_EQ(row.setting.Get(), row.value);
  }
  EXPECT_EQ(DebugConsts::LoginUrl(), "http://127.0.0.1:6001");
  EXPECT_EQ(Channel::iosList().front()->bundleIdentifier, "com.palvor.rovurive");
  EXPECT_EQ(log.size(), 0u);
}

TEST_F(SettingsFileTest, LoadedValuesOverrideDefaultsAndAbsentKeysKeepThem) {
  auto file = dir.Write("settings.json", R"({
    "configHostRelease": "cfg.example.test",
    "loginHost": "127.0.0.1:40001",
    "iosMainPackageId": "com.example.main",
    "configHostJP": null,
    "cipherKey": "0123456789abcdef",
    "crashAppId": 9000000000,
    "crashEnabled": true,
    "negative": -3
  })");
  auto r = BuildSettings::Load(file);
  ASSERT_TRUE(r) << r.error();

  EXPECT_EQ(SettingKeys::configHostRelease.Get(), "cfg.example.test");
  EXPECT_EQ(SettingKeys::configHostHK.Get(), "hk-config.invalid");
  // A null counts as not given.
  EXPECT_FALSE(BuildSettings::Has("configHostJP"));
  EXPECT_EQ(SettingKeys::configHostJP.Get(), "jp-config.invalid");

  // Keys of later subsystems go through the same generic lookups.
  EXPECT_EQ(BuildSettings::GetText("cipherKey", ""), "0123456789abcdef");
  EXPECT_EQ(BuildSettings::GetInt("crashAppId", 0), 9000000000);
  EXPECT_EQ(BuildSettings::GetInt("negative", 0), -3);
  EXPECT_TRUE(BuildSettings::GetBool("crashEnabled", false));
  EXPECT_EQ(BuildSettings::GetInt("absent", 7), 7);
  EXPECT_FALSE(BuildSettings::GetBool("absent", false));

  // Values read from settings on first use pick up the file.
  EXPECT_EQ(DebugConsts::LoginUrl(), "http://127.0.0.1:40001");
  EXPECT_EQ(Channel::iosList().front()->bundleIdentifier, "com.example.main");
  EXPECT_EQ(log.size(), 0u);
}

TEST_F(SettingsFileTest, AValueOfTheWrongKindFallsBackAndNamesOnlyTheKey) {
  auto file = dir.Write("settings.json", R"({
    "loginHost": 6001,
    "flag": "s3cret-flag",
    "count": 2.5,
    "huge": 18446744073709551615,
    "name": true
  })");
  ASSERT_TRUE(BuildSettings::Load(file));

  EXPECT_EQ(SettingKeys::loginHost.Get(), "127.0.0.1:6001");
  EXPECT_TRUE(BuildSettings::GetBool("flag", true));
  EXPECT_EQ(BuildSettings::GetInt("count", 4), 4);
  EXPECT_EQ(BuildSettings::GetInt("huge", 5), 5);
  EXPECT_EQ(BuildSettings::GetText("name", "n"), "n");

  EXPECT_EQ(log.size(), 5u);
  for (const char* key : {"\"loginHost\"", "\"flag\"", "\"count\"", "\"huge\"", "\"name\""}) {
    EXPECT_TRUE(log.Contains(key)) << key;
  }
  EXPECT_FALSE(log.Contains("s3cret"));
}

TEST_F(SettingsFileTest, AFailedLoadExplainsAndKeepsTheStore) {
  ASSERT_TRUE(BuildSettings::Load(dir.Write("good.json", R"({"loginHost": "10.0.0.1:6001"})")));

  struct Row {
    std::string name;
    std::string path;
    std::string cause;
  };
  const std::vector<Row> rows = {
      {"missing", (dir / "absent.json").string(), "not found"},
      {"directory", dir.path().string(), "not a regular file"},
      {"empty", dir.Write("empty.json", ""), "malformed JSON"},
      {"truncated", dir.Write("truncated.json", R"({"loginHost": "x")"), "malformed JSON"},
      {"trailing comma", dir.Write("comma.json", R"({"loginHost": "x",})"), "malformed JSON"},
      {"array", dir.Write("array.json", R"(["loginHost"])"), "not a JSON object"},
      {"text", dir.Write("text.json", R"("loginHost")"), "not a JSON object"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    auto r = BuildSettings::Load(row.path);
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().message().find(row.path), std::string::npos) << r.error();
    EXPECT_NE(r.error().message().find(row.cause), std::string::npos) << r.error();
    EXPECT_EQ(SettingKeys::loginHost.Get(), "10.0.0.1:6001");
  }
}

// The file holds keys: a syntax error names where it is, never what is there.
TEST_F(SettingsFileTest, ASyntaxErrorNamesTheLineAndColumnButNoText) {
  const std::string secret = "9f8e7d6c5b4a39281706f5e4d3c2b1a0";
  struct Row {
    std::string name;
    std::string text;
    std::string place;
  };
  const std::vector<Row> rows = {
      {"an open text", "{\n  \"credentialKey\": \"" + secret, "line 2, column 53"},
      {"a raw line break in a text", "{\"assetCipherKey\": \"" + secret + "\n\"}", "line 1, column 53"},
      {"a missing comma", "{\"a\": \"b\"\n \"credentialKey\": \"" + secret + "\"}", "line 2, column 16"},
      {"a bare word", "{\"credentialKey\": " + secret + "}", "line 1, column 21"},
      {"a number out of range", "{\"credentialKey\": 1e999" + secret.substr(0, 8) + "}", "line 1, column"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const std::string path = dir.Write("secret.json", row.text);
    auto r = BuildSettings::Load(path);
    ASSERT_FALSE(r);
    const std::string& message = r.error().message();
    EXPECT_EQ(message.rfind("settings file \"" + path + "\": malformed JSON at " + row.place, 0), 0u) << message;
    for (size_t at = 0; at + 6 <= secret.size(); ++at)
      ASSERT_EQ(message.find(secret.substr(at, 6)), std::string::npos) << "the key reached the message: " << message;
  }
}

TEST_F(SettingsFileTest, AFailedFirstLoadLeavesTheDefaults) {
  EXPECT_FALSE(BuildSettings::Load(dir.Write("bad.json", "{ nope")));
  for (const auto& setting : OwnKeys()) {
    EXPECT_EQ(setting.Get(), setting.defaultValue) << setting.key;
  }
}

TEST_F(SettingsFileTest, ALoadReplacesTheEarlierOneAndResetForgetsIt) {
  ASSERT_TRUE(BuildSettings::Load(dir.Write("a.json", R"({"configHostHK": "a.test", "loginHost": "a.test:1"})")));
  ASSERT_TRUE(BuildSettings::Load(dir.Write("b.json", R"({"configHostHK": "b.test"})")));
  EXPECT_EQ(SettingKeys::configHostHK.Get(), "b.test");
  EXPECT_EQ(SettingKeys::loginHost.Get(), "127.0.0.1:6001");

  BuildSettings::Reset();
  EXPECT_EQ(SettingKeys::configHostHK.Get(), "hk-config.invalid");
}

}  // namespace
