// What Lua sees of the channel SDK: the facade `SDK` (its requests, values,
// `Instance`, `sdkCallbackCtrl`, `IsInitSdkSuccess`), the dispatcher
// `SDKCallback` with `SDKCallback.PlatformStatus`, and the payload records
// `PayParam`, `PlayerInfo`, `EmailInfo` (a constructor taking every field in
// order, the fields, `ToJsonString`). A nil text is an absent text.

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>
#include <variant>

#include "lua_host/LuaBindings.h"
#include "lua_host/SDK.h"
#include "platform/core/Text.h"
#include "platform/lua/Bind.h"
#include "settings/Debug.h"

namespace lua = platform::lua;

namespace {

// A number key as Lua writes it as text ("%.14g").
std::string NumberKey(double number) {
  char text[32];
  std::snprintf(text, sizeof text, "%.14g", number);
  return text;
}

// The filler of a custom event: Lua's function gets a fresh table, fills it
// ("lv" = 12, "name" = "Ace"), and its entries become the event's parameters
// in the order of their names (a Lua table keeps no order of its own).
SDKSuper::EventFiller FillerOf(const lua::LuaFunction& fn) {
  if (!fn.valid()) return {};
  return [fn](SDKSuper::EventParams& params) {
    lua::LuaState* state = fn.state();
    if (state == nullptr || state->disposed()) return;
    lua::LuaTable table = state->NewTable();
    fn.Call(table);
    for (const auto& [k, value] : table.Entries()) {
      std::string key;
      if (const auto* text = std::get_if<std::string>(&k)) {
        key = *text;
      } else if (const auto* number = std::get_if<double>(&k)) {
        key = NumberKey(*number);
      } else {
        Debug::LogWarning("CustomEvent: a parameter without a text name is left out");
        continue;
      }
      if (const auto* text = std::get_if<std::string>(&value)) {
        params.emplace_back(key, *text);
      } else if (const auto* number = std::get_if<double>(&value)) {
        params.emplace_back(key, *number);
      } else if (const auto* flag = std::get_if<bool>(&value)) {
        params.emplace_back(key, *flag);
      } else {
        Debug::LogWarning("CustomEvent: the parameter " + platform::LogSafe(key) +
                          " is no text, number or boolean; left out");
      }
    }
    std::stable_sort(params.begin(), params.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  };
}

void BindSDK(lua::LuaState& s) {
  using T = SdkText;
  lua::Class<PayParam>(s, "PayParam")
      .Constructor<T, int32_t, T, T, int32_t, int32_t, T, T, T, T>()
      .Field("uid", &PayParam::uid)
      .Field("serverId", &PayParam::serverId)
      .Field("playerId", &PayParam::playerId)
      .Field("productId", &PayParam::productId)
      .Field("price", &PayParam::price)
      .Field("extraProductId", &PayParam::extraProductId)
      .Field("serverName", &PayParam::serverName)
      .Field("description", &PayParam::description)
      .Field("detail", &PayParam::detail)
      .Field("roleName", &PayParam::roleName)
      .Method("ToJsonString", &PayParam::ToJsonString);
  lua::Class<PlayerInfo>(s, "PlayerInfo")
      .Constructor<T, T, int32_t, int64_t, int32_t, T, int32_t, int64_t, T, T, T, int32_t, int32_t, int32_t, T, int32_t,
                   int32_t, T, int32_t, T>()
      .Field("roleId", &PlayerInfo::roleId)
      .Field("roleName", &PlayerInfo::roleName)
      .Field("roleLevel", &PlayerInfo::roleLevel)
      .Field("roleCTime", &PlayerInfo::roleCTime)
      .Field("serverId", &PlayerInfo::serverId)
      .Field("serverName", &PlayerInfo::serverName)
      .Field("vipLevel", &PlayerInfo::vipLevel)
      .Field("roleLevelUpTime", &PlayerInfo::roleLevelUpTime)
      .Field("chapter", &PlayerInfo::chapter)
      .Field("gender", &PlayerInfo::gender)
      .Field("profession", &PlayerInfo::profession)
      .Field("professionId", &PlayerInfo::professionId)
      .Field("power", &PlayerInfo::power)
      .Field("balanceId", &PlayerInfo::balanceId)
      .Field("balanceName", &PlayerInfo::balanceName)
      .Field("balanceNum", &PlayerInfo::balanceNum)
      .Field("partyId", &PlayerInfo::partyId)
      .Field("partyName", &PlayerInfo::partyName)
      .Field("partyProfessionId", &PlayerInfo::partyProfessionId)
      .Field("partyProfessionName", &PlayerInfo::partyProfessionName)
      .Method("ToJsonString", &PlayerInfo::ToJsonString);
  lua::Class<EmailInfo>(s, "EmailInfo")
      .Constructor<T, T, T>()
      .Field("address", &EmailInfo::address)
      .Field("subject", &EmailInfo::subject)
      .Field("text", &EmailInfo::text)
      .Method("ToJsonString", &EmailInfo::ToJsonString);

  using S = SDKCallback::PlatformStatus;
  lua::Class<SDKCallback>(s, "SDKCallback")
      .Constructor<>()
      .Method("MsgFromSDK", &SDKCallback::MsgFromSDK)
      .Method("ChangePlatformStatus", &SDKCallback::ChangePlatformStatus)
      .Method("NewAccountTrack", &SDKCallback::NewAccountTrack)
      .Property("LoginData", &SDKCallback::loginData);
  lua::Enum<S>(s, "SDKCallback.PlatformStatus",
               {{"None", S::None},
                {"Init", S::Init},
                {"Logining", S::Logining},
                {"Login", S::Login},
                {"LoginOuting", S::LoginOuting},
                {"LoginFail", S::LoginFail},
                {"LoginOutSuccess", S::LoginOutSuccess},
                {"LoginOutFail", S::LoginOutFail}});

  lua::Class<SDK>(s, "SDK")
      .Constructor<>()
      .StaticField("Instance", &SDK::Instance)
      .Field("sdkCallbackCtrl", &SDK::sdkCallbackCtrl)
      .Property("IsInitSdkSuccess", &SDK::IsInitSdkSuccess)
      .Method("Init", &SDK::Init)
      .Method("AutoLogin", &SDK::AutoLogin)
      .Method("Login", &SDK::Login)
      .Method("GoogleLogin", &SDK::GoogleLogin)
      .Method("AppleLogin", &SDK::AppleLogin)
      .Method("FacebookLogin", &SDK::FacebookLogin)
      .Method("TwitterLogin", &SDK::TwitterLogin)
      .Method("NaverLogin", &SDK::NaverLogin)
      .Method("VisitorLogin", &SDK::VisitorLogin)
      .Method("LoginOut", &SDK::LoginOut)
      .Method("Pay", &SDK::Pay)
      .Method("PayStatic", &SDK::PayStatic)
      .Method("GetIsIOS", &SDK::GetIsIOS)
      .Method("InitCallBack", &SDK::InitCallBack)
      .Method("OnEnterGame", &SDK::OnEnterGame)
      .Method("OnExiteServer", &SDK::OnExiteServer)
      .Method("OnCreateRole", &SDK::OnCreateRole)
      .Method("OnLvUp", &SDK::OnLvUp)
      .Method("OnExit", &SDK::OnExit)
      .Method("OnSwitchAccount", &SDK::OnSwitchAccount)
      .Method("OnShowUserCenter", &SDK::OnShowUserCenter)
      .Method("OnCommonFuc", &SDK::OnCommonFuc)
      .Method("GetChannel", &SDK::GetChannel)
      .Method("GetSDKLoginMark", &SDK::GetSDKLoginMark)
      .Method("GetSDKNormalGame", &SDK::GetSDKNormalGame)
      .Method("GetLoginData", &SDK::GetLoginData)
      .Method("GetPhoneCurrentEnergy", &SDK::GetPhoneCurrentEnergy)
      .Method("GetPackMark", &SDK::GetPackMark)
      .Method("NewAccountTrack", &SDK::NewAccountTrack)
      .Method("Copy", &SDK::Copy)
      .Method("JumpBrowser", &SDK::JumpBrowser)
      .Method("EditEmail", &SDK::EditEmail)
      .Method("BindSocialAccounts", &SDK::BindSocialAccounts)
      .Method("UnBindSocialAccounts", &SDK::UnBindSocialAccounts)
      .Method("CustomEvent",
              [](SDK& sdk, const std::string& key, const lua::LuaFunction& fn) { sdk.CustomEvent(key, FillerOf(fn)); })
      .Method("FacebookCheckBind", &SDK::FacebookCheckBind)
      .Method("FacebookShare", &SDK::FacebookShare)
      .Method("FacebookSharePicture", &SDK::FacebookSharePicture)
      .Method("FacebookInvite", &SDK::FacebookInvite)
      .Method("FacebookGetInfo", &SDK::FacebookGetInfo)
      .Method("LogEvent", &SDK::LogEvent)
      .Method("FacebookEvent", &SDK::FacebookEvent)
      .Method("AppsFlyer", &SDK::AppsFlyer)
      .Method("Evaluate", &SDK::Evaluate);
}

}  // namespace

void RegisterSDKLua() { lua::Registry::AddOnce({BindSDK}); }
