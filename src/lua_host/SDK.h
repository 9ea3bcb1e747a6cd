#pragma once
// The channel SDK as Lua and the boot see it: the facade SDK::Instance, which
// forwards to the platform bridge (SDKSuper), and the dispatcher of the SDK's
// messages (SDKCallback), which hands results to Lua by name.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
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
  // The bridge's channel id as read at Init; "1010" without a bridge.
  std::string GetChannel() const;
  void OnExit();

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
};
