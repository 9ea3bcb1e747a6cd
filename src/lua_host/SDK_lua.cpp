// What Lua sees of the channel SDK: the facade `SDK` (its requests, values,
// `Instance`, `sdkCallbackCtrl`, `IsInitSdkSuccess`), the dispatcher
// `SDKCallback` with `SDKCallback.PlatformStatus`, and the payload records
// `PayParam`, `PlayerInfo`, `EmailInfo` (a constructor taking every field in
// order, the fields, `ToJsonString`). A nil text is an absent text.

#include <algorithm>
#include <string>
#include <utility>

#include "lua_host/LuaBindings.h"
#include "lua_host/SDK.h"
#include "platform/lua/Bind.h"
#include "settings/Debug.h"

namespace lua = platform::lua;

namespace {

// The filler of a custom event: Lua's function gets a fresh table, fills it
// ("lv" = 12, "name" = "Ace"), and its entries become the event's parameters
// in the order of their names (a Lua table keeps no order of its own).
SDKSuper::EventFiller FillerOf(const lua::LuaFunction& fn) {
  if (!fn.valid()) return {};
  return [fn](SDKSuper::EventParams& params) {
    lua::LuaState* state = fn.state();
    if (state == nullptr) return;
    lua_State* L = state->L();
    lua_newtable(L);
    lua::LuaTable table(state->PopRef());
    fn.Call(table);
    table.Push(L);
    lua_pushnil(L);
    while (lua_next(L, -2) != 0) {
      // Copies: lua_tostring on the key itself would confuse lua_next.
      lua_pushvalue(L, -2);
      const int keyType = lua_type(L, -1);
      std::string key;
      if (keyType == LUA_TSTRING || keyType == LUA_TNUMBER) {
        size_t n = 0;
        const char* k = lua_tolstring(L, -1, &n);
        key.assign(k, n);
      }
      lua_pop(L, 1);
      if (key.empty() && keyType != LUA_TSTRING) {
        Debug::LogWarning("CustomEvent: a parameter without a text name is left out");
      } else {
        switch (lua_type(L, -1)) {
          case LUA_TSTRING: {
            size_t n = 0;
            const char* v = lua_tolstring(L, -1, &n);
            params.emplace_back(key, std::string(v, n));
            break;
          }
          case LUA_TNUMBER: params.emplace_back(key, static_cast<double>(lua_tonumber(L, -1))); break;
          case LUA_TBOOLEAN: params.emplace_back(key, lua_toboolean(L, -1) != 0); break;
          default: Debug::LogWarning("CustomEvent: the parameter " + key + " is no text, number or boolean; left out");
        }
      }
      lua_pop(L, 1);
    }
    lua_pop(L, 1);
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

void RegisterSDKLua() {
  static const bool added = (lua::Registry::Add(BindSDK), true);
  (void)added;
}
