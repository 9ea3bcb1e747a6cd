#pragma once
// The platform bridges of the channel SDK: calls by method name on the
// current Android activity and static calls on the bridge class of the
// Android side. SDKAndroid is the one the start creates.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/android/Interop.h"

class SDKSuper {
 public:
  // The activity operations; the value minus 1 indexes AndroidCall_InterFaceNames.
  // The values above 25 have no activity method name.
  enum class Call_InterfaceName : int32_t {
    AutoLogin = 1,
    Login = 2,
    LoginOut = 3,
    SwitchAccount = 4,
    Pay = 5,
    EnterGame = 6,
    CreateRole = 7,
    LvUp = 8,
    ExiteServer = 9,
    Exit = 10,
    GoogleLogin = 11,
    FacebookLogin = 12,
    NaverLogin = 13,
    VisitorLogin = 14,
    TwitterLogin = 15,
    ShowUserCenter = 16,
    CopyText = 17,
    JumpBrowser = 18,
    EditEmail = 19,
    GameDuration = 20,
    CustomEvent = 21,
    BindSocialAccounts = 22,
    UnBindSocialAccounts = 23,
    PayStatic = 24,
    Evaluate = 25,
    AppleLogin = 101,
    CheckBind = 103,
    FacebookShare = 104,
    FacebookSharePicture = 105,
    FacebookInvite = 106,
    FacebookGetInfo = 107,
    FacebookEvent = 108,
    PostEvent = 109,
    AppsFlyer = 110,
  };

  // The static getters; the value minus 1 indexes AndroidCallGetValue_InterFaceNames.
  enum class CallGetValue_InterfaceName : int32_t {
    GetChannel = 1,
    GetLoginMark = 2,
    GetPhoneCurrentEnergy = 3,
    CommonFuc = 4,
  };

  static constexpr std::array<std::string_view, 25> AndroidCall_InterFaceNames = {
      "AutoLogin",     "Login",         "LoginOut",      "SwitchAccount",  "Pay",
      "EnterGame",     "CreateRole",    "LvUp",          "ExiteServer",    "Exit",
      "GoogleLogin",   "FacebookLogin", "NaverLogin",    "VisitorLogin",   "TwitterLogin",
      "ShowUserCenter", "CopyText",     "JumpBrowser",   "EditEmail",      "GameDuration",
      "CustomEvent",   "BindSocialAccounts", "UnBindSocialAccounts", "PayStatic", "Evaluate"};
  static constexpr std::array<std::string_view, 4> AndroidCallGetValue_InterFaceNames = {
      "GetChannel", "GetLoginMark", "GetPhoneCurrentEnergy", "OnCommonFuc"};

  // The class of the Android side that holds the static getters.
  static constexpr std::string_view BridgeClassName = "com.palvor.rovuruva.common";
  static constexpr std::string_view DefaultChannel = "1010";

  SDKSuper();
  virtual ~SDKSuper() = default;
  SDKSuper(const SDKSuper&) = delete;
  SDKSuper& operator=(const SDKSuper&) = delete;

  const std::string& ChannelID() const { return channelID; }
  const std::string& LoginMark() const { return loginMark; }
  bool NormalGame() const { return normalGame; }

  virtual void Init() {}
  virtual void OnExit();
  // The static reads: the channel id ("1010" for an absent or empty answer),
  // the login mark (DebugConsts::LoginMark likewise) and the normal-game flag
  // (true only for the answer "1").
  virtual std::string GetChannel();
  virtual std::string GetLoginMark();
  virtual bool GetNormalGame();

 protected:
  // An activity operation by its code; failures are logged, never thrown.
  void CallSdk_Function(Call_InterfaceName code, std::vector<platform::android::Value> params = {});
  void Call_Android(std::string_view funcName, std::vector<platform::android::Value> params);
  // A text getter by its code: GetChannel and GetLoginMark without
  // parameters, CommonFuc with `defaultValue` as its one parameter; any other
  // code gives defaultValue without a call. None when the call fails or
  // answers anything but a text.
  [[nodiscard]] std::optional<std::string> CallSdk_GetStrValue(CallGetValue_InterfaceName code, std::string defaultValue);
  platform::android::Value CallStatic_Android(std::string_view funcName, std::vector<platform::android::Value> params);

  std::string channelID{DefaultChannel};
  std::string loginMark;
  bool normalGame = false;
};

class SDKAndroid : public SDKSuper {
 public:
  void Init() override;
};
