#pragma once
// The client's remote configuration: fetched once at start, held for the
// whole run. One JSON object of text values, with optional override sections
// for the current language, the channel, the platform package and a limited
// edition.
//
// Only an answer with a 2xx status whose text is a JSON object is accepted;
// anything else (a network error, another status, a stall of 5 seconds, a
// text that is not a JSON object, an answer longer than the setting
// "configMaxAnswerBytes", 4 MiB by default) is a failed attempt, retried
// after a second. So `data` only ever holds an accepted object's text, and the start
// never goes on with a configuration that was never applied.

#include <string>
#include <string_view>

#include "boot/LanguageContrl.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Routine.h"
#include "platform/json/Json.h"

class ServerCfg {
 public:
  ServerCfg() = delete;

  // Every value is a text, "" until a parse sets it.
  static inline std::string version;
  static inline std::string loginUrl;
  static inline std::string hotFix;
  static inline std::string apkUpdate;
  static inline std::string resourceUrl;
  static inline std::string packageVersion;
  static inline std::string ignoreHttpsUrl;
  static inline std::string languageFix;
  static inline std::string andForceUpdateUrl;
  static inline std::string iosForceUpdateUrl;
  static inline std::string ignPayReport;
  static inline std::string isReview;
  static inline std::string isGooglePlayReview;
  // The text of the last accepted answer; the start waits for it.
  static inline std::string data;

  // The setting that caps the answer's size in bytes.
  static constexpr const char* kMaxAnswerBytesKey = "configMaxAnswerBytes";

  // One attempt. A failed attempt starts the next one on Engine::instance()
  // a second later and ends, so exactly one attempt is in flight at a time.
  static platform::Routine Request();

  static void parseData();
  // Applies the keys of `jd` and its sections; nothing for an absent node or
  // one that is not an object.
  static void parseByLimitData(const platform::JsonData* jd);

  // The member `mark` of `jd` when it is a text, else defaultValue.
  static std::string GetJsonStrValue(std::string_view mark, const platform::JsonData* jd, std::string defaultValue);
  // The member `mark` of `jd` when it is an object, else nullptr.
  static const platform::JsonData* GetJsonObject(std::string_view mark, const platform::JsonData* jd);

  // Applies only the section of `data` named by the language's mark; nothing
  // for Default.
  static void ChangeLimitLanguageSet(LanguageContrl::LanguageType languageType);
  static std::string GetRealText(int index);

  // Every value back to "", the limit mark too. platform::GlobalState::Reset()
  // runs it; a test may also run it alone mid-test.
  static void ResetStatics();

 private:
  static inline std::string LimitMark;
  static inline const bool resetRegistered_ = platform::GlobalState::Register("ServerCfg", &ResetStatics);
};
