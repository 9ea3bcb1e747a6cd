#pragma once
// The platform bridges of the channel SDK: calls by method name on the
// current Android activity and static calls on the bridge class of the
// Android side. SDKAndroid is the one the start creates.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "lua_host/SDKPayload.h"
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

  static constexpr std::array<std::string_view, 25> AndroidCall_InterFaceNames = {"AutoLogin",
                                                                                  "Login",
                                                                                  "LoginOut",
                                                                                  "SwitchAccount",
                                                                                  "Pay",
                                                                                  "EnterGame",
                                                                                  "CreateRole",
                                                                                  "LvUp",
                                                                                  "ExiteServer",
                                                                                  "Exit",
                                                                                  "GoogleLogin",
                                                                                  "FacebookLogin",
                                                                                  "NaverLogin",
                                                                                  "VisitorLogin",
                                                                                  "TwitterLogin",
                                                                                  "ShowUserCenter",
                                                                                  "CopyText",
                                                                                  "JumpBrowser",
                                                                                  "EditEmail",
                                                                                  "GameDuration",
                                                                                  "CustomEvent",
                                                                                  "BindSocialAccounts",
                                                                                  "UnBindSocialAccounts",
                                                                                  "PayStatic",
                                                                                  "Evaluate"};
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

  // What a custom analytics event carries: names and values in the order
  // the filler added them (texts, numbers, booleans; anything else is left
  // out with a warning).
  using EventParams = std::vector<std::pair<std::string, std::variant<std::string, double, bool>>>;
  using EventFiller = std::function<void(EventParams&)>;

  // The operations, in the order the SDK layer lists them. Each logs as the
  // SDK layer expects and calls the activity method of its code; a code
  // without a method name (above 25) is logged and calls nothing. Failures
  // of the Android side are logged, never thrown.
  virtual void Init() {}
  virtual void AutoLogin();
  virtual void Login();
  virtual void GoogleLogin();
  virtual void AppleLogin();
  virtual void FacebookLogin();
  virtual void TwitterLogin();
  virtual void NaverLogin();
  virtual void VisitorLogin();
  virtual void LoginOut();
  virtual void OnSwitchAccount();
  virtual void OnShowUserCenter();
  // Logs the mark and returns the answer of the static "OnCommonFuc" for it;
  // "" when there is none.
  virtual std::string OnCommonFuc(const std::string& mark);
  virtual void Pay(const PayParam& param);
  virtual void PayStatic(const std::string& data);
  virtual void OnEnterGame(const PlayerInfo& info);
  virtual void OnExiteServer(const PlayerInfo& info);
  virtual void OnCreateRole(const PlayerInfo& info);
  virtual void OnLvUp(const PlayerInfo& info);
  virtual void OnGameDuration(const PlayerInfo& info, const std::string& duration);
  virtual void OnExit();
  // Nothing without a filler; otherwise the filler fills the parameters,
  // which go to "CustomEvent" as an Android-side hash map: texts as strings,
  // numbers as doubles built from their text form, booleans as the strings
  // "true" and "false".
  virtual void CustomEvent(const std::string& eventKey, const EventFiller& addParaCb);
  virtual void CheckBind();
  virtual void FacebookShare();
  virtual void FacebookSharePicture();
  virtual void FacebookInvite();
  virtual void FacebookGetInfo();
  virtual void LogEvent(const std::string& eventKey, const std::string& paraStr);
  virtual void FacebookEvent(const std::string& dicJson);
  virtual void AppsFlyer(const std::string& eventKey, const std::string& strValue);
  virtual void Evaluate(const std::string& strValue);
  virtual void Copy(const std::string& str);
  virtual void JumpBrowser(const std::string& str);
  virtual void EditEmail(const EmailInfo& info);
  // The static reads: the channel id ("1010" for an absent or empty answer),
  // the login mark (DebugConsts::LoginMark likewise) and the normal-game flag
  // (true only for the answer "1").
  virtual std::string GetChannel();
  virtual std::string GetLoginMark();
  virtual bool GetNormalGame();
  // The static "GetPhoneCurrentEnergy" (the battery level); 0 when the call fails.
  virtual float GetPhoneCurrentEnergy();
  virtual std::string GetPackMark() { return ""; }
  virtual void BindSocialAccounts(const std::string& loginType);
  virtual void UnBindSocialAccounts();

 protected:
  // An activity operation by its code; failures are logged, never thrown.
  void CallSdk_Function(Call_InterfaceName code, std::vector<platform::android::Value> params = {});
  void Call_Android(std::string_view funcName, std::vector<platform::android::Value> params);
  // A text getter by its code: GetChannel and GetLoginMark without
  // parameters, CommonFuc with `defaultValue` as its one parameter; any other
  // code gives defaultValue without a call. None when the call fails or
  // answers anything but a text.
  [[nodiscard]] std::optional<std::string> CallSdk_GetStrValue(CallGetValue_InterfaceName code,
                                                               std::string defaultValue);
  // A float getter by its code: GetPhoneCurrentEnergy without parameters;
  // any other code gives defaultValue without a call; 0 when the call fails.
  [[nodiscard]] float CallSdk_GetFloatValue(CallGetValue_InterfaceName code, float defaultValue);
  // A static method of the bridge class, answering a text or a float (the
  // empty value, none or 0, when it fails or on the editor platforms).
  [[nodiscard]] std::optional<std::string> CallStatic_Android(std::string_view funcName,
                                                              std::vector<platform::android::Value> params);
  [[nodiscard]] float CallStaticFloat_Android(std::string_view funcName);

  std::string channelID{DefaultChannel};
  std::string loginMark;
  bool normalGame = false;
};

// The bridge the start creates on every platform but the editor's.
class SDKAndroid : public SDKSuper {
 public:
  void Init() override;
};

// Variants the start never creates, with the same start.
class SDKIOS : public SDKSuper {
 public:
  void Init() override;
};

class SDKPC : public SDKSuper {
 public:
  void Init() override;
  // The desktop has no SDK exit: the game handles it like the back key.
  void OnExit() override;
};
