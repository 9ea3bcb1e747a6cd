/*
 * Checks how the asset folders follow the encryption switch and the engine's folders, how long
 * they last and that they can be overwritten. The fixture sets known engine folders before each
 * test body, because GameConsts reads them at the first accessor call. Within a test, new inputs
 * take effect only after ResetStatics.
 */
#include "settings/GameConsts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "settings/GameDefine.h"
#include "settings/SettingsTestSupport.h"

namespace {

using settings_test::SettingsStateTest;

class GameConstsTest : public SettingsStateTest {
 protected:
  void SetUp() override {
    // The base set-up goes first, so nothing it does can overwrite the folders assigned here.
    SettingsStateTest::SetUp();
    platform::Application::dataPath = "/pkg/base.apk";
    platform::Application::streamingAssetsPath = "/pkg/streaming";
    platform::Application::persistentDataPath = "/home/files";
  }
};

TEST_F(GameConstsTest, FoldersFollowTheEncryptionSwitchAtFirstUse) {
  struct Row {
    bool encrypted;
    std::string osDir, persistentPath, streamingPath, streamingUrl, persistentUrl;
  };
  const std::vector<Row> rows = {
      {false, "Android/hdlq", "/home/files/Android/hdlq/", "/pkg/base.apk!assets/Android/hdlq/",
       "/pkg/streaming/Android/hdlq/", "file:///home/files/Android/hdlq/"},
      {true, "Android/hdlq/dc", "/home/files/Android/hdlq/dc/", "/pkg/base.apk!assets/Android/hdlq/dc/",
       "/pkg/streaming/Android/hdlq/dc/", "file:///home/files/Android/hdlq/dc/"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.encrypted);
    // Without this the second row would still read the folders computed for the first.
    GameConsts::ResetStatics();
    GameDefine::IsAssetsEncryption = row.encrypted;
    EXPECT_EQ(GameConsts::osDir(), row.osDir);
    EXPECT_EQ(GameConsts::GetOS(), row.osDir);
    EXPECT_EQ(GameConsts::PersistentDataPath(), row.persistentPath);
    EXPECT_EQ(GameConsts::StreamingAssetsPath(), row.streamingPath);
    EXPECT_EQ(GameConsts::StreamingAssetsUrl(), row.streamingUrl);
    EXPECT_EQ(GameConsts::PersistentDataUrl(), row.persistentUrl);
  }
}

TEST_F(GameConstsTest, TheStreamingAssetsPathResolvesIntoTheEnginesFolder) {
  // The path starts with "/pkg/base.apk!assets/", which is dataPath plus the marker; resolving
  // swaps that part for "/pkg/streaming/" and keeps the rest.
  EXPECT_EQ(platform::Application::ResolveFilePath(GameConsts::StreamingAssetsPath() + "lua.orbis3d"),
            "/pkg/streaming/Android/hdlq/lua.orbis3d");
}

TEST_F(GameConstsTest, FoldersAreComputedOnceAndStayWritable) {
  // This first read fixes the folders with encryption off. It is an ASSERT because the remaining
  // checks build on it.
  ASSERT_EQ(GameConsts::osDir(), "Android/hdlq");

  // Later changes of the switch or the engine folders do not move them.
  GameDefine::IsAssetsEncryption = true;
  platform::Application::persistentDataPath = "/elsewhere";
  // The mark follows the switch at once, while osDir keeps the mark it was built with.
  EXPECT_EQ(GameDefine::ExtraMark(), "hdlq/dc");
  EXPECT_EQ(GameConsts::osDir(), "Android/hdlq");
  EXPECT_EQ(GameConsts::PersistentDataPath(), "/home/files/Android/hdlq/");

  // Lua overwrites them; readers see the new values, including GetOS.
  GameConsts::osDir() = "IOS/hdlq";
  GameConsts::PersistentDataUrl() = "file:///patched/";
  EXPECT_EQ(GameConsts::GetOS(), "IOS/hdlq");
  EXPECT_EQ(GameConsts::PersistentDataUrl(), "file:///patched/");
  // The strings are stored apart: overwriting osDir does not rebuild the paths that were made from
  // it.
  EXPECT_EQ(GameConsts::StreamingAssetsUrl(), "/pkg/streaming/Android/hdlq/");

  // A reset recomputes from the current state.
  GameConsts::ResetStatics();
  EXPECT_EQ(GameConsts::osDir(), "Android/hdlq/dc");
  // The folder moved to "/elsewhere" earlier shows only now, together with the "dc" part.
  EXPECT_EQ(GameConsts::PersistentDataPath(), "/elsewhere/Android/hdlq/dc/");
}

}  // namespace
