#pragma once
// The channel SDK as Lua and the boot see it: the facade SDK::Instance, which
// forwards to the platform bridge (SDKSuper), and the dispatcher of the SDK's
// messages (SDKCallback), which hands results to Lua by name.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "lua_host/SDKSuper.h"

class SDKCallback;

class SDK {
 public:
  // Exists from the start; Lua may read and replace it, so readers check it.
  static std::shared_ptr<SDK> Instance;

  // The bridge (none until Init, and none on the editor platforms) and the
  // dispatcher Init creates with it.
  std::shared_ptr<SDKSuper> super;
  std::shared_ptr<SDKCallback> sdkCallbackCtrl;
  bool isInitSdkSuccess = false;
  bool IsInitSdkSuccess() const { return isInitSdkSuccess; }

  // Called once by the start: off the editor platforms an SDKAndroid
  // becomes the bridge, reads its values, and the dispatcher is created.
  void Init();

  // Requests: each does nothing without a bridge, else calls the bridge's
  // operation of the same name. A missing record (nil from Lua) is logged
  // and sends nothing.
  void AutoLogin();
  void Login();
  void GoogleLogin();
  void AppleLogin();
  void FacebookLogin();
  void TwitterLogin();
  void NaverLogin();
  void VisitorLogin();
  void LoginOut();
  void Pay(const std::shared_ptr<PayParam>& param);
  // Nothing for an absent text.
  void PayStatic(const std::optional<std::string>& data);
  void OnEnterGame(const std::shared_ptr<PlayerInfo>& info);
  void OnExiteServer(const std::shared_ptr<PlayerInfo>& info);
  void OnCreateRole(const std::shared_ptr<PlayerInfo>& info);
  void OnLvUp(const std::shared_ptr<PlayerInfo>& info);
  void OnExit();
  void OnSwitchAccount();
  void OnShowUserCenter();
  std::string OnCommonFuc(const std::string& mark);  // "" without a bridge
  void Copy(const std::string& str);
  void JumpBrowser(const std::string& str);
  void EditEmail(const std::shared_ptr<EmailInfo>& info);
  void BindSocialAccounts(const std::string& loginType);
  void UnBindSocialAccounts();
  void CustomEvent(const std::string& eventKey, const SDKSuper::EventFiller& addParaCb);
  void FacebookCheckBind();
  void FacebookShare();
  void FacebookSharePicture();
  void FacebookInvite();
  void FacebookGetInfo();
  void LogEvent(const std::string& eventKey, const std::string& paraStr);
  void FacebookEvent(const std::string& dicJson);
  void AppsFlyer(const std::string& eventKey, const std::string& strValue);
  void Evaluate(const std::string& strValue);

  // Values: the bridge's as read at Init, else the defaults.
  std::string GetChannel() const;                   // "1010"
  std::string GetSDKLoginMark() const;              // DebugConsts::LoginMark
  bool GetSDKNormalGame() const;                    // false
  float GetPhoneCurrentEnergy();                    // 1
  std::string GetPackMark();                        // "quorin" when the bridge gives none
  std::shared_ptr<LoginData> GetLoginData() const;  // never filled: none
  bool GetIsIOS() const { return false; }
  void InitCallBack(bool isSuccess) { isInitSdkSuccess = isSuccess; }
  void NewAccountTrack(const std::string& /*accountId*/) {}

  // What the bridge reaches above the Lua host: the start-up driver's
  // milestone mark and the language controller's device-locale entry. The
  // start-up driver installs them; until then they do nothing.
  struct Hooks {
    std::function<void(const std::string&)> reportMark;
    std::function<void(std::string_view)> setGamelanguage;
  };
  static void InstallHooks(Hooks hooks);
  static void ReportMark(const std::string& mark);
  static void SetGamelanguage(std::string_view locale);
};

class SDKCallback {
 public:
  // What the bridge reports to "PlatformAgent.ChangeStatus"; the dispatcher
  // sends Login, LoginFail, LoginOutSuccess and LoginOutFail.
  enum class PlatformStatus : int32_t {
    None = 0,
    Init = 1,
    Logining = 2,
    Login = 3,
    LoginOuting = 4,
    LoginFail = 5,
    LoginOutSuccess = 6,
    LoginOutFail = 7,
  };
  static constexpr std::array<std::string_view, 8> PlatformStatusNames = {
      "None", "Init", "Logining", "Login", "LoginOuting", "LoginFail", "LoginOutSuccess", "LoginOutFail"};

  // One SDK message: a mark (compared exactly) and its data text. Marks
  // nobody handles are logged and dropped. A Lua error in a handler reaches
  // the caller as platform::lua::LuaException.
  void MsgFromSDK(const std::string& mark, const std::string& data);

  void ChangePlatformStatus(PlatformStatus status, const std::string& data);

  // Nothing fills it.
  std::shared_ptr<::LoginData> mlogindata;
  // Lua's property "LoginData".
  const std::shared_ptr<::LoginData>& loginData() const { return mlogindata; }
  void NewAccountTrack(const std::string& /*accountId*/) {}
};
