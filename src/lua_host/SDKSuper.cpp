#include "lua_host/SDKSuper.h"

#include <utility>

#include "platform/core/Application.h"
#include "settings/Debug.h"
#include "settings/DebugConsts.h"
#include "settings/LogUtils.h"

using platform::android::Interop;
using platform::android::Value;

SDKSuper::SDKSuper() : loginMark(DebugConsts::LoginMark) {}

void SDKSuper::OnExit() { CallSdk_Function(Call_InterfaceName::Exit); }

std::string SDKSuper::GetChannel() {
  std::optional<std::string> id = CallSdk_GetStrValue(CallGetValue_InterfaceName::GetChannel, "");
  return id && !id->empty() ? *id : std::string(DefaultChannel);
}

std::string SDKSuper::GetLoginMark() {
  std::optional<std::string> mark = CallSdk_GetStrValue(CallGetValue_InterfaceName::GetLoginMark, "");
  return mark && !mark->empty() ? *mark : DebugConsts::LoginMark;
}

bool SDKSuper::GetNormalGame() {
  return CallSdk_GetStrValue(CallGetValue_InterfaceName::CommonFuc, "GetNormalGame") == "1";
}

void SDKSuper::CallSdk_Function(Call_InterfaceName code, std::vector<Value> params) {
  const auto index = static_cast<int32_t>(code) - 1;
  if (index < 0 || index >= static_cast<int32_t>(AndroidCall_InterFaceNames.size())) {
    // The operations outside the name table have no activity method to call.
    Debug::LogWarning("SDK operation " + std::to_string(static_cast<int32_t>(code)) + " has no Android method");
    return;
  }
  Call_Android(AndroidCall_InterFaceNames[static_cast<size_t>(index)], std::move(params));
}

void SDKSuper::Call_Android(std::string_view funcName, std::vector<Value> params) {
  Debug::LogWarning("Call_Android 1:" + std::string(funcName));
  if (platform::Application::isEditor) return;
  LogUtils::Log("-------Call 1---------:" + std::string(funcName), "");
  try {
    Interop::CallActivity(funcName, std::move(params));
  } catch (const std::exception& e) {
    Debug::LogError(std::string("Call ERROR:") + e.what());
  }
}

std::optional<std::string> SDKSuper::CallSdk_GetStrValue(CallGetValue_InterfaceName code, std::string defaultValue) {
  Value answer;
  switch (code) {
    case CallGetValue_InterfaceName::GetChannel:
    case CallGetValue_InterfaceName::GetLoginMark:
      answer = CallStatic_Android(AndroidCallGetValue_InterFaceNames[static_cast<size_t>(code) - 1], {});
      break;
    case CallGetValue_InterfaceName::CommonFuc:
      answer = CallStatic_Android(AndroidCallGetValue_InterFaceNames[3], {Value(std::move(defaultValue))});
      break;
    default: return defaultValue;
  }
  if (auto* text = std::get_if<std::string>(&answer)) return std::move(*text);
  return std::nullopt;
}

Value SDKSuper::CallStatic_Android(std::string_view funcName, std::vector<Value> params) {
  Debug::LogWarning("SDKSuper CommonCallStatic:" + std::string(funcName));
  if (platform::Application::isEditor) return {};
  try {
    return Interop::CallStatic(BridgeClassName, funcName, std::move(params));
  } catch (const std::exception& e) {
    Debug::LogError(std::string("CommonCallStatic ERROR:") + e.what());
    return {};
  }
}

void SDKAndroid::Init() {
  channelID = GetChannel();
  loginMark = GetLoginMark();
  normalGame = GetNormalGame();
  Debug::LogWarning("SDKAndroid channelId:" + platform::LogSafe(channelID));
}
