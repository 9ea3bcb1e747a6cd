/*
 * Carries out SDK requests by calling Java methods by name and reads a few values back. An
 * operation goes through CallSdk_Function, which turns its code into a method name, to
 * Call_Android, which calls that method on the current activity. Reads go through
 * CallSdk_GetStrValue or CallSdk_GetFloatValue to a static method of the class named by
 * BridgeClassName. A std::exception from a Java call is logged and stops there, so a request
 * reports no failure to its caller. Init of a platform bridge reads channel, login mark and game
 * mode once into members.
 */
#include "lua_host/SDKSuper.h"

#include <exception>
#include <utility>

#include "lua_host/SDK.h"
#include "lua_host/Util.h"
#include "platform/core/Application.h"
#include "platform/core/Text.h"
#include "settings/Debug.h"
#include "settings/DebugConsts.h"
#include "settings/LogUtils.h"

using platform::android::JavaObject;
using platform::android::Value;

namespace {

void Plain(const std::string& text) { LogUtils::Log(text, ""); }

}  // namespace

// The login mark has its default from construction on, until Init replaces it.
SDKSuper::SDKSuper() : loginMark(DebugConsts::LoginMark) {}

// ---- Logins and the account.

void SDKSuper::AutoLogin() {
  Plain("--------AutoLogin-----------");
  // Reported before the call, so the milestone means that a login was asked for, not that it
  // worked; the outcome comes later as a message to SDKCallback. The other login methods follow
  // the same order.
  SDK::ReportMark("AutoLogin");
  CallSdk_Function(Call_InterfaceName::AutoLogin);
}

void SDKSuper::Login() {
  Plain("--------Login-----------");
  SDK::ReportMark("Login");
  CallSdk_Function(Call_InterfaceName::Login);
}

void SDKSuper::GoogleLogin() {
  Plain("--------GoogleLogin-----------");
  SDK::ReportMark("GoogleLogin");
  CallSdk_Function(Call_InterfaceName::GoogleLogin);
}

void SDKSuper::AppleLogin() {
  Plain("--------AppleLogin-----------");
  SDK::ReportMark("AppleLogin");
  CallSdk_Function(Call_InterfaceName::AppleLogin);
}

void SDKSuper::FacebookLogin() {
  Plain("--------FacebookLogin-----------");
  SDK::ReportMark("FacebookLogin");
  CallSdk_Function(Call_InterfaceName::FacebookLogin);
}

void SDKSuper::TwitterLogin() {
  Plain("--------TwitterLogin-----------");
  SDK::ReportMark("TwitterLogin");
  CallSdk_Function(Call_InterfaceName::TwitterLogin);
}

void SDKSuper::NaverLogin() {
  Plain("--------NaverLogin-----------");
  SDK::ReportMark("NaverLogin");
  CallSdk_Function(Call_InterfaceName::NaverLogin);
}

void SDKSuper::VisitorLogin() {
  Plain("--------VisitorLogin-----------");
  SDK::ReportMark("VisitorLogin");
  CallSdk_Function(Call_InterfaceName::VisitorLogin);
}

void SDKSuper::LoginOut() {
  Plain("--------LoginOut-----------");
  // Logging out reports no milestone, unlike the logins.
  CallSdk_Function(Call_InterfaceName::LoginOut);
}

void SDKSuper::OnSwitchAccount() {
  Debug::Log("OnSwitchAccount");
  Plain("--------SwitchAccount-----------");
  CallSdk_Function(Call_InterfaceName::SwitchAccount);
}

void SDKSuper::OnShowUserCenter() {
  Debug::Log("OnShowUserCenter");
  Plain("--------OnShowUserCenter-----------");
  CallSdk_Function(Call_InterfaceName::ShowUserCenter);
}

void SDKSuper::BindSocialAccounts(const std::string& loginType) {
  CallSdk_Function(Call_InterfaceName::BindSocialAccounts, {loginType});
}

void SDKSuper::UnBindSocialAccounts() { CallSdk_Function(Call_InterfaceName::UnBindSocialAccounts); }

std::string SDKSuper::OnCommonFuc(const std::string& mark) {
  Plain("--------OnCommonFuc-----------:" + platform::LogSafe(mark));
  // An absent result, as after a failed call or on the editor platforms, becomes an empty string,
  // so callers cannot tell it from an empty answer.
  return CallSdk_GetStrValue(CallGetValue_InterfaceName::CommonFuc, mark).value_or("");
}

// ---- Payment and the role reports.

void SDKSuper::Pay(const PayParam& param) {
  // Converted once and kept, because ToJsonString writes a log line on each call.
  const std::string json = param.ToJsonString();
  // The JSON is pure ASCII after Quote, so the length in UTF-16 units equals the number of bytes.
  Debug::LogWarning("Pay======Len:" + std::to_string(sdk_json::Utf16Length(json)) + ",Str:" + platform::LogSafe(json));
  CallSdk_Function(Call_InterfaceName::Pay, {json});
}

void SDKSuper::PayStatic(const std::string& data) {
  Plain("--------PayStatic-----------:" + platform::LogSafe(data));
  CallSdk_Function(Call_InterfaceName::PayStatic, {data});
}

void SDKSuper::OnEnterGame(const PlayerInfo& info) {
  CallSdk_Function(Call_InterfaceName::EnterGame, {info.ToJsonString()});
}

void SDKSuper::OnExiteServer(const PlayerInfo& info) {
  CallSdk_Function(Call_InterfaceName::ExiteServer, {info.ToJsonString()});
}

void SDKSuper::OnCreateRole(const PlayerInfo& info) {
  CallSdk_Function(Call_InterfaceName::CreateRole, {info.ToJsonString()});
}

void SDKSuper::OnLvUp(const PlayerInfo& info) { CallSdk_Function(Call_InterfaceName::LvUp, {info.ToJsonString()}); }

void SDKSuper::OnGameDuration(const PlayerInfo& info, const std::string& duration) {
  // Passes two arguments, the role JSON first and the duration after it; the Java method is given
  // them in this order.
  CallSdk_Function(Call_InterfaceName::GameDuration, {info.ToJsonString(), duration});
}

void SDKSuper::OnExit() { CallSdk_Function(Call_InterfaceName::Exit); }

void SDKSuper::EditEmail(const EmailInfo& info) {
  CallSdk_Function(Call_InterfaceName::EditEmail, {info.ToJsonString()});
}

// ---- Events, sharing and the rest.

void SDKSuper::CustomEvent(const std::string& eventKey, const EventFiller& addParaCb) {
  Debug::LogWarning("--------Android Custom Event--------");
  // Without a filler no event is sent at all, not even one with no parameters.
  if (!addParaCb) return;
  EventParams params;
  // Runs outside the try block, so an exception from the filler reaches the caller, while errors
  // from the Java side below are only logged.
  addParaCb(params);
  // The boxing of the values talks to the Android side as the call does, and
  // fails the same way: logged, never thrown.
  try {
    // The size is only the map's initial capacity; a Java HashMap grows by itself, so it sets no
    // limit.
    JavaObject map = JavaObject::New("java.util.HashMap", {static_cast<double>(params.size())});
    for (const auto& [key, value] : params) {
      JavaObject k = JavaObject::New("java.lang.String", {key});
      // Each branch builds its own kind of Java object in place, and the optional keeps it alive
      // until put has been called.
      std::optional<JavaObject> v;
      if (auto* text = std::get_if<std::string>(&value)) {
        v.emplace(JavaObject::New("java.lang.String", {*text}));
      } else if (auto* number = std::get_if<double>(&value)) {
        // Uses the java.lang.Double constructor that parses a string, so the number is first
        // written as text.
        v.emplace(JavaObject::New("java.lang.Double", {platform::ToText(*number)}));
      } else {
        // Booleans travel as the Java strings "true" and "false", not as java.lang.Boolean, so the
        // receiver sees them as text.
        v.emplace(JavaObject::New("java.lang.String", {std::string(std::get<bool>(value) ? "true" : "false")}));
      }
      map.Call("put", {k.AsValue(), v->AsValue()});
    }
    // Goes to Call_Android directly, without the range check in CallSdk_Function, so CustomEvent
    // must keep its entry in the name table. The map handle stays in scope until the call has
    // returned.
    Call_Android(AndroidCall_InterFaceNames[static_cast<size_t>(Call_InterfaceName::CustomEvent) - 1],
                 {eventKey, map.AsValue()});
  } catch (const std::exception& e) {
    Debug::LogError("Call ERROR:" + platform::LogSafe(e.what()));
  }
}

void SDKSuper::CheckBind() {
  Debug::LogWarning("--------Check Bind--------");
  CallSdk_Function(Call_InterfaceName::CheckBind);
}

void SDKSuper::FacebookShare() {
  Debug::LogWarning("--------Share Facebook--------");
  CallSdk_Function(Call_InterfaceName::FacebookShare);
}

void SDKSuper::FacebookSharePicture() {
  Debug::LogWarning("--------Share Facebook Screenshot--------");
  CallSdk_Function(Call_InterfaceName::FacebookSharePicture);
}

void SDKSuper::FacebookInvite() {
  Debug::LogWarning("--------Invite Facebook Friend--------");
  CallSdk_Function(Call_InterfaceName::FacebookInvite);
}

void SDKSuper::FacebookGetInfo() {
  Debug::LogWarning("--------Get Facebook PlayerInfo--------");
  CallSdk_Function(Call_InterfaceName::FacebookGetInfo);
}

void SDKSuper::LogEvent(const std::string& eventKey, const std::string& paraStr) {
  Debug::LogWarning("--------LogEvent--------" + platform::LogSafe(paraStr));
  // The operation is called PostEvent on this side of the table, although the method is LogEvent.
  CallSdk_Function(Call_InterfaceName::PostEvent, {eventKey, paraStr});
}

void SDKSuper::FacebookEvent(const std::string& dicJson) {
  Debug::LogWarning("--------Facebook Event--------" + platform::LogSafe(dicJson));
  CallSdk_Function(Call_InterfaceName::FacebookEvent, {dicJson});
}

void SDKSuper::AppsFlyer(const std::string& eventKey, const std::string& strValue) {
  Debug::LogWarning("--------AppsFlyer--------");
  CallSdk_Function(Call_InterfaceName::AppsFlyer, {eventKey, strValue});
}

void SDKSuper::Evaluate(const std::string& /*strValue: the store's own page needs none*/) {
  Debug::LogWarning("--------Evaluate--------");
  CallSdk_Function(Call_InterfaceName::Evaluate);
}

void SDKSuper::Copy(const std::string& str) {
  Debug::LogWarning(platform::LogSafe(str));
  CallSdk_Function(Call_InterfaceName::CopyText, {str});
}

void SDKSuper::JumpBrowser(const std::string& str) { CallSdk_Function(Call_InterfaceName::JumpBrowser, {str}); }

// ---- The static reads.

std::string SDKSuper::GetChannel() {
  // The result may be absent or empty, and both lead to the default channel. The test for a value
  // has to come first, since the text is read through the optional.
  std::optional<std::string> id = CallSdk_GetStrValue(CallGetValue_InterfaceName::GetChannel, "");
  return id && !id->empty() ? *id : std::string(DefaultChannel);
}

std::string SDKSuper::GetLoginMark() {
  std::optional<std::string> mark = CallSdk_GetStrValue(CallGetValue_InterfaceName::GetLoginMark, "");
  return mark && !mark->empty() ? *mark : DebugConsts::LoginMark;
}

bool SDKSuper::GetNormalGame() {
  // Only the exact text "1" counts as true. An absent result compares unequal to it, so a failed
  // call gives false, as do "" and "true".
  return CallSdk_GetStrValue(CallGetValue_InterfaceName::CommonFuc, "GetNormalGame") == "1";
}

float SDKSuper::GetPhoneCurrentEnergy() {
  // Asks the Java side anew on each call; Init does not store this value.
  return CallSdk_GetFloatValue(CallGetValue_InterfaceName::GetPhoneCurrentEnergy, 1.0f);
}

// ---- The calls themselves.

void SDKSuper::CallSdk_Function(Call_InterfaceName code, std::vector<Value> params) {
  const auto index = static_cast<int32_t>(code) - 1;
  if (index < 0 || index >= static_cast<int32_t>(AndroidCall_InterFaceNames.size())) {
    // The operations outside the name table have no activity method to call.
    Debug::LogWarning("SDK operation " + std::to_string(static_cast<int32_t>(code)) + " has no Android method");
    return;
  }
  Call_Android(AndroidCall_InterFaceNames[static_cast<size_t>(index)], std::move(params));
}

// Calls a method of the current activity by name and waits for no result. On the editor platforms
// only the log line is written, since there is no Java side to call.
void SDKSuper::Call_Android(std::string_view funcName, std::vector<Value> params) {
  Debug::LogWarning("Call_Android 1:" + std::string(funcName));
  if (platform::Application::isEditor) return;
  try {
    // Both handles go at the end of the block, whatever the call does.
    JavaObject player = JavaObject::PlayerClass();
    // Looked up for each call instead of being kept, so the call goes to the activity that is
    // current at that moment.
    JavaObject activity = player.GetStatic("currentActivity");
    Plain("-------Call 1---------:" + std::string(funcName));
    activity.Call(funcName, std::move(params));
  } catch (const std::exception& e) {
    // Swallows the error after logging it, so the request simply has no effect and the game goes
    // on. Exceptions not derived from std::exception still pass through.
    Debug::LogError("Call ERROR:" + platform::LogSafe(e.what()));
  }
}

// The second parameter has two roles. For CommonFuc it is the argument sent to Java, as
// "GetNormalGame" is; for codes without a string method it is returned as it came.
std::optional<std::string> SDKSuper::CallSdk_GetStrValue(CallGetValue_InterfaceName code, std::string defaultValue) {
  switch (code) {
    case CallGetValue_InterfaceName::GetChannel:
    case CallGetValue_InterfaceName::GetLoginMark:
      // The default is not used here: a failed call gives nullopt, and GetChannel and GetLoginMark
      // choose their own fallback.
      return CallStatic_Android(AndroidCallGetValue_InterFaceNames[static_cast<size_t>(code) - 1], {});
    case CallGetValue_InterfaceName::CommonFuc:
      return CallStatic_Android(AndroidCallGetValue_InterFaceNames[3], {Value(std::move(defaultValue))});
    default: return defaultValue;
  }
}

float SDKSuper::CallSdk_GetFloatValue(CallGetValue_InterfaceName code, float defaultValue) {
  // Any other code returns the default without a call to Java.
  if (code != CallGetValue_InterfaceName::GetPhoneCurrentEnergy) return defaultValue;
  return CallStaticFloat_Android(AndroidCallGetValue_InterFaceNames[2]);
}

// Calls a static method of the bridge class, so no activity is needed. nullopt stands for the
// editor platforms and for a call that threw; the reason is only in the log.
std::optional<std::string> SDKSuper::CallStatic_Android(std::string_view funcName, std::vector<Value> params) {
  Debug::LogWarning("SDKSuper CommonCallStatic:" + std::string(funcName));
  if (platform::Application::isEditor) return std::nullopt;
  try {
    return JavaObject::Class(BridgeClassName).CallStaticString(funcName, std::move(params));
  } catch (const std::exception& e) {
    Debug::LogError("CommonCallStatic ERROR:" + platform::LogSafe(e.what()));
    return std::nullopt;
  }
}

// The counterpart of CallStatic_Android for a method without arguments that returns a float.
float SDKSuper::CallStaticFloat_Android(std::string_view funcName) {
  Debug::LogWarning("SDKSuper CommonCallStatic:" + std::string(funcName));
  if (platform::Application::isEditor) return 0.0f;
  try {
    return JavaObject::Class(BridgeClassName).CallStaticFloat(funcName);
  } catch (const std::exception& e) {
    Debug::LogError("CommonCallStatic ERROR:" + platform::LogSafe(e.what()));
    return 0.0f;
  }
}

// ---- The platform bridges.

namespace {

// Bridge is deduced as the concrete class, so a getter redeclared there would be chosen over the
// one in SDKSuper. The three reads are independent: if one fails it takes its own fallback and the
// others still run.
template <class Bridge>
void ReadValues(Bridge& b, std::string& channel, std::string& mark, bool& normal) {
  channel = b.GetChannel();
  mark = b.GetLoginMark();
  normal = b.GetNormalGame();
}

}  // namespace

// Overwrites the values set at construction, so the stored channel, login mark and game mode
// reflect the Java side only after this has run. SDK::Init calls it right after creating the
// bridge.
void SDKAndroid::Init() {
  ReadValues(*this, channelID, loginMark, normalGame);
  Debug::LogWarning("SDKAndroid channelId:" + platform::LogSafe(channelID));
}

void SDKIOS::Init() {
  ReadValues(*this, channelID, loginMark, normalGame);
  Debug::LogWarning("SDKIOS channelId:" + platform::LogSafe(channelID));
}

void SDKPC::Init() {
  ReadValues(*this, channelID, loginMark, normalGame);
  Debug::LogWarning("SDKPC channelId:" + platform::LogSafe(channelID));
}

// Ends the game through Util directly, without a call to the Android activity as in
// SDKSuper::OnExit.
void SDKPC::OnExit() { Corvane::Util::ExitGame(); }
