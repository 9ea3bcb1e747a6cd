#include "lua_host/SDK.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lua_host/Facade.h"
#include "lua_host/LuaManager.h"
#include "platform/android/Interop.h"
#include "platform/core/Application.h"
#include "platform/core/LogCapture.h"
#include "platform/core/PlayerLoop.h"
#include "platform/testing/TempDir.h"
#include "settings/SettingsTestSupport.h"

using platform::android::Call;
using platform::android::Interop;
using platform::android::Value;

namespace {

const std::string kBridge(SDKSuper::BridgeClassName);

// A fresh facade per test, the Android side played by the interop stand-in.
class SDKTest : public settings_test::SettingsStateTest {
 protected:
  void SetUp() override {
    SettingsStateTest::SetUp();
    SDK::InstallHooks({[this](const std::string& m) { marks.push_back(m); },
                       [this](std::string_view l) { locales.emplace_back(l); }});
  }

  std::vector<std::string> marks;
  std::vector<std::string> locales;
  platform::LogCapture log;
};

TEST_F(SDKTest, WithoutABridgeTheChannelIsTheDefaultAndNothingIsCalled) {
  EXPECT_EQ(SDK::Instance->GetChannel(), "1010") << "before Init";
  platform::Application::isEditor = true;
  SDK::Instance->Init();
  EXPECT_EQ(SDK::Instance->super, nullptr);
  EXPECT_EQ(SDK::Instance->sdkCallbackCtrl, nullptr);
  EXPECT_EQ(SDK::Instance->GetChannel(), "1010");
  SDK::Instance->OnExit();
  EXPECT_TRUE(Interop::Calls().empty());
}

TEST_F(SDKTest, InitReadsTheBridgeValuesOnce) {
  struct Case {
    const char* name;
    Value channel;
    bool channelFails;
    std::string expected;
  } cases[] = {
      {"a channel id", std::string("2001"), false, "2001"},
      {"an empty answer", std::string(""), false, "1010"},
      {"no answer", Value{}, false, "1010"},
      {"a number is no text", 5.0, false, "1010"},
      {"the call throws", Value{}, true, "1010"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Interop::Reset();
    log.Clear();
    if (c.channelFails)
      Interop::Fail(kBridge, "GetChannel", "no such method");
    else
      Interop::Answer(kBridge, "GetChannel", c.channel);
    SDK::Instance = std::make_shared<SDK>();
    SDK::Instance->Init();
    ASSERT_NE(SDK::Instance->super, nullptr);
    EXPECT_NE(SDK::Instance->sdkCallbackCtrl, nullptr);
    EXPECT_EQ(SDK::Instance->GetChannel(), c.expected);
    EXPECT_TRUE(log.Contains("SDKAndroid channelId:" + c.expected));
    EXPECT_EQ(log.Contains("CommonCallStatic ERROR:no such method"), c.channelFails);
    EXPECT_EQ(Interop::Calls(), (std::vector<Call>{{kBridge, "GetChannel", {}},
                                                  {kBridge, "GetLoginMark", {}},
                                                  {kBridge, "OnCommonFuc", {std::string("GetNormalGame")}}}));
  }

  Interop::Answer(kBridge, "GetChannel", std::string("2001"));
  SDK::Instance = std::make_shared<SDK>();
  SDK::Instance->Init();
  Interop::Answer(kBridge, "GetChannel", std::string("3003"));
  EXPECT_EQ(SDK::Instance->GetChannel(), "2001") << "later changes on the Android side are not seen";
}

TEST_F(SDKTest, LoginMarkAndNormalGameReads) {
  struct Case {
    Value loginMark;
    Value normalGame;
    std::string expectedMark;
    bool expectedNormal;
  } cases[] = {
      {std::string("px_login"), std::string("1"), "px_login", true},
      {std::string(""), std::string("0"), "pxsdk_login", false},
      {Value{}, std::string("true"), "pxsdk_login", false},
  };
  for (const auto& c : cases) {
    Interop::Reset();
    Interop::Answer(kBridge, "GetLoginMark", c.loginMark);
    Interop::Answer(kBridge, "OnCommonFuc", c.normalGame, std::vector<Value>{std::string("GetNormalGame")});
    SDK::Instance = std::make_shared<SDK>();
    SDK::Instance->Init();
    EXPECT_EQ(SDK::Instance->super->LoginMark(), c.expectedMark);
    EXPECT_EQ(SDK::Instance->super->NormalGame(), c.expectedNormal) << c.expectedMark;
  }
}

TEST_F(SDKTest, OnExitCallsTheActivityAndSwallowsItsFailure) {
  SDK::Instance->Init();
  Interop::Reset();
  SDK::Instance->OnExit();
  EXPECT_EQ(Interop::Calls(), (std::vector<Call>{{"", "Exit", {}}}));
  EXPECT_TRUE(log.Contains("Call_Android 1:Exit"));
  EXPECT_TRUE(log.Contains("-------Call 1---------:Exit"));

  Interop::Fail("", "Exit", "activity gone");
  EXPECT_NO_THROW(SDK::Instance->OnExit());
  EXPECT_TRUE(log.Contains("Call ERROR:activity gone"));
}

// The dispatcher against a Lua state whose functions record their calls.
class SDKCallbackTest : public SDKTest {
 protected:
  void SetUp() override {
    SDKTest::SetUp();
    platform::Application::UseFolders(root.path());
    lua = AppFacade::Instance()->AddManager<Corvane::LuaManager>(ManagerName::Lua);
    lua->lua->DoString(R"(
      Journal = {}
      local function recorder(name)
        return function(...)
          local parts = {}
          for i = 1, select('#', ...) do parts[i] = tostring((select(i, ...))) end
          Journal[#Journal + 1] = name .. '(' .. table.concat(parts, '|') .. ')'
        end
      end
      PlatformAgent, InputEvent = {}, { EscapeKey = recorder('EscapeKey') }
      for _, f in ipairs({ 'ChangeStatus', 'OnSDKPaySuccess', 'OnSDKPayFail', 'OnSetBindType',
                           'OnSDKBindSucceed', 'OnSDKBindFail', 'OnSDKUnBindSucceed', 'OnSDKUnBindFail',
                           'OnFbShareResult', 'OnFbRequestResult', 'OnFbRankResult', 'OnFbGetUserInfo' }) do
        PlatformAgent[f] = recorder(f)
      end
    )");
    SDK::Instance->Init();
  }

  std::vector<std::string> Journal() {
    std::vector<std::string> out = lua->lua->GetTable("Journal").Array<std::string>();
    lua->lua->DoString("Journal = {}");
    return out;
  }

  platform::testing::TempDir root;
  Corvane::LuaManager* lua = nullptr;
};

TEST_F(SDKCallbackTest, MarksDispatchToLuaByName) {
  struct Case {
    const char* mark;
    const char* data;
    std::vector<std::string> lua;
    std::vector<std::string> marks;
  };
  const std::vector<Case> cases = {
      {"LoginSuccess", R"({"uid":"7"})", {R"(ChangeStatus(3|{"uid":"7"}))"}, {"LoginSuccess"}},
      {"SwitchSuccess", "acc", {"ChangeStatus(3|acc)"}, {"SwitchSuccess"}},
      {"LoginFail", R"({"why":"x"})", {"ChangeStatus(5|)"}, {"LoginFail"}},
      {"LoginOutSuccess", "x", {"ChangeStatus(6|)"}, {}},
      {"LoginOutFail", "x", {"ChangeStatus(7|)"}, {}},
      {"SwitchFail", "x", {"ChangeStatus(7|)"}, {}},
      {"CancelSwitch", "x", {"ChangeStatus(7|)"}, {}},
      {"PaySuccess", "x", {"OnSDKPaySuccess()"}, {}},
      {"PayFail", "x", {"OnSDKPayFail()"}, {}},
      {"ExitGame", "x", {"EscapeKey()"}, {}},
      {"SetBindType", "2", {"OnSetBindType(2)"}, {}},
      {"BindSuccess", "b", {"OnSDKBindSucceed(b)"}, {}},
      {"BindFail", "b", {"OnSDKBindFail(b)"}, {}},
      {"UnBindSuccess", "u", {"OnSDKUnBindSucceed(u)"}, {}},
      {"UnBindFail", "u", {"OnSDKUnBindFail(u)"}, {}},
      {"FBShareResult", "s", {"OnFbShareResult(s)"}, {}},
      {"FBRequestResult", "r", {"OnFbRequestResult(r)"}, {}},
      {"FBRankResult", "k", {"OnFbRankResult(k)"}, {}},
      {"GetFBInfo", "i", {"OnFbGetUserInfo(i)"}, {}},
      {"ShareFB_Img_Cancel", "x", {}, {}},
      {"loginsuccess", "x", {}, {}},
      {"Unknown", "x", {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mark);
    marks.clear();
    log.Clear();
    SDK::Instance->sdkCallbackCtrl->MsgFromSDK(c.mark, c.data);
    EXPECT_EQ(Journal(), c.lua);
    EXPECT_EQ(marks, c.marks);
    EXPECT_TRUE(log.Contains(std::string("MsgFromSDK mark:") + c.mark + ",data:" +
                             std::to_string(std::string(c.data).size()) + " bytes"));
    // Payloads long enough to be told apart from the other log text.
    if (std::string(c.data).size() > 4) {
      EXPECT_FALSE(log.Contains(c.data)) << "login data reached the log";
    }
  }
}

TEST_F(SDKCallbackTest, InitMarksSetTheFlagAndPassTheLocaleOn) {
  std::shared_ptr<SDKCallback> held = SDK::Instance->sdkCallbackCtrl;
  SDKCallback& cb = *held;
  EXPECT_FALSE(SDK::Instance->IsInitSdkSuccess());
  cb.MsgFromSDK("InitSuccess", "ja_JP");
  EXPECT_TRUE(SDK::Instance->IsInitSdkSuccess());
  EXPECT_EQ(locales, (std::vector<std::string>{"ja_JP"}));
  cb.MsgFromSDK("InitFail", "");
  EXPECT_FALSE(SDK::Instance->IsInitSdkSuccess());
  EXPECT_TRUE(Journal().empty());

  // Lua may clear the facade; a dispatcher still held keeps working.
  SDK::Instance = nullptr;
  EXPECT_NO_THROW(cb.MsgFromSDK("InitSuccess", "en_US"));
  EXPECT_EQ(locales.back(), "en_US");
}

}  // namespace
