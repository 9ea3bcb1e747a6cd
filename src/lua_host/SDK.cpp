/*
 * Gives Lua and the boot code one object for the channel SDK, and carries the SDK's answers back.
 * Requests go from SDK to the bridge in super and are dropped while there is none; values fall
 * back to defaults instead. Answers enter at SDKCallback::MsgFromSDK, which looks up the mark in a
 * table and changes the init flag, reports a milestone or calls a Lua function by name. Init must
 * run before requests have an effect, and InstallHooks before milestones and the locale reach
 * their receivers. The hooks are shared by the whole process, not held per SDK object.
 */
#include "lua_host/SDK.h"

#include <functional>
#include <map>
#include <utility>

#include "lua_host/Util.h"
#include "platform/core/Application.h"
#include "platform/core/GlobalState.h"
#include "settings/Debug.h"
#include "settings/DebugConsts.h"

std::shared_ptr<SDK> SDK::Instance = std::make_shared<SDK>();

namespace {

// Keeps the hooks in a function-local static, built on first use, so code that runs during static
// initialisation can reach them whatever the order of the source files.
SDK::Hooks& InstalledHooks() {
  static SDK::Hooks hooks;
  return hooks;
}

// A new facade without a bridge, and no hooks, as at the start.
[[maybe_unused]] const bool kResetRegistered = platform::GlobalState::Register("SDK", [] {
  // Only the pointer is replaced: whoever still holds the old shared_ptr keeps the old facade and
  // its bridge alive.
  SDK::Instance = std::make_shared<SDK>();
  InstalledHooks() = {};
});

}  // namespace

// Replaces both hooks at once; a member left empty in the argument switches that hook off.
void SDK::InstallHooks(Hooks hooks) { InstalledHooks() = std::move(hooks); }

void SDK::ReportMark(const std::string& mark) {
  // Calling an empty std::function throws std::bad_function_call, so the test is what makes a mark
  // before InstallHooks a no-op.
  if (InstalledHooks().reportMark) InstalledHooks().reportMark(mark);
}

void SDK::SetGamelanguage(std::string_view locale) {
  if (InstalledHooks().setGamelanguage) InstalledHooks().setGamelanguage(locale);
}

void SDK::Init() {
  if (!platform::Application::isEditor) {
    // A second Init would put a fresh bridge here and clear the success flag, which then stays
    // false until the SDK sends InitSuccess.
    super = std::make_shared<SDKAndroid>();
    isInitSdkSuccess = false;
  }
  // Tests super and not the platform: on the editor platforms it is normally null, so no
  // dispatcher is created either and GetLoginData returns null.
  if (super) {
    super->Init();
    sdkCallbackCtrl = std::make_shared<SDKCallback>();
  }
}

namespace {

// A record the request needs, or a warning and no request.
template <class T>
const T* Record(const std::shared_ptr<T>& p, const char* what) {
  // The returned pointer borrows from the caller's shared_ptr and is valid only while that lives;
  // the callers here use it at once, within the same statement. Null tells them to send nothing.
  if (!p) Debug::LogWarning(std::string("SDK.") + what + ": no record given; nothing is sent");
  return p.get();
}

}  // namespace

void SDK::AutoLogin() {
  if (super) super->AutoLogin();
}
void SDK::Login() {
  if (super) super->Login();
}
void SDK::GoogleLogin() {
  if (super) super->GoogleLogin();
}
void SDK::AppleLogin() {
  if (super) super->AppleLogin();
}
void SDK::FacebookLogin() {
  if (super) super->FacebookLogin();
}
void SDK::TwitterLogin() {
  if (super) super->TwitterLogin();
}
void SDK::NaverLogin() {
  if (super) super->NaverLogin();
}
void SDK::VisitorLogin() {
  if (super) super->VisitorLogin();
}
void SDK::LoginOut() {
  if (super) super->LoginOut();
}
void SDK::Pay(const std::shared_ptr<PayParam>& param) {
  // The bridge is tested before the record, so without a bridge a missing record gives no warning.
  // The role reports and EditEmail keep the same order.
  if (!super) return;
  if (const PayParam* p = Record(param, "Pay")) super->Pay(*p);
}
void SDK::PayStatic(const std::optional<std::string>& data) {
  // Unlike a missing record, an absent text is dropped without a warning. A text that is present
  // but empty is still sent.
  if (super && data) super->PayStatic(*data);
}
void SDK::OnEnterGame(const std::shared_ptr<PlayerInfo>& info) {
  if (!super) return;
  if (const PlayerInfo* p = Record(info, "OnEnterGame")) super->OnEnterGame(*p);
}
void SDK::OnExiteServer(const std::shared_ptr<PlayerInfo>& info) {
  if (!super) return;
  if (const PlayerInfo* p = Record(info, "OnExiteServer")) super->OnExiteServer(*p);
}
void SDK::OnCreateRole(const std::shared_ptr<PlayerInfo>& info) {
  if (!super) return;
  if (const PlayerInfo* p = Record(info, "OnCreateRole")) super->OnCreateRole(*p);
}
void SDK::OnLvUp(const std::shared_ptr<PlayerInfo>& info) {
  if (!super) return;
  if (const PlayerInfo* p = Record(info, "OnLvUp")) super->OnLvUp(*p);
}
void SDK::OnExit() {
  if (super) super->OnExit();
}
void SDK::OnSwitchAccount() {
  if (super) super->OnSwitchAccount();
}
void SDK::OnShowUserCenter() {
  if (super) super->OnShowUserCenter();
}
std::string SDK::OnCommonFuc(const std::string& mark) { return super ? super->OnCommonFuc(mark) : std::string(); }
void SDK::Copy(const std::string& str) {
  if (super) super->Copy(str);
}
void SDK::JumpBrowser(const std::string& str) {
  if (super) super->JumpBrowser(str);
}
void SDK::EditEmail(const std::shared_ptr<EmailInfo>& info) {
  if (!super) return;
  if (const EmailInfo* p = Record(info, "EditEmail")) super->EditEmail(*p);
}
void SDK::BindSocialAccounts(const std::string& loginType) {
  if (super) super->BindSocialAccounts(loginType);
}
void SDK::UnBindSocialAccounts() {
  if (super) super->UnBindSocialAccounts();
}
// The filler is handed on uncalled, so without a bridge it never runs and its side effects do not
// happen.
void SDK::CustomEvent(const std::string& eventKey, const SDKSuper::EventFiller& addParaCb) {
  if (super) super->CustomEvent(eventKey, addParaCb);
}
void SDK::FacebookCheckBind() {
  // The bridge's name for this operation is CheckBind, without the prefix.
  if (super) super->CheckBind();
}
void SDK::FacebookShare() {
  if (super) super->FacebookShare();
}
void SDK::FacebookSharePicture() {
  if (super) super->FacebookSharePicture();
}
void SDK::FacebookInvite() {
  if (super) super->FacebookInvite();
}
void SDK::FacebookGetInfo() {
  if (super) super->FacebookGetInfo();
}
void SDK::LogEvent(const std::string& eventKey, const std::string& paraStr) {
  if (super) super->LogEvent(eventKey, paraStr);
}
void SDK::FacebookEvent(const std::string& dicJson) {
  if (super) super->FacebookEvent(dicJson);
}
void SDK::AppsFlyer(const std::string& eventKey, const std::string& strValue) {
  if (super) super->AppsFlyer(eventKey, strValue);
}
void SDK::Evaluate(const std::string& strValue) {
  if (super) super->Evaluate(strValue);
}

// Without a bridge this gives the constant that SDKSuper::GetChannel also falls back on, so
// callers see one default in both cases.
std::string SDK::GetChannel() const { return super ? super->ChannelID() : std::string(SDKSuper::DefaultChannel); }
std::string SDK::GetSDKLoginMark() const { return super ? super->LoginMark() : DebugConsts::LoginMark; }
bool SDK::GetSDKNormalGame() const { return super && super->NormalGame(); }
float SDK::GetPhoneCurrentEnergy() { return super ? super->GetPhoneCurrentEnergy() : 1.0f; }
std::string SDK::GetPackMark() {
  // No bridge and a bridge that returns an empty mark both end as an empty string here, so one
  // test covers the two cases.
  std::string mark = super ? super->GetPackMark() : std::string();
  return mark.empty() ? "quorin" : mark;
}
// The dispatcher exists only after Init has found a bridge, so it is tested before use.
std::shared_ptr<LoginData> SDK::GetLoginData() const { return sdkCallbackCtrl ? sdkCallbackCtrl->mlogindata : nullptr; }

// Finds the handler for the mark in a table built once, on the first message. Example: mark
// "LoginSuccess" with data "abc" reports the milestone LoginSuccess, then calls
// ChangePlatformStatus(Login, "abc"), which calls PlatformAgent.ChangeStatus in Lua with 3 and
// "abc".
void SDKCallback::MsgFromSDK(const std::string& mark, const std::string& data) {
  // The data carries login results: its size is logged, never its text.
  Debug::LogWarning("MsgFromSDK mark:" + platform::LogSafe(mark) + ",data:" + std::to_string(data.size()) + " bytes");
  using S = PlatformStatus;
  using Handler = std::function<void(SDKCallback&, const std::string&)>;
  // Builds a handler that passes a fixed status on. The dispatcher comes in as a parameter because
  // the table is static and serves every SDKCallback; a captured this would tie it to the first
  // one.
  auto status = [](S s, bool withData) {
    return [s, withData](SDKCallback& cb, const std::string& d) { cb.ChangePlatformStatus(s, withData ? d : ""); };
  };
  // Reports the milestone before the status goes to Lua, so the mark is recorded even when the Lua
  // handler throws.
  auto markThenStatus = [status](const char* milestone, S s, bool withData) {
    return [milestone, next = status(s, withData)](SDKCallback& cb, const std::string& d) {
      SDK::ReportMark(milestone);
      next(cb, d);
    };
  };
  // Builds a handler that calls a Lua function directly. The captured pointers outlive the call
  // because they point to string literals; a temporary string's c_str() must not be passed here.
  auto lua = [](const char* module, const char* func, bool withData) {
    return [module, func, withData](SDKCallback&, const std::string& d) {
      // Without data the Lua function is called with no argument at all, rather than with an empty
      // string.
      if (withData)
        Corvane::Util::CallMethod(module, func, d);
      else
        Corvane::Util::CallMethod(module, func);
    };
  };
  static const std::map<std::string, Handler, std::less<>> handlers = {
      {"InitSuccess",
       [](SDKCallback&, const std::string& d) {
         // Writes to whichever facade is current when the message arrives, which may not be the
         // one that created this dispatcher.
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
  // An unknown mark gives end() and falls through, leaving only the log line above.
  auto it = handlers.find(mark);
  if (it != handlers.end()) it->second(*this, data);
}

// Lua receives the number of the status, so renumbering the enum changes what the scripts see. The
// value also indexes PlatformStatusNames, so it must lie between 0 and 7 and the names must stay
// in enum order.
void SDKCallback::ChangePlatformStatus(PlatformStatus status, const std::string& data) {
  Debug::LogWarning("ChangePlatformStatus:" + std::string(PlatformStatusNames[static_cast<size_t>(status)]) + "," +
                    std::to_string(data.size()) + " bytes");
  Corvane::Util::CallMethod("PlatformAgent", "ChangeStatus", static_cast<int32_t>(status), data);
}
