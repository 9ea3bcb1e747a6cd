#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/lua/LuaState.h"
#include "platform/lua/testing/LuaProbe.h"
#include "settings/Channel.h"
#include "settings/GameConsts.h"
#include "settings/LuaBindings.h"
#include "settings/SettingsTestSupport.h"

using platform::lua::LuaException;
using ::testing::HasSubstr;

namespace {

class SettingsLuaTest : public settings_test::SettingsStateTest {
 protected:
  void SetUp() override {
    SettingsStateTest::SetUp();
    RegisterSettingsLua();
    RegisterSettingsLua();  // a second call must not bind anything twice
    lua = std::make_unique<platform::lua::LuaState>();
  }
  void TearDown() override {
    lua.reset();
    SettingsStateTest::TearDown();
  }
  void Run(std::string_view code) { lua->DoString(code); }
  std::string ErrorOf(std::string_view code) { return platform::lua::testing::ErrorOf(*lua, code); }

  std::unique_ptr<platform::lua::LuaState> lua;
};

TEST_F(SettingsLuaTest, GameConstsReadsItsConstantsAndWritesItsFolders) {
  Run(R"lua(
    assert(GameConsts.AB_END == ".ab" and GameConsts.LUA_AB_END == ".orbis3d")
    assert(GameConsts.DEC_TXT_END == ".bytes" and GameConsts.DecMark == "dc")
    assert(GameConsts.FixedAndroidPackageName == "com.palvor.rovuruva" and GameConsts.FixedIOSResVersion == "1.1.0")
    assert(GameConsts.GetOS() == "Android/hdlq" and GameConsts.osDir == "Android/hdlq")
    assert(GameConsts.IOSBindBtn() == "1" and GameConsts.New() ~= nil)
    assert(GameConsts.StreamingAssetsUrl:sub(-14) == "/Android/hdlq/")
    GameConsts.osDir = "Android/other"
    GameConsts.PersistentDataPath = "/data/elsewhere/"
  )lua");
  EXPECT_EQ(GameConsts::GetOS(), "Android/other");
  EXPECT_EQ(GameConsts::PersistentDataPath(), "/data/elsewhere/");
}

TEST_F(SettingsLuaTest, UISoundTypeIsAnEnumerationUnderGameDefine) {
  Run(R"lua(
    local T = GameDefine.UISoundType
    assert(T.None == 1 and T.Click == 2 and T.Sure == 8)
    assert(T.IntToEnum(3) == T.ChangeValue and T.NameOf(6) == "MainView")
  )lua");
}

TEST_F(SettingsLuaTest, ChannelRecordsAreSharedWithNativeCode) {
  Run(R"lua(
    assert(Channel.Inside == "1010" and Channel.CombineSDK_Tt == "10313" and Channel.IOS_tyy == "1032008")
    local xiaomi = Channel.GetChannelInfo(Channel.CombineSDK_XiaoMi)
    assert(xiaomi.name == "xiaomi" and xiaomi.bundleIdentifier == "com.quorin.vorn.mi" and xiaomi.selected == false)
    assert(Channel.GetChannelInfo(Channel.HW_Appstore) == nil, "1044 has no record")
    assert(#Channel.androidlist == 35 and #Channel.iosList == 9)
    assert(Channel.androidlist[13] == xiaomi, "the list and the lookup give the same record")
    xiaomi.selected = true
    Channel.iosList = { TheChannel.New("9", "nine", "com.nine") }
  )lua");
  EXPECT_TRUE(Channel::GetChannelInfo("1036")->selected);
  ASSERT_EQ(Channel::iosList().size(), 1u);
  EXPECT_EQ(Channel::iosList()[0]->bundleIdentifier, "com.nine");
}

TEST_F(SettingsLuaTest, WhatScriptsMayNotDo) {
  const struct {
    const char* code;
    const char* error;
  } cases[] = {
      {"GameConsts.AB_END = '.x'", "GameConsts.AB_END is read-only"},
      {"return GameConsts.TileUnit", "GameConsts has no static member 'TileUnit'"},
      {"GameConsts.osDir = {}", "bad value for 'GameConsts.osDir' (string expected, got table)"},
      {"return GameDefine.appType", "GameDefine has no static member 'appType'"},
      {"return GameDefine.UISoundType.IntToEnum(9)", "9 is not a UISoundType value"},
      {"Channel.Inside = '1'", "Channel.Inside is read-only"},
      {"return Channel.New()", "Channel has no static member 'New'"},
      {"Channel.androidlist = { 'not a record' }",
       "bad value for 'Channel.androidlist' (element #1: TheChannel expected"},
  };
  for (const auto& c : cases) EXPECT_THAT(ErrorOf(c.code), HasSubstr(c.error)) << c.code;
  Run("assert(DebugConsts == nil and LogUtils == nil and Debug == nil)");
  EXPECT_EQ(Channel::androidlist().size(), 35u) << "a refused list leaves the old one";
}

}  // namespace
