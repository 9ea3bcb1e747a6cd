/*
 * Fetches the remote configuration over HTTP, checks the answer and copies its text values into
 * the static fields of ServerCfg. Request runs one attempt as a coroutine: a refused answer leads
 * to a pause and a new attempt, an accepted one is stored in `data` and handed to parseData. That
 * picks the root for the current language and passes it to parseByLimitData, which applies the
 * root's keys first and the override sections after them, so the later section wins key by key.
 * The fields are shared and have no lock, and GameDefine::UseLimitServerCfg has to be set before a
 * parse, which reads it.
 */
#include "boot/ServerCfg.h"

#include <array>
#include <memory>
#include <optional>
#include <utility>

#include "boot/Engine.h"
#include "boot/StallTimer.h"
#include "framework/Tools.h"
#include "lua_host/SDK.h"
#include "platform/core/Application.h"
#include "platform/core/Parse.h"
#include "platform/core/SystemInfo.h"
#include "platform/core/Text.h"
#include "platform/core/Time.h"
#include "platform/web/WebRequest.h"
#include "settings/Debug.h"
#include "settings/DebugConsts.h"
#include "settings/GameConsts.h"
#include "settings/GameDefine.h"
#include "settings/Settings.h"

namespace {

constexpr double kStallSeconds = 5.0;
constexpr double kRetrySeconds = 1.0;

// The largest configuration answer taken in. The real one is a few KiB; a
// larger answer is a failed attempt, stopped before it fills the memory.
constexpr int64_t kDefaultMaxAnswerBytes = 4 * 1024 * 1024;

// The sign is checked before the cast: -1 as uint64_t would be 18446744073709551615, in effect no
// cap at all.
uint64_t MaxAnswerBytes() {
  const int64_t limit = BuildSettings::GetInt(ServerCfg::kMaxAnswerBytesKey, kDefaultMaxAnswerBytes);
  if (limit > 0) return static_cast<uint64_t>(limit);
  Debug::LogError(std::string("settings: \"") + ServerCfg::kMaxAnswerBytesKey +
                  "\" should be above 0; using its default");
  return static_cast<uint64_t>(kDefaultMaxAnswerBytes);
}

struct Field {
  std::string_view key;
  std::string* value;
};

// The ten keys every section may override, in the order they are applied.
const std::array<Field, 10>& SectionKeys() {
  // Holds addresses, not values, so the table built on the first call stays right after later
  // parses and ResetStatics.
  static const std::array<Field, 10> keys = {{
      {"version", &ServerCfg::version},
      {"loginUrl", &ServerCfg::loginUrl},
      {"hotFix", &ServerCfg::hotFix},
      {"apkUpdate", &ServerCfg::apkUpdate},
      {"resourceUrl", &ServerCfg::resourceUrl},
      {"packageVersion", &ServerCfg::packageVersion},
      {"ignoreHttpsUrl", &ServerCfg::ignoreHttpsUrl},
      {"languageFix", &ServerCfg::languageFix},
      {"andForceUpdateUrl", &ServerCfg::andForceUpdateUrl},
      {"iosForceUpdateUrl", &ServerCfg::iosForceUpdateUrl},
  }};
  return keys;
}

// The field's current value is the default, so a missing or non-text member leaves it alone. This
// is what lets sections be laid over one another.
void Apply(const Field& f, const platform::JsonData* jd) { *f.value = ServerCfg::GetJsonStrValue(f.key, jd, *f.value); }

// `extra` names the keys that only some sections may set. A section applied with an empty list
// cannot change isReview, even if it holds that key.
void ApplySection(const platform::JsonData* section, std::initializer_list<Field> extra) {
  for (const Field& f : SectionKeys()) Apply(f, section);
  for (const Field& f : extra) Apply(f, section);
}

bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// The lambda reads languageFix at each call, so a later parse shows through without installing it
// again.
void InstallLanguageFix() {
  LanguageContrl::Instance()->SetLanguageFixSource([] { return ServerCfg::languageFix; });
}

// Why an answer cannot be used, or nullopt when it can.
std::optional<std::string> Refusal(const platform::WebRequest& request) {
  // WaitWithStallTimer has already returned here, so a request that is still not done is one it
  // gave up on.
  if (!request.isDone()) return "no progress for 5 seconds";
  if (request.downloadProgress() < 1) return "incomplete answer";
  const int64_t code = request.responseCode();
  if (code < 200 || code > 299) return "status " + std::to_string(code);
  // This parse only checks the text and is dropped; parseData parses the stored text again.
  platform::Result<platform::JsonData> doc = platform::ParseJson(request.data());
  if (!doc) return "answer is not JSON: " + doc.error().message();
  if (!doc->is_object()) return "answer is not a JSON object";
  return std::nullopt;
}

}  // namespace

platform::Routine ServerCfg::Request() {
  InstallLanguageFix();
  const std::string url = platform::Format("{0}{1}?ver={2}", GameDefine::ServercfgStaUrl(),
                                           platform::SystemInfo::deviceUniqueIdentifier(), GameDefine::ServercfgUrl());
  Debug::LogWarning("ServerCfg request Get:" + platform::LogSafe(url));
  std::shared_ptr<platform::WebRequest> request = platform::WebRequest::Get(url);
  // Set before Send, so the cap is in place when the first bytes arrive.
  request->SetMaxBodyBytes(MaxAnswerBytes());
  request->Send();

  // The 5 seconds count time without progress, not total time; a slow answer that keeps moving may
  // take longer.
  co_await WaitWithStallTimer(request, kStallSeconds);

  // OrbisNetError logs the network errors and 404 answers itself.
  std::optional<std::string> refused;
  if (Vexor::Tools::OrbisNetError(request.get()))
    refused = request->isNetworkError() ? request->error() : "status 404";
  else
    refused = Refusal(*request);

  if (refused) {
    Debug::LogWarning("ServerCfg request failed: " + platform::LogSafe(*refused));
    // The request is released before the pause, so a stalled transfer is not held open while
    // waiting. `refused` has its own copy of the reason.
    request->Abort();
    request->Dispose();
    request.reset();
    co_await platform::WaitForSeconds{kRetrySeconds};
    Debug::LogWarning("ServerCfg 重试");
    // The next attempt is a new coroutine, not a loop in this one, which ends a frame later.
    // Without an Engine the chain of attempts stops here.
    if (Engine* host = Engine::instance())
      host->StartCoroutine(Request());
    else
      Debug::LogError("ServerCfg: no Engine to retry on");
    co_await platform::NextFrame{};
    co_return;
  }

  // Copied out before Dispose. There is no co_await between this and parseData, so a coroutine
  // waiting for `data` on the same thread resumes with the fields already set.
  data = request->data();
  request->Abort();
  request->Dispose();
  request.reset();
  parseData();
  co_await platform::NextFrame{};
}

void ServerCfg::parseData() {
  Debug::LogWarning("parseData:" + platform::LogSafe(data));
  platform::Result<platform::JsonData> doc = platform::ParseJson(data);
  if (!doc || !doc->is_object()) {
    // Only reachable when someone stored a text Request would have refused.
    Debug::LogError("ServerCfg parseData: the data is not a JSON object" +
                    (doc ? "" : ": " + platform::LogSafe(doc.error().message())));
    return;
  }
  // `root` and the sections found below it point into `doc`, which must live until
  // parseByLimitData returns.
  const platform::JsonData* root = &*doc;
  std::string_view mark = LanguageContrl::Instance()->Mark();
  // A language section replaces the root instead of being laid over it: the outer keys are then
  // not applied, and channel and package sections are looked up inside it. Without such a section
  // the outer root stays.
  if (mark != LanguageContrl::DefaultMark()) {
    if (const platform::JsonData* section = GetJsonObject(mark, root)) root = section;
  }
  Debug::LogWarning("jd:" + platform::LogSafe(platform::ToJson(*root)));
  parseByLimitData(root);
}

void ServerCfg::parseByLimitData(const platform::JsonData* jd) {
  if (platform::IsAbsent(jd) || !jd->is_object()) return;
  InstallLanguageFix();

  ApplySection(jd,
               {{"ignPayReport", &ignPayReport}, {"isReview", &isReview}, {"isGooglePlayReview", &isGooglePlayReview}});
  const std::string isDebug = GetJsonStrValue("isDebug", jd, "0");
  const std::optional<int32_t> debugValue = platform::ParseInt32(isDebug);
  if (!debugValue)
    Debug::LogWarning("ServerCfg: isDebug is not a whole number, read as 0: " + platform::LogSafe(isDebug));
  // An empty optional is not equal to 1, so "yes" gives false. The flag is written on each parse;
  // a missing key counts as "0" and turns it off.
  GameDefine::IsForceDebug = debugValue == 1;

  LimitMark = GameDefine::UseLimitServerCfg;
  const std::string os = GameConsts::GetOS();
  const bool ios = StartsWith(os, "IOS");
  const bool android = StartsWith(os, "Android");

  // Without a limit mark the channel section comes first and the package section second, so the
  // package wins on shared keys. With a mark, one section named after it stands in for both.
  if (LimitMark.empty()) {
    if (SDK::Instance) {
      const std::string channel = SDK::Instance->GetChannel();
      if (channel != SDKSuper::DefaultChannel && (ios || android)) {
        // On iOS, channel "2001" reads section "IOS_2" while "1020" reads the one named by `os`;
        // Android uses `os` for each non-default channel.
        const std::string name = ios && channel != "1020" ? std::string("IOS_2") : os;
        if (const platform::JsonData* section = GetJsonObject(name, jd)) ApplySection(section, {});
      }
    }
    if (ios) {
      const std::string name =
          platform::Format("IOS_{0}_{1}", GameConsts::FixedIOSPackageName, platform::Application::version);
      Debug::LogWarning("IOS包名是:" + name);
      if (const platform::JsonData* section = GetJsonObject(name, jd))
        ApplySection(section, {{"ignPayReport", &ignPayReport}, {"isReview", &isReview}});
      Debug::LogWarning("[IOS]Version:" + platform::LogSafe(version));
      Debug::LogWarning("[IOS]LoginUrl:" + platform::LogSafe(loginUrl));
      Debug::LogWarning("[IOS]isReview:" + platform::LogSafe(isReview));
    }
    if (android) {
      const std::string name =
          platform::Format("Android_{0}_{1}", GameConsts::FixedAndroidPackageName, GameConsts::FixedAndroidResVersion);
      Debug::LogWarning("Android包名是:" + name);
      if (const platform::JsonData* section = GetJsonObject(name, jd))
        ApplySection(section, {{"ignPayReport", &ignPayReport}, {"isGooglePlayReview", &isGooglePlayReview}});
    }
  } else {
    std::string name;
    if (ios)
      name = "IOS_" + LimitMark;
    else if (android)
      name = "Android_" + LimitMark;
    // On a platform that is neither iOS nor Android the name stays empty and just the root
    // applies. On Android the mark "limitA" gives "Android_limitA".
    if (const platform::JsonData* section = name.empty() ? nullptr : GetJsonObject(name, jd))
      ApplySection(
          section,
          {{"ignPayReport", &ignPayReport}, {"isReview", &isReview}, {"isGooglePlayReview", &isGooglePlayReview}});
  }

  // Copied even when no section had a loginUrl, so a first parse without the key replaces the
  // built-in address with "".
  DebugConsts::LoginUrl() = loginUrl;
  Engine::ReportMark("ServerCfg ParseData Success");
}

std::string ServerCfg::GetJsonStrValue(std::string_view mark, const platform::JsonData* jd, std::string defaultValue) {
  if (platform::IsAbsent(jd) || !jd->is_object()) return defaultValue;
  auto it = jd->find(std::string(mark));
  // No conversion is done: the number 5 or the value true counts as missing.
  if (it == jd->end() || !it->is_string()) return defaultValue;
  return it->get<std::string>();
}

const platform::JsonData* ServerCfg::GetJsonObject(std::string_view mark, const platform::JsonData* jd) {
  if (platform::IsAbsent(jd) || !jd->is_object()) return nullptr;
  auto it = jd->find(std::string(mark));
  if (it == jd->end() || !it->is_object()) return nullptr;
  // Points into `jd`, so it is valid only while that document lives and is unchanged.
  return &*it;
}

void ServerCfg::ChangeLimitLanguageSet(LanguageContrl::LanguageType languageType) {
  static constexpr std::array<std::string_view, 6> kTypeNames = {"Default", "CN", "FT", "EN", "KOR", "JP"};
  // A negative value becomes a huge size_t, so the one comparison below covers both ends. The same
  // index also picks the mark from GetAllMark, so both lists must follow the enum's order.
  const auto index = static_cast<size_t>(languageType);
  if (index >= kTypeNames.size()) {
    Debug::LogWarning("ChangeLimitLanguageSet:" + std::to_string(static_cast<int32_t>(languageType)));
    return;
  }
  Debug::LogWarning("ChangeLimitLanguageSet:" + std::string(kTypeNames[index]));
  if (languageType == LanguageContrl::LanguageType::Default) return;
  platform::Result<platform::JsonData> doc = platform::ParseJson(data);
  if (!doc) return;
  // A missing section gives nullptr, which parseByLimitData ignores, so nothing changes. A section
  // that is found is laid over the current values, without the root being applied again.
  parseByLimitData(GetJsonObject(LanguageContrl::GetAllMark()[index], &*doc));
}

std::string ServerCfg::GetRealText(int index) { return Engine::GetRealText(index); }

// GameDefine::IsForceDebug and DebugConsts::LoginUrl, which a parse also writes, are not reset
// here.
void ServerCfg::ResetStatics() {
  for (std::string* s :
       {&version, &loginUrl, &hotFix, &apkUpdate, &resourceUrl, &packageVersion, &ignoreHttpsUrl, &languageFix,
        &andForceUpdateUrl, &iosForceUpdateUrl, &ignPayReport, &isReview, &isGooglePlayReview, &data, &LimitMark})
    s->clear();
}
