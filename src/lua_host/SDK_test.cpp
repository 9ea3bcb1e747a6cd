#include "lua_host/SDK.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "lua_host/Facade.h"
#include "lua_host/LuaManager.h"
#include "platform/android/Interop.h"
#include "platform/core/Application.h"
#include "platform/core/LogCapture.h"
#include "platform/core/PlayerLoop.h"
#include "platform/lua/testing/LuaProbe.h"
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
    EXPECT_TRUE(log.Contains(std::string("MsgFromSDK mark:") + c.mark +
                             ",data:" + std::to_string(std::string(c.data).size()) + " bytes"));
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

namespace {

using platform::android::JavaHashMap;

TEST(SDKPayloadTest, RecordsWriteCompactJsonWithEveryValueAText) {
  const PayParam pay("u1", 3, "p9", "gold_60", 6, 0, "S1", "60 gold", "", "Ace");
  EXPECT_EQ(pay.ToJsonString(),
            R"({"uid":"u1","serverId":"3","playerId":"p9","productId":"gold_60","price":"6","extraProductId":"0",)"
            R"("serverName":"S1","description":"60 gold","detail":"","roleName":"Ace"})");

  struct Case {
    const char* name;
    SdkText roleName;
    const char* json;  // the roleName member as written
  } cases[] = {
      {"quotes and back-slashes", std::string(R"(A"c\e)"), R"("roleName":"A\"c\\e")"},
      {"the named control characters", std::string("\b\t\n\f\r"), R"("roleName":"\b\t\n\f\r")"},
      {"other control characters and DEL", std::string("\x01\x1f\x7f", 3), R"("roleName":"\u0001\u001F\u007F")"},
      {"Chinese", std::string("机甲"), R"("roleName":"\u673A\u7532")"},
      {"beyond the BMP", std::string("\xF0\x9F\x98\x80"), R"("roleName":"\uD83D\uDE00")"},
      {"bytes that are not UTF-8", std::string("a\xFF\xC3(", 4), R"("roleName":"a\uFFFD\uFFFD(")"},
      {"an encoded surrogate", std::string("\xED\xA0\x80", 3), R"("roleName":"\uFFFD\uFFFD\uFFFD")"},
      {"a zero byte", std::string("a\0b", 3), R"("roleName":"a\u0000b")"},
      {"absent", std::nullopt, R"("roleName":"")"},
  };
  for (const auto& c : cases) {
    PayParam p = pay;
    p.roleName = c.roleName;
    const std::string json = p.ToJsonString();
    EXPECT_NE(json.find(c.json), std::string::npos) << c.name << ": " << json;
    EXPECT_TRUE(json.ends_with(std::string(c.json) + "}")) << c.name;
  }

  PlayerInfo info("r1", "Ace", 12, 1700000000123LL, 3, "S1", 2, -1, "c4", "m", "pilot", 7, 9000, 1, "gold", 50, 8,
                  std::nullopt, 2, "officer");
  EXPECT_EQ(
      info.ToJsonString(),
      R"({"roleId":"r1","roleName":"Ace","roleLevel":"12","roleCTime":"1700000000123","serverId":"3",)"
      R"("serverName":"S1","vipLevel":"2","roleLevelUpTime":"-1","chapter":"c4","gender":"m",)"
      R"("profession":"pilot","professionId":"7","power":"9000","balanceId":"1","balanceName":"gold",)"
      R"("balanceNum":"50","partyId":"8","partyName":"","partyProfessionId":"2","partyProfessionName":"officer"})");
  EXPECT_EQ(EmailInfo("a@b.c", "Hi", "line 1\nline 2").ToJsonString(),
            R"({"address":"a@b.c","subject":"Hi","text":"line 1\nline 2"})");
  EXPECT_EQ(sdk_json::Utf16Length("a机\xF0\x9F\x98\x80"), 4u) << "one, one and a surrogate pair";
}

TEST_F(SDKTest, EachRequestLogsAndCallsItsActivityMethod) {
  SDK::Instance->Init();
  auto pay = std::make_shared<PayParam>("u1", 3, "p9", "gold_60", 6, 0, "S1", "60 gold", "", "机");
  auto info = std::make_shared<PlayerInfo>();
  info->roleId = "r1";
  const std::string infoJson = info->ToJsonString();
  auto mail = std::make_shared<EmailInfo>("a@b.c", "s", "t");
  const std::string payJson =
      R"({"uid":"u1","serverId":"3","playerId":"p9","productId":"gold_60","price":"6","extraProductId":"0",)"
      R"("serverName":"S1","description":"60 gold","detail":"","roleName":"\u673A"})";
  using V = std::vector<Value>;
  struct Case {
    const char* name;
    std::function<void(SDK&)> request;
    std::vector<Call> calls;
    std::vector<std::string> logged;
    std::vector<std::string> marks;
  };
  const std::vector<Case> cases = {
      {"AutoLogin",
       [](SDK& s) { s.AutoLogin(); },
       {{"", "AutoLogin", {}}},
       {"--------AutoLogin-----------"},
       {"AutoLogin"}},
      {"Login", [](SDK& s) { s.Login(); }, {{"", "Login", {}}}, {"--------Login-----------"}, {"Login"}},
      {"LoginOut", [](SDK& s) { s.LoginOut(); }, {{"", "LoginOut", {}}}, {"--------LoginOut-----------"}, {}},
      {"OnSwitchAccount",
       [](SDK& s) { s.OnSwitchAccount(); },
       {{"", "SwitchAccount", {}}},
       {"OnSwitchAccount", "--------SwitchAccount-----------"},
       {}},
      {"Pay",
       [pay](SDK& s) { s.Pay(pay); },
       {{"", "Pay", V{payJson}}},
       {"PayParam ToJsonString===:" + payJson, "Pay======Len:" + std::to_string(payJson.size()) + ",Str:" + payJson},
       {}},
      {"OnEnterGame",
       [info](SDK& s) { s.OnEnterGame(info); },
       {{"", "EnterGame", V{infoJson}}},
       {"PlayerInfo ToJsonString===:"},
       {}},
      {"OnCreateRole", [info](SDK& s) { s.OnCreateRole(info); }, {{"", "CreateRole", V{infoJson}}}, {}, {}},
      {"OnLvUp", [info](SDK& s) { s.OnLvUp(info); }, {{"", "LvUp", V{infoJson}}}, {}, {}},
      {"OnExiteServer", [info](SDK& s) { s.OnExiteServer(info); }, {{"", "ExiteServer", V{infoJson}}}, {}, {}},
      {"OnExit", [](SDK& s) { s.OnExit(); }, {{"", "Exit", {}}}, {}, {}},
      {"GoogleLogin",
       [](SDK& s) { s.GoogleLogin(); },
       {{"", "GoogleLogin", {}}},
       {"--------GoogleLogin-----------"},
       {"GoogleLogin"}},
      {"FacebookLogin",
       [](SDK& s) { s.FacebookLogin(); },
       {{"", "FacebookLogin", {}}},
       {"--------FacebookLogin-----------"},
       {"FacebookLogin"}},
      {"NaverLogin",
       [](SDK& s) { s.NaverLogin(); },
       {{"", "NaverLogin", {}}},
       {"--------NaverLogin-----------"},
       {"NaverLogin"}},
      {"VisitorLogin",
       [](SDK& s) { s.VisitorLogin(); },
       {{"", "VisitorLogin", {}}},
       {"--------VisitorLogin-----------"},
       {"VisitorLogin"}},
      {"TwitterLogin",
       [](SDK& s) { s.TwitterLogin(); },
       {{"", "TwitterLogin", {}}},
       {"--------TwitterLogin-----------"},
       {"TwitterLogin"}},
      {"OnShowUserCenter",
       [](SDK& s) { s.OnShowUserCenter(); },
       {{"", "ShowUserCenter", {}}},
       {"OnShowUserCenter", "--------OnShowUserCenter-----------"},
       {}},
      {"Copy", [](SDK& s) { s.Copy("code 7"); }, {{"", "CopyText", V{std::string("code 7")}}}, {"code 7"}, {}},
      {"JumpBrowser",
       [](SDK& s) { s.JumpBrowser("https://example.org"); },
       {{"", "JumpBrowser", V{std::string("https://example.org")}}},
       {},
       {}},
      {"EditEmail",
       [mail](SDK& s) { s.EditEmail(mail); },
       {{"", "EditEmail", V{std::string(R"({"address":"a@b.c","subject":"s","text":"t"})")}}},
       {},
       {}},
      {"BindSocialAccounts",
       [](SDK& s) { s.BindSocialAccounts("2"); },
       {{"", "BindSocialAccounts", V{std::string("2")}}},
       {},
       {}},
      {"UnBindSocialAccounts", [](SDK& s) { s.UnBindSocialAccounts(); }, {{"", "UnBindSocialAccounts", {}}}, {}, {}},
      {"PayStatic",
       [](SDK& s) { s.PayStatic("d"); },
       {{"", "PayStatic", V{std::string("d")}}},
       {"--------PayStatic-----------:d"},
       {}},
      {"PayStatic of nothing", [](SDK& s) { s.PayStatic(std::nullopt); }, {}, {}, {}},
      {"Evaluate passes nothing on",
       [](SDK& s) { s.Evaluate("x"); },
       {{"", "Evaluate", {}}},
       {"--------Evaluate--------"},
       {}},
      {"AppleLogin has no method",
       [](SDK& s) { s.AppleLogin(); },
       {},
       {"--------AppleLogin-----------", "SDK operation 101 has no Android method"},
       {"AppleLogin"}},
      {"FacebookCheckBind",
       [](SDK& s) { s.FacebookCheckBind(); },
       {},
       {"--------Check Bind--------", "SDK operation 103 has no Android method"},
       {}},
      {"FacebookShare", [](SDK& s) { s.FacebookShare(); }, {}, {"--------Share Facebook--------"}, {}},
      {"FacebookSharePicture",
       [](SDK& s) { s.FacebookSharePicture(); },
       {},
       {"--------Share Facebook Screenshot--------"},
       {}},
      {"FacebookInvite", [](SDK& s) { s.FacebookInvite(); }, {}, {"--------Invite Facebook Friend--------"}, {}},
      {"FacebookGetInfo", [](SDK& s) { s.FacebookGetInfo(); }, {}, {"--------Get Facebook PlayerInfo--------"}, {}},
      {"FacebookEvent", [](SDK& s) { s.FacebookEvent("{}"); }, {}, {"--------Facebook Event--------{}"}, {}},
      {"LogEvent",
       [](SDK& s) { s.LogEvent("k", "p"); },
       {},
       {"--------LogEvent--------p", "SDK operation 109 has no Android method"},
       {}},
      {"AppsFlyer",
       [](SDK& s) { s.AppsFlyer("k", "v"); },
       {},
       {"--------AppsFlyer--------", "SDK operation 110 has no Android method"},
       {}},
      {"a missing record", [](SDK& s) { s.Pay(nullptr); }, {}, {"SDK.Pay: no record given; nothing is sent"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Interop::Reset();
    log.Clear();
    marks.clear();
    c.request(*SDK::Instance);
    EXPECT_EQ(Interop::Calls(), c.calls);
    for (const auto& line : c.logged) EXPECT_TRUE(log.Contains(line)) << line;
    for (const auto& call : c.calls) EXPECT_TRUE(log.Contains("-------Call 1---------:" + call.method));
    EXPECT_EQ(marks, c.marks);
    EXPECT_EQ(platform::android::Interop::LiveHandles(), 0);
  }

  // Without a bridge every request does nothing at all.
  SDK::Instance = std::make_shared<SDK>();
  for (const auto& c : cases) {
    Interop::Reset();
    marks.clear();
    c.request(*SDK::Instance);
    EXPECT_TRUE(Interop::Calls().empty()) << c.name;
    EXPECT_TRUE(marks.empty()) << c.name;
  }
}

TEST_F(SDKTest, AThrowingActivityMethodIsLoggedAndReleasesItsHandles) {
  SDK::Instance->Init();
  Interop::Fail("", "Pay", "store unavailable");
  Interop::Fail("", "CustomEvent", "no analytics");
  EXPECT_NO_THROW(SDK::Instance->Pay(std::make_shared<PayParam>()));
  EXPECT_TRUE(log.Contains("Call ERROR:store unavailable"));
  EXPECT_NO_THROW(SDK::Instance->CustomEvent("k", [](SDKSuper::EventParams& p) { p.emplace_back("a", 1.0); }));
  EXPECT_TRUE(log.Contains("Call ERROR:no analytics"));
  EXPECT_EQ(Interop::LiveHandles(), 0);
}

TEST_F(SDKTest, ValuesFromTheBridgeAndTheirDefaults) {
  EXPECT_EQ(SDK::Instance->GetPhoneCurrentEnergy(), 1.0f) << "no bridge";
  EXPECT_EQ(SDK::Instance->OnCommonFuc("Restart"), "");
  EXPECT_EQ(SDK::Instance->GetPackMark(), "quorin");
  EXPECT_EQ(SDK::Instance->GetSDKLoginMark(), "pxsdk_login");
  EXPECT_FALSE(SDK::Instance->GetSDKNormalGame());
  EXPECT_EQ(SDK::Instance->GetLoginData(), nullptr);
  EXPECT_FALSE(SDK::Instance->GetIsIOS());

  Interop::Answer(kBridge, "GetLoginMark", std::string("px_login"));
  Interop::Answer(kBridge, "OnCommonFuc", std::string("1"), std::vector<Value>{std::string("GetNormalGame")});
  Interop::Answer(kBridge, "OnCommonFuc", std::string("ok"), std::vector<Value>{std::string("Restart")});
  Interop::Answer(kBridge, "GetPhoneCurrentEnergy", 0.42);
  SDK::Instance->Init();
  EXPECT_EQ(SDK::Instance->GetSDKLoginMark(), "px_login");
  EXPECT_TRUE(SDK::Instance->GetSDKNormalGame());
  EXPECT_FLOAT_EQ(SDK::Instance->GetPhoneCurrentEnergy(), 0.42f);
  EXPECT_EQ(SDK::Instance->OnCommonFuc("Restart"), "ok");
  EXPECT_TRUE(log.Contains("--------OnCommonFuc-----------:Restart"));
  EXPECT_EQ(SDK::Instance->OnCommonFuc("Other"), "") << "no answer";
  EXPECT_EQ(SDK::Instance->GetPackMark(), "quorin");
  EXPECT_EQ(SDK::Instance->GetLoginData(), nullptr) << "nothing fills the login data";

  Interop::Fail(kBridge, "GetPhoneCurrentEnergy", "no battery service");
  Interop::Answer(kBridge, "OnCommonFuc", 2.0, std::vector<Value>{std::string("Restart")});
  EXPECT_EQ(SDK::Instance->GetPhoneCurrentEnergy(), 0.0f);
  EXPECT_TRUE(log.Contains("CommonCallStatic ERROR:no battery service"));
  EXPECT_EQ(SDK::Instance->OnCommonFuc("Restart"), "") << "a number is no text";

  SDK::Instance->InitCallBack(true);
  EXPECT_TRUE(SDK::Instance->IsInitSdkSuccess());
  SDK::Instance->InitCallBack(false);
  EXPECT_FALSE(SDK::Instance->IsInitSdkSuccess());
  EXPECT_EQ(Interop::LiveHandles(), 0);
}

TEST_F(SDKCallbackTest, LuaReachesTheFacadeTheRecordsAndTheCustomEvent) {
  Interop::Reset();
  lua->lua->DoString(R"(
    local p = PayParam.New("u1", 3, "p9", "gold_60", 6, 0, "S1", "60 gold", nil, "Ace")
    PayJson = p:ToJsonString()
    p.price = 12
    SDK.Instance:Pay(p)
    SDK.Instance:OnEnterGame(PlayerInfo.New("r", "n", 1, 2, 3, "s", 4, 5, "c", "g", "p", 6, 7, 8, "b", 9, 10, "pn", 11, "ppn"))
    SDK.Instance:CustomEvent("none", nil)
    SDK.Instance:CustomEvent("levelUp", function(t) t.name = "Ace"; t.lv = 12; t.vip = true; t.list = {} end)
    Status = SDKCallback.PlatformStatus.LoginFail
    Flag = SDK.Instance.IsInitSdkSuccess
    Pack = SDK.Instance:GetPackMark()
    Energy = SDK.Instance:GetPhoneCurrentEnergy()
    NoData = SDK.Instance:GetLoginData() == nil
    local old = SDK.Instance.sdkCallbackCtrl
    SDK.Instance.sdkCallbackCtrl = SDKCallback.New()
    Replaced = SDK.Instance.sdkCallbackCtrl ~= old and SDK.Instance.sdkCallbackCtrl.LoginData == nil
  )");
  auto text = [&](const char* expr) { return platform::lua::testing::Text(*lua->lua, expr); };
  EXPECT_EQ(text("PayJson"),
            R"({"uid":"u1","serverId":"3","playerId":"p9","productId":"gold_60","price":"6","extraProductId":"0",)"
            R"("serverName":"S1","description":"60 gold","detail":"","roleName":"Ace"})");
  ASSERT_EQ(Interop::Calls().size(), 4u);
  EXPECT_EQ(Interop::Calls()[3], (Call{kBridge, "GetPhoneCurrentEnergy", {}}));
  EXPECT_EQ(Interop::Calls()[0].method, "Pay");
  EXPECT_NE(std::get<std::string>(Interop::Calls()[0].args[0]).find(R"("price":"12")"), std::string::npos);
  EXPECT_EQ(Interop::Calls()[1].method, "EnterGame");
  const JavaHashMap expected{3, {{"lv", 12.0}, {"name", std::string("Ace")}, {"vip", std::string("true")}}};
  EXPECT_EQ(Interop::Calls()[2], (Call{"", "CustomEvent", {std::string("levelUp"), expected}}))
      << "a number as a double, a text as a string; the table is left out";
  EXPECT_TRUE(log.Contains("CustomEvent: the parameter list is no text, number or boolean; left out"));
  EXPECT_EQ(text("Status"), "5");
  EXPECT_EQ(text("Flag"), "false");
  EXPECT_EQ(text("Pack"), "quorin");
  EXPECT_EQ(text("Energy"), "0");
  EXPECT_EQ(text("NoData"), "true");
  EXPECT_EQ(text("Replaced"), "true");
  EXPECT_EQ(Interop::LiveHandles(), 0);
}

}  // namespace
