#include "engine_utils/LocalVarManager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine_utils/LuaBindings.h"
#include "framework/Tools.h"
#include "platform/core/Application.h"
#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"
#include "platform/crypto/Hex.h"
#include "platform/lua/LuaState.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/SecureStore.h"
#include "platform/testing/TempDir.h"
#include "settings/Settings.h"

namespace fs = std::filesystem;
using com::engine::LocalVarConst;
using com::engine::LocalVarManager;
using platform::Application;
using platform::LogCapture;
using platform::PlayerPrefs;
using platform::SecureStore;
using platform::testing::ReadFile;
using platform::testing::TempDir;

namespace {

const std::string kPassword = "s3cret-Pässwort";
const std::string kCredentialKey = "00112233445566778899aabbccddeeff";

class LocalVarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::GlobalState::Reset();
    fs::create_directories(dir_ / "persistent");
    Application::persistentDataPath = (dir_ / "persistent").string();
    UseSettings(R"({"credentialKey": ")" + kCredentialKey + R"("})");
  }
  void TearDown() override { platform::GlobalState::Reset(); }

  void UseSettings(const std::string& json) { ASSERT_TRUE(BuildSettings::Load(tmp_.Write("settings.json", json))); }
  // What a new process sees: an empty cache and the stores read from their files.
  static void NextRun() {
    LocalVarManager::cache.clear();
    PlayerPrefs::Reload();
    SecureStore::Reload();
  }
  std::string PrefsFile() const { return ReadFile(PlayerPrefs::FilePath()); }
  std::string SecureFile() const { return ReadFile(SecureStore::FilePath()); }
  // Nothing on disk or in the cache holds the password in clear (nor as the
  // hexadecimal text the stores use for bytes).
  void ExpectPasswordNowhereInClear(const std::string& password) const {
    for (const std::string& text : {PrefsFile(), SecureFile()}) {
      EXPECT_EQ(text.find(password), std::string::npos);
      EXPECT_EQ(text.find(platform::ToHex(password)), std::string::npos);
    }
    EXPECT_EQ(PrefsFile().find(LocalVarConst::LoginPsw), std::string::npos);
    EXPECT_FALSE(LocalVarManager::cache.contains(LocalVarConst::LoginPsw));
  }

  const TempDir tmp_;
  const fs::path& dir_ = tmp_.path();
};

TEST_F(LocalVarTest, EachTypeHasItsCacheTextAndItsStoreType) {
  LocalVarManager::SetInt("quality", -3);
  LocalVarManager::SetBool("music", true);
  LocalVarManager::SetBool("sound", false);
  LocalVarManager::SetFloat("volume", 1.23456789f);
  LocalVarManager::SetString(LocalVarConst::LoginName, "玩家");

  const std::map<std::string, std::string, std::less<>> cache = {
      {"quality", "-3"}, {"music", "1"}, {"sound", "0"}, {"volume", "1.234568"}, {"LoginName", "玩家"}};
  EXPECT_EQ(LocalVarManager::cache, cache);

  const auto entries = nlohmann::json::parse(PrefsFile())["entries"];
  const std::pair<const char*, const char*> types[] = {
      {"quality", "int"}, {"music", "int"}, {"sound", "int"}, {"volume", "float"}, {"LoginName", "string"}};
  for (const auto& [key, type] : types) EXPECT_EQ(entries[key]["type"], type) << key;
  EXPECT_EQ(PlayerPrefs::GetInt("music"), 1);
  EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 1.23456789f) << "the store keeps the float itself";
}

TEST_F(LocalVarTest, ReadsConvertTheCachedText) {
  LocalVarManager::SetBool("flag", true);
  EXPECT_EQ(LocalVarManager::GetInt("flag"), 1);
  LocalVarManager::SetFloat("volume", 1.23456789f);
  EXPECT_EQ(LocalVarManager::GetFloat("volume"), 1.234568f) << "rounded to 7 significant digits";
  LocalVarManager::SetInt("count", 5);
  EXPECT_TRUE(LocalVarManager::GetBool("count")) << "non-zero is true";
  EXPECT_EQ(LocalVarManager::GetFloat("count"), 5.0f);
  EXPECT_EQ(LocalVarManager::GetString("count", "x"), "5");
}

TEST_F(LocalVarTest, ATextReadAsANumberRaisesAConversionError) {
  LocalVarManager::SetString("name", "abc");
  LocalVarManager::SetFloat("half", 0.5f);
  EXPECT_THROW(LocalVarManager::GetInt("name"), Vexor::FormatError);
  EXPECT_THROW(LocalVarManager::GetBool("name"), Vexor::FormatError);
  EXPECT_THROW(LocalVarManager::GetFloat("name"), Vexor::FormatError);
  EXPECT_THROW(LocalVarManager::GetInt("half"), Vexor::FormatError) << "\"0.5\" is no integer";
  try {
    LocalVarManager::GetInt("name");
  } catch (const Vexor::FormatError& e) {
    EXPECT_STREQ(e.what(), "LocalVarManager: the value of 'name' is not an integer");
  }
}

TEST_F(LocalVarTest, AnUnwrittenKeyReadsItsDefaultAndCachesIt) {
  EXPECT_EQ(LocalVarManager::GetString("lang", "zh"), "zh");
  EXPECT_EQ(LocalVarManager::GetString("lang", "en"), "zh") << "the first default was cached";
  EXPECT_EQ(LocalVarManager::GetInt("level", 7), 7);
  EXPECT_EQ(LocalVarManager::GetInt("level", 9), 7);
  EXPECT_FALSE(LocalVarManager::GetBool("tutorial"));
  EXPECT_EQ(LocalVarManager::cache.at("tutorial"), "0");
  EXPECT_FALSE(PlayerPrefs::HasKey("lang")) << "reading writes nothing";
}

TEST_F(LocalVarTest, ARestartReadsEveryValueBackFromThePreferenceFile) {
  LocalVarManager::SetInt("quality", 2);
  LocalVarManager::SetBool("music", true);
  LocalVarManager::SetFloat("volume", 1.23456789f);
  LocalVarManager::SetString(LocalVarConst::LoginName, "pilot");
  LocalVarManager::SetString(LocalVarConst::LoginPsw, kPassword);

  NextRun();
  EXPECT_EQ(LocalVarManager::GetInt("quality"), 2);
  EXPECT_TRUE(LocalVarManager::GetBool("music"));
  EXPECT_EQ(LocalVarManager::GetFloat("volume"), 1.23456789f) << "read from the store, not from a rounded text";
  EXPECT_EQ(LocalVarManager::GetString(LocalVarConst::LoginName, ""), "pilot");
  EXPECT_EQ(LocalVarManager::GetString(LocalVarConst::LoginPsw, ""), kPassword);
  ExpectPasswordNowhereInClear(kPassword);
}

TEST_F(LocalVarTest, ClearDataEmptiesTheStoresButNotTheCache) {
  LocalVarManager::SetInt("quality", 2);
  EXPECT_EQ(LocalVarManager::GetString("lang", "zh"), "zh");
  LocalVarManager::SetString(LocalVarConst::LoginPsw, kPassword);

  LocalVarManager::ClearData();
  EXPECT_EQ(LocalVarManager::GetInt("quality"), 2) << "cached for the rest of the run";
  EXPECT_EQ(LocalVarManager::GetString("lang", "en"), "zh");
  EXPECT_EQ(LocalVarManager::GetString(LocalVarConst::LoginPsw, "none"), "none") << "the password is gone at once";
  EXPECT_EQ(nlohmann::json::parse(PrefsFile())["entries"].size(), 0u);
  EXPECT_EQ(nlohmann::json::parse(SecureFile())["entries"].size(), 0u);
  ExpectPasswordNowhereInClear(kPassword);

  NextRun();
  EXPECT_EQ(LocalVarManager::GetInt("quality", -1), -1);
  EXPECT_EQ(LocalVarManager::GetString("lang", "en"), "en");
}

TEST_F(LocalVarTest, ThePasswordGoesOnlyToTheSecureStore) {
  LocalVarManager::SetString(LocalVarConst::LoginPsw, kPassword);
  EXPECT_EQ(LocalVarManager::GetString(LocalVarConst::LoginPsw, ""), kPassword);
  EXPECT_TRUE(SecureStore::Has(LocalVarConst::LoginPsw));
  EXPECT_FALSE(PlayerPrefs::HasKey(LocalVarConst::LoginPsw));
  ExpectPasswordNowhereInClear(kPassword);

  // Through a typed setter too: a numeric PIN is a secret all the same.
  LocalVarManager::SetInt(LocalVarConst::LoginPsw, 482913);
  EXPECT_EQ(LocalVarManager::GetInt(LocalVarConst::LoginPsw), 482913);
  ExpectPasswordNowhereInClear("482913");
}

TEST_F(LocalVarTest, AClearPasswordLeftByAnEarlierBuildIsMovedOnce) {
  PlayerPrefs::SetString(LocalVarConst::LoginPsw, kPassword);  // as an earlier build saved it
  NextRun();
  EXPECT_EQ(LocalVarManager::GetString(LocalVarConst::LoginPsw, ""), kPassword);
  EXPECT_FALSE(PlayerPrefs::HasKey(LocalVarConst::LoginPsw));
  ExpectPasswordNowhereInClear(kPassword);

  NextRun();
  EXPECT_EQ(LocalVarManager::GetString(LocalVarConst::LoginPsw, ""), kPassword);

  // Saving a new password also removes a clear copy that reappeared.
  PlayerPrefs::SetString(LocalVarConst::LoginPsw, "stale");
  LocalVarManager::SetString(LocalVarConst::LoginPsw, kPassword + "2");
  EXPECT_FALSE(PlayerPrefs::HasKey(LocalVarConst::LoginPsw));
  EXPECT_EQ(LocalVarManager::GetString(LocalVarConst::LoginPsw, ""), kPassword + "2");
}

TEST_F(LocalVarTest, WithoutAUsableKeySettingThePasswordIsRefused) {
  struct Case {
    const char* settings;
    const char* why;
  };
  const Case cases[] = {
      {"{}", "the setting 'credentialKey' is not set"},
      {R"({"credentialKey": "not hex at all"})", "the setting 'credentialKey' is not 32 hexadecimal digits"},
      {R"({"credentialKey": "0011"})", "the setting 'credentialKey' is not 32 hexadecimal digits"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings);
    UseSettings(c.settings);
    NextRun();
    LogCapture log;
    LocalVarManager::SetString(LocalVarConst::LoginPsw, kPassword);
    EXPECT_TRUE(log.Contains(std::string("'LoginPsw' is not saved: ") + c.why));
    EXPECT_EQ(LocalVarManager::GetString(LocalVarConst::LoginPsw, "none"), "none");
    EXPECT_TRUE(log.Contains(std::string("'LoginPsw' cannot be read: ") + c.why));
    for (const auto& line : log.texts()) EXPECT_EQ(line.find(kPassword), std::string::npos) << line;
    EXPECT_FALSE(PlayerPrefs::HasKey(LocalVarConst::LoginPsw));
    EXPECT_FALSE(SecureStore::Has(LocalVarConst::LoginPsw));
    ExpectPasswordNowhereInClear(kPassword);
  }
}

TEST_F(LocalVarTest, APasswordSavedUnderAnotherKeyReadsAsTheDefault) {
  LocalVarManager::SetString(LocalVarConst::LoginPsw, kPassword);
  UseSettings(R"({"credentialKey": "ffeeddccbbaa99887766554433221100"})");
  NextRun();
  LogCapture log;
  EXPECT_EQ(LocalVarManager::GetString(LocalVarConst::LoginPsw, "none"), "none");
  EXPECT_TRUE(log.Contains("'LoginPsw' does not decipher"));
}

TEST_F(LocalVarTest, LuaSeesTheStoreTheCacheAndTheKeyNames) {
  RegisterEngineUtilsLua();
  RegisterEngineUtilsLua();  // a second call must not bind anything twice
  platform::lua::LuaState lua;
  lua.DoString(R"lua(
    local L, K = com.engine.LocalVarManager, com.engine.LocalVarConst
    L.SetInt("quality", 2)
    assert(L.GetInt("quality") == 2 and L.GetInt("never") == 0 and L.GetInt("never2", 5) == 5)
    L.SetBool("music", true)
    assert(L.GetBool("music") and L.GetInt("music") == 1 and L.GetBool("never3") == false)
    L.SetFloat("volume", 0.5)
    assert(L.GetFloat("volume") == 0.5 and L.GetFloat("never4") == 0)
    L.SetString(K.LoginName, "pilot")
    assert(L.GetString("LoginName", "") == "pilot")
    assert(L.cache.quality == "2" and L.cache.music == "1")
    local c = L.cache
    c.quality = "3"
    assert(L.GetInt("quality") == 2, "the table read is a copy")
    L.cache = c
    assert(L.GetInt("quality") == 3)
    assert(K.LoginPsw == "LoginPsw" and K.LoginServer == "LoginServer" and L.useUserIdKey == true)
    L.SetString(K.LoginPsw, "pw")
    assert(L.cache.LoginPsw == nil and L.GetString(K.LoginPsw, "") == "pw")
  )lua");
  EXPECT_EQ(LocalVarManager::GetInt("quality"), 3);
  ExpectPasswordNowhereInClear("pw");

  auto errorOf = [&](const char* code) -> std::string {
    try {
      lua.DoString(code);
    } catch (const platform::lua::LuaException& e) {
      return e.what();
    }
    return "<no error>";
  };
  EXPECT_NE(
      errorOf("com.engine.LocalVarManager.GetInt('LoginName')").find("the value of 'LoginName' is not an integer"),
      std::string::npos);
  EXPECT_NE(errorOf("com.engine.LocalVarConst.LoginName = 'x'").find("LocalVarConst.LoginName is read-only"),
            std::string::npos);
  EXPECT_NE(errorOf("com.engine.LocalVarManager.cache = {quality = {}}")
                .find("bad value for 'LocalVarManager.cache' (value of 'quality': string expected, got table)"),
            std::string::npos);
  EXPECT_EQ(LocalVarManager::cache.at("quality"), "3") << "a refused cache leaves the old one";
}

}  // namespace
