#include "lua_host/SDK.h"

#include <functional>
#include <map>
#include <utility>

#include "lua_host/Util.h"
#include "platform/core/Application.h"
#include "platform/core/GlobalState.h"
#include "settings/Debug.h"

std::shared_ptr<SDK> SDK::Instance = std::make_shared<SDK>();

namespace {

SDK::Hooks& InstalledHooks() {
  static SDK::Hooks hooks;
  return hooks;
}

// A new facade without a bridge, and no hooks, as at the start.
[[maybe_unused]] const bool kResetRegistered = platform::GlobalState::Register("SDK", [] {
  SDK::Instance = std::make_shared<SDK>();
  InstalledHooks() = {};
});

}  // namespace

void SDK::InstallHooks(Hooks hooks) { InstalledHooks() = std::move(hooks); }

void SDK::ReportMark(const std::string& mark) {
  if (InstalledHooks().reportMark) InstalledHooks().reportMark(mark);
}

void SDK::SetGamelanguage(std::string_view locale) {
  if (InstalledHooks().setGamelanguage) InstalledHooks().setGamelanguage(locale);
}

void SDK::Init() {
  if (!platform::Application::isEditor) {
    super = std::make_shared<SDKAndroid>();
    isInitSdkSuccess = false;
  }
  if (super) {
    super->Init();
    sdkCallbackCtrl = std::make_shared<SDKCallback>();
  }
}

std::string SDK::GetChannel() const { return super ? super->ChannelID() : std::string(SDKSuper::DefaultChannel); }

void SDK::OnExit() {
  if (super) super->OnExit();
}

void SDKCallback::MsgFromSDK(const std::string& mark, const std::string& data) {
  // The data carries login results: its size is logged, never its text.
  Debug::LogWarning("MsgFromSDK mark:" + platform::LogSafe(mark) + ",data:" + std::to_string(data.size()) + " bytes");
  using S = PlatformStatus;
  using Handler = std::function<void(SDKCallback&, const std::string&)>;
  auto status = [](S s, bool withData) {
    return [s, withData](SDKCallback& cb, const std::string& d) { cb.ChangePlatformStatus(s, withData ? d : ""); };
  };
  auto markThenStatus = [status](const char* milestone, S s, bool withData) {
    return [milestone, next = status(s, withData)](SDKCallback& cb, const std::string& d) {
      SDK::ReportMark(milestone);
      next(cb, d);
    };
  };
  auto lua = [](const char* module, const char* func, bool withData) {
    return [module, func, withData](SDKCallback&, const std::string& d) {
      if (withData)
        Corvane::Util::CallMethod(module, func, d);
      else
        Corvane::Util::CallMethod(module, func);
    };
  };
  static const std::map<std::string, Handler, std::less<>> handlers = {
      {"InitSuccess",
       [](SDKCallback&, const std::string& d) {
         if (SDK::Instance) SDK::Instance->isInitSdkSuccess = true;
         SDK::SetGamelanguage(d);
       }},
      {"InitFail",
       [](SDKCallback&, const std::string&) {
         if (SDK::Instance) SDK::Instance->isInitSdkSuccess = false;
       }},
      {"LoginSuccess", markThenStatus("LoginSuccess", S::Login, true)},
      {"SwitchSuccess", markThenStatus("SwitchSuccess", S::Login, true)},
      {"LoginFail", markThenStatus("LoginFail", S::LoginFail, false)},
      {"LoginOutSuccess", status(S::LoginOutSuccess, false)},
      {"LoginOutFail", status(S::LoginOutFail, false)},
      {"SwitchFail", status(S::LoginOutFail, false)},
      {"CancelSwitch", status(S::LoginOutFail, false)},
      {"PaySuccess", lua("PlatformAgent", "OnSDKPaySuccess", false)},
      {"PayFail", lua("PlatformAgent", "OnSDKPayFail", false)},
      {"ExitGame", lua("InputEvent", "EscapeKey", false)},
      {"SetBindType", lua("PlatformAgent", "OnSetBindType", true)},
      {"BindSuccess", lua("PlatformAgent", "OnSDKBindSucceed", true)},
      {"BindFail", lua("PlatformAgent", "OnSDKBindFail", true)},
      {"UnBindSuccess", lua("PlatformAgent", "OnSDKUnBindSucceed", true)},
      {"UnBindFail", lua("PlatformAgent", "OnSDKUnBindFail", true)},
      {"FBShareResult", lua("PlatformAgent", "OnFbShareResult", true)},
      {"FBRequestResult", lua("PlatformAgent", "OnFbRequestResult", true)},
      {"FBRankResult", lua("PlatformAgent", "OnFbRankResult", true)},
      {"GetFBInfo", lua("PlatformAgent", "OnFbGetUserInfo", true)},
  };
  auto it = handlers.find(mark);
  if (it != handlers.end()) it->second(*this, data);
}

void SDKCallback::ChangePlatformStatus(PlatformStatus status, const std::string& data) {
  Debug::LogWarning("ChangePlatformStatus:" + std::string(PlatformStatusNames[static_cast<size_t>(status)]) + "," +
                    std::to_string(data.size()) + " bytes");
  Corvane::Util::CallMethod("PlatformAgent", "ChangeStatus", static_cast<int32_t>(status), data);
}
