#pragma once
// The edition and feature switches. The one run-time choice is `appType`;
// every property below is derived from it (and from the settings file) on
// each read, so a change of edition takes effect at once everywhere.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/GlobalState.h"

class GameDefine {
 public:
  // The edition. Stored as decimal text under PrefsLanguageKey; a stored
  // number that names no edition is kept as it is (it derives Inner/Normal).
  enum class AppType : int32_t {
    Inner = 1,
    IOS = 1001,
    IOS_WEPR = 1002,
    IOS_LOMT = 1003,
    IOS_VUNRA = 1004,
    GT_IOS = 1101,
    OverSea_EN_IOS = 1102,
    OverSea_KOR_IOS = 1103,
    Andorid = 2001,
    GT_Android = 2101,
    OverSea_EN_Android = 2102,
    OverSea_KOR_Android = 2103,
    OverSea_JP_Android = 2201,
    OverSea_JP_IOS = 2202,
  };

  enum class ServerType : int32_t {
    Inner = 1,
    Release = 2,
    GT = 3,
    OverSea_En = 101,
    OverSea_Kor = 102,
    OverSea_Jp = 103,
  };

  enum class ProductType : int32_t {
    Normal = 1,
    WEPR = 2,
    GT = 3,
    LOMT = 4,
    VUNRA = 5,
    OverSea_En = 101,
    OverSea_Kor = 102,
    OverSea_Jp = 103,
  };

  enum class ReadConfigType : int32_t {
    Normal = 1,
    Main = 2,
    OverSea = 3,
    OverSea_En = 4,
  };

  // The click sound a UI widget asks Lua to play.
  enum class UISoundType : int32_t {
    None = 1,
    Click = 2,
    ChangeValue = 3,
    Receive = 4,
    Tab = 5,
    MainView = 6,
    Back = 7,
    Sure = 8,
  };

  // Seconds a press must last to count as a long press.
  static constexpr float LongPressTime = 0.15f;
  static constexpr bool IsForceNotUpdate = false;
  static constexpr bool IsForceUpdateTest = false;
  // The asset folder mark.
  static constexpr std::string_view extra_mark = "hdlq";

  // Replaced by the server configuration's "isDebug".
  static inline bool IsForceDebug = true;
  static inline bool IsUseMultLanguage = false;
  // Copied into the server configuration's limit mark.
  static inline std::string UseLimitServerCfg;
  static inline std::string PrefsLanguageKey = "PrefsLanguageKey";
  // Inner until the localization starts and calls SetUserLanguage.
  static inline AppType appType = AppType::Inner;
  static inline bool IsSuppyNaverLogin = false;
  // While set, bundles, "config.txt" and the hot-update lists are enciphered
  // and the local text files carry ".bytes". GameConsts takes its folders from
  // the value at its first use; later changes do not move them.
  static inline bool IsAssetsEncryption = false;

  // The stored edition when the preference holds a number above 0, else the
  // default overseas edition chosen by the server configuration's languageFix.
  static AppType GetUserLanguage();
  static void SetUserLanguage() { appType = GetUserLanguage(); }

  // The server configuration installs this to expose its "languageFix"; with
  // nothing installed the fix reads as empty text.
  using LanguageFixSource = std::function<std::string()>;
  static void SetLanguageFixSource(LanguageFixSource source);

  // ---- Derived on every read.
  // Only the GT Android edition downloads the whole resource package.
  static bool IsDownloadPackage() { return appType == AppType::GT_Android; }
  // "hdlq", or "hdlq/dc" while IsAssetsEncryption is on.
  static std::string ExtraMark();
  static ServerType curServerType();
  static ProductType curProductType();
  static bool IsOverSeaPackage();
  // Every edition reads its configuration tables the overseas way.
  static ReadConfigType curReadConfigType() { return ReadConfigType::OverSea; }
  // The server configuration's base address, ending in "/config/<Plalform>/".
  static std::string ServercfgStaUrl();
  // The server configuration's name, sent as "?ver=".
  static std::string ServercfgUrl();

  // Puts every static back to its initial value and removes the languageFix
  // source. platform::GlobalState::Reset() runs it; a test may also run it
  // alone to start the statics afresh mid-test.
  static void ResetStatics();

 private:
  static inline const bool resetRegistered_ = platform::GlobalState::Register("GameDefine", &ResetStatics);
};
