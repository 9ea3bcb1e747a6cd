/*
 * Runs the configuration fetch against a local HTTP server and checks the resulting fields, the
 * login address, the retries and the log. The fixture scripts the server's answers, an Engine
 * hosts the coroutine, and a fixed-step driver moves game time on, so pauses and stalls are
 * measured in frames and not in real seconds. Request handlers run on the server's side while the
 * test runs frames, so the script and the recorded targets are shared under a mutex. The
 * configuration fields are static and outlive a fetch; tests either reset them between cases or
 * rely on them carrying over.
 */
#include "boot/ServerCfg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "boot/Engine.h"
#include "lua_host/SDK.h"
#include "platform/android/Interop.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/LogCapture.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/SystemInfo.h"
#include "platform/core/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/testing/TempDir.h"
#include "platform/web/testing/TestHttpServer.h"
#include "settings/DebugConsts.h"
#include "settings/GameDefine.h"
#include "settings/Settings.h"
#include "settings/SettingsTestSupport.h"

using platform::android::Interop;
using platform::testing::RunFramesUntil;

namespace {

std::string Fixture(const char* name) {
  return platform::testing::ReadFile(std::filesystem::path(TESTDATA_DIR) / name);
}

// What the configuration server answers, one entry per request; the last
// entry answers every request after it.
struct Answer {
  int status = 200;
  std::string body;
  bool stall = false;  // hold the answer back until the server stops
};

// Log lines stamped with the game time of the frame that wrote them.
class TimedLog {
 public:
  struct Line {
    double time;
    std::string text;
  };
  // The listener keeps a bare `this`, so the object must stay in place until the destructor
  // removes the listener.
  TimedLog() {
    id_ = platform::LogSink::AddListener([this](const platform::LogRecord& r) {
      lines_.push_back({platform::Time::time(), r.text});
    });
  }
  ~TimedLog() { platform::LogSink::RemoveListener(id_); }
  // The lines that start with one of the prefixes, in order.
  std::vector<Line> Starting(std::initializer_list<std::string_view> prefixes) const {
    std::vector<Line> out;
    // Lines form the outer loop, so the result keeps the log's order across all prefixes. A line
    // matching two prefixes would be added twice.
    for (const Line& l : lines_)
      for (std::string_view p : prefixes)
        if (l.text.rfind(p, 0) == 0) out.push_back(l);
    return out;
  }

 private:
  int id_ = 0;
  std::vector<Line> lines_;  // written on the main thread only
};

// These must match the texts logged by ServerCfg. None of the four is the beginning of another, so
// a line counts for one kind only.
constexpr const char* kGet = "ServerCfg request Get:";
constexpr const char* kFailed = "ServerCfg request failed: ";
constexpr const char* kRetry = "ServerCfg 重试";
constexpr const char* kParse = "parseData:";

class ServerCfgTest : public settings_test::SettingsStateTest {
 protected:
  void SetUp() override {
    SettingsStateTest::SetUp();
    platform::Application::UseFolders(dir.path());
    platform::SystemInfo::SetDeviceUniqueIdentifier("device-1");

    // Runs on a server thread, so it works on its own copy of the answer once the lock is
    // released.
    server.server().Get(R"(/config/Android/.*)", [this](const httplib::Request& req, httplib::Response& res) {
      Answer a;
      {
        std::lock_guard<std::mutex> lock(mutex);
        targets.push_back(req.path + "?ver=" + req.get_param_value("ver"));
        // The last entry is never popped. With {404, good}, the first request gets 404 and removes
        // it; the second and later ones get good.
        a = script.size() > 1 ? script.front() : script.back();
        if (script.size() > 1) script.pop_front();
      }
      // Waits outside the lock; otherwise Serve and Targets would block the test for as long as
      // the answer is held back.
      if (a.stall) server.gate().Wait();
      res.status = a.status;
      res.set_content(a.body, "application/json");
    });
    // Started before the settings are written, because they name the server's port.
    server.Start();
    // The edition stays Inner, whose configuration host is this setting.
    ASSERT_TRUE(BuildSettings::Load(
        dir.Write("settings.json", R"({"configHostInner":"127.0.0.1:)" + std::to_string(server.port()) + "\"}")));
    // At 0.05 seconds a step, the pause of 1 second takes about 20 frames and the stall limit of 5
    // seconds about 100.
    driver = std::make_unique<platform::FixedStepDriver>(0.05);
    // The host of the attempts only; the boot chain stays off.
    Engine::set_runChainOnStart(false);
    // Created after the flag above is set, so the boot chain stays off. Request finds this
    // component through Engine::instance() when it retries.
    engine = platform::GameObject::Create("Engine")->AddComponent<Engine>();
  }

  void TearDown() override {
    // Handlers use the mutex, the script and the targets, which are declared after the server and
    // so destroyed before it. Stopping here ends the handlers first and lets go of held answers.
    server.Stop();
    SettingsStateTest::TearDown();
  }

  // The client's state before a start: no configuration, no bridge.
  void ResetCase() {
    ServerCfg::ResetStatics();
    GameDefine::ResetStatics();
    DebugConsts::ResetStatics();
    platform::PlayerPrefs::DeleteAll();
    Interop::Reset();
    // A new SDK drops the channel set up by an earlier case.
    SDK::Instance = std::make_shared<SDK>();
  }

  // `answers` must not be empty, since the handler reads script.back() for each request.
  void Serve(std::vector<Answer> answers) {
    std::lock_guard<std::mutex> lock(mutex);
    script.assign(answers.begin(), answers.end());
  }
  void ServeText(std::string body) { Serve({{200, std::move(body)}}); }
  // Returns a copy made under the lock, so the caller can read it while the server goes on.
  std::vector<std::string> Targets() {
    std::lock_guard<std::mutex> lock(mutex);
    return targets;
  }

  // Starts the start's request and runs frames until an answer was accepted.
  bool Fetch(int maxFrames = 3000) {
    // Text left from an earlier fetch would end the wait at once. The configuration fields are not
    // cleared, so they carry over from one fetch to the next. The default of 3000 frames is 150
    // seconds of game time, after which the result is false.
    ServerCfg::data.clear();
    engine->StartCoroutine(ServerCfg::Request());
    return RunFramesUntil(
        *driver, [] { return !ServerCfg::data.empty(); }, maxFrames);
  }

  size_t Count(std::string_view prefix) const {
    auto texts = log.texts();
    // rfind with position 0 matches at the start of the text only.
    return std::count_if(texts.begin(), texts.end(), [&](const std::string& t) { return t.rfind(prefix, 0) == 0; });
  }

  platform::testing::TempDir dir;
  platform::LogCapture log;
  platform::testing::TestHttpServer server;
  std::mutex mutex;
  // An empty object is an accepted answer: it makes `data` non-empty but replaces no configuration
  // text.
  std::deque<Answer> script{{200, "{}"}};
  std::vector<std::string> targets;
  std::unique_ptr<platform::FixedStepDriver> driver;
  Engine* engine = nullptr;
};

// A marker in the table, never given to the bridge: such a case skips both the answer and Init.
const std::string kNoChannel = "no bridge";

TEST_F(ServerCfgTest, SectionsOverrideTheRootInOrder) {
  struct Case {
    const char* name;
    const char* userLanguage;  // "" for none
    std::string channel;       // the bridge's answer, or kNoChannel
    const char* limitMark;
    // version, loginUrl, hotFix, resourceUrl, isReview, isGooglePlayReview, ignPayReport, languageFix
    std::vector<std::string> values;
  };
  // The "limitB" case shows the bare root: version 1.0.5 and isGooglePlayReview "0". The package
  // section turns these into 1.0.6 and "1", and the section for channel 2001 changes resourceUrl.
  // The empty texts in the English case show that the outer root was not applied underneath.
  const std::vector<Case> cases = {
      {"the default language without a bridge: the package section",
       "",
       kNoChannel,
       "",
       {"1.0.6", "http://login.root", "1", "http://res.root/", "0", "1", "1", "1"}},
      {"channel 2001: the OS-folder section, then the package section",
       "",
       "2001",
       "",
       {"1.0.6", "http://login.root", "1", "http://res.channel/", "0", "1", "1", "1"}},
      {"channel 1010: no channel section",
       "",
       "1010",
       "",
       {"1.0.6", "http://login.root", "1", "http://res.root/", "0", "1", "1", "1"}},
      {"English: its section replaces the root, sections inside it",
       "3",
       "2001",
       "",
       {"2.0.0", "http://login.en", "", "http://res.en.channel/", "", "en", "", ""}},
      {"Japanese without a section keeps the root",
       "5",
       kNoChannel,
       "",
       {"1.0.6", "http://login.root", "1", "http://res.root/", "0", "1", "1", "1"}},
      {"a limit mark replaces the channel and package sections",
       "",
       "2001",
       "limitA",
       {"1.0.5", "http://login.limit", "1", "http://res.root/", "limit", "limit", "limit", "1"}},
      {"a limit mark without a section: the root only",
       "",
       "2001",
       "limitB",
       {"1.0.5", "http://login.root", "1", "http://res.root/", "0", "0", "0", "1"}},
  };
  const std::string config = Fixture("sections.json");
  ServeText(config);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The fields are static, so without this a key missing from one case would keep the value of
    // the case before.
    ResetCase();
    // The stored language is a number in text form: "3" is English and "5" Japanese.
    if (*c.userLanguage) platform::PlayerPrefs::SetString(LanguageContrl::PrefsKey, c.userLanguage);
    if (c.channel != kNoChannel) {
      Interop::Answer(SDKSuper::BridgeClassName, "GetChannel", c.channel);
      SDK::Instance->Init();
    }
    // Set after ResetCase, which resets GameDefine, and before Fetch, since the parse reads it.
    GameDefine::UseLimitServerCfg = c.limitMark;

    ASSERT_TRUE(Fetch());
    // `data` keeps the whole answer as sent, whichever sections were applied;
    // ChangeLimitLanguageSet needs it to find other languages later.
    EXPECT_EQ(ServerCfg::data, config);
    EXPECT_EQ((std::vector<std::string>{ServerCfg::version, ServerCfg::loginUrl, ServerCfg::hotFix,
                                        ServerCfg::resourceUrl, ServerCfg::isReview, ServerCfg::isGooglePlayReview,
                                        ServerCfg::ignPayReport, ServerCfg::languageFix}),
              c.values);
    EXPECT_EQ(DebugConsts::LoginUrl(), ServerCfg::loginUrl);
    // The language controller and the edition read the fix from here.
    EXPECT_EQ(GameDefine::GetUserLanguage(), ServerCfg::languageFix == "1" ? GameDefine::AppType::OverSea_EN_Android
                                                                           : GameDefine::AppType::OverSea_JP_Android);
  }
  // The path ends in the device id from SetUp, and `ver` carries the edition.
  EXPECT_EQ(Targets().front(), "/config/Android/device-1?ver=inner");
}

// The ten keys common to all sections, then the three that only some may set. The order must match
// AllValues, as the tests compare by position.
const std::vector<std::string> kKeys = {"version",           "loginUrl",          "hotFix",         "apkUpdate",
                                        "resourceUrl",       "packageVersion",    "ignoreHttpsUrl", "languageFix",
                                        "andForceUpdateUrl", "iosForceUpdateUrl", "ignPayReport",   "isReview",
                                        "isGooglePlayReview"};

// Returns copies, so a list taken before a fetch still holds the old values after it.
std::vector<std::string> AllValues() {
  return {ServerCfg::version,           ServerCfg::loginUrl,          ServerCfg::hotFix,         ServerCfg::apkUpdate,
          ServerCfg::resourceUrl,       ServerCfg::packageVersion,    ServerCfg::ignoreHttpsUrl, ServerCfg::languageFix,
          ServerCfg::andForceUpdateUrl, ServerCfg::iosForceUpdateUrl, ServerCfg::ignPayReport,   ServerCfg::isReview,
          ServerCfg::isGooglePlayReview};
}

TEST_F(ServerCfgTest, OnlyTextMembersReplaceValues) {
  platform::JsonData texts = platform::JsonData::object();
  for (const auto& k : kKeys) texts[k] = k + "-text";
  ServeText(platform::ToJson(texts));
  ASSERT_TRUE(Fetch());
  const std::vector<std::string> before = AllValues();
  // Without this check the comparisons below would also pass if nothing had been applied and all
  // values were empty.
  ASSERT_EQ(before.front(), "version-text");

  for (const char* kind : {"5", "2.5", "true", "null", R"({"a":"b"})", R"(["x"])"}) {
    SCOPED_TRACE(kind);
    std::string body = "{";
    // `kind` goes in without quotes, so "5" gives {"version":5, ...}. The isDebug member added
    // last takes up the trailing comma.
    for (const auto& k : kKeys) body += "\"" + k + "\":" + kind + ",";
    body += R"("isDebug":"0"})";
    ServeText(body);
    ASSERT_TRUE(Fetch());
    // Each value equals the text from the first fetch, so a member of another type neither
    // replaces nor empties a field.
    EXPECT_EQ(AllValues(), before);
    EXPECT_EQ(DebugConsts::LoginUrl(), "loginUrl-text");
  }
}

TEST_F(ServerCfgTest, IsDebugTurnsTheForcedDebugOnOnlyForTheText1) {
  // The text " 1 " counts as 1, because the number parser accepts the spaces around it. The bare
  // number 1 is no text, so the default "0" is used.
  struct Case {
    const char* body;
    bool expected;
  } cases[] = {
      {R"({"isDebug":"1"})", true},
      {R"({"isDebug":" 1 "})", true},
      {R"({"isDebug":"0"})", false},
      {R"({"isDebug":"2"})", false},
      {R"({})", false},
      {R"({"isDebug":1})", false},
      {R"({"isDebug":"yes"})", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    // Starts at the opposite of the expected value, so a parse that left the flag alone would fail
    // the case.
    GameDefine::IsForceDebug = !c.expected;
    ServeText(c.body);
    ASSERT_TRUE(Fetch());
    EXPECT_EQ(GameDefine::IsForceDebug, c.expected);
  }
  EXPECT_TRUE(log.Contains("isDebug is not a whole number, read as 0: yes"));
}

TEST_F(ServerCfgTest, EveryParseReplacesTheLoginAddress) {
  ASSERT_EQ(DebugConsts::LoginUrl(), "http://127.0.0.1:6001") << "the built-in default before any parse";
  struct Case {
    const char* body;
    const char* loginUrl;
  } cases[] = {
      {R"({"version":"1"})", ""},  // the first parse without the key: both empty
      {R"({"loginUrl":"http://login.a"})", "http://login.a"},
      {R"({"version":"2"})", "http://login.a"},
  };
  // The cases build on each other without a reset: the third has no loginUrl and keeps the address
  // set by the second.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    ServeText(c.body);
    ASSERT_TRUE(Fetch());
    EXPECT_EQ(ServerCfg::loginUrl, c.loginUrl);
    EXPECT_EQ(DebugConsts::LoginUrl(), c.loginUrl);
  }
}

TEST_F(ServerCfgTest, AnAnswerThatIsNoJsonObjectIsRetriedAndAppliesNothing) {
  const std::string good = R"({"version":"7","loginUrl":"http://login.good"})";
  struct Case {
    std::string body;
    // The start of the logged reason; for broken JSON the parser's own message follows it.
    const char* reason;
  } cases[] = {
      {"[]", "answer is not a JSON object"},
      {"null", "answer is not a JSON object"},
      {"\"text\"", "answer is not a JSON object"},
      {"42", "answer is not a JSON object"},
      {"", "answer is not JSON"},
      {"garbage{", "answer is not JSON"},
      {R"({"version":"9")", "answer is not JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    ResetCase();
    log.Clear();
    // The refused body is served once, then the good one for each later request.
    Serve({{200, c.body}, {200, good}});
    engine->StartCoroutine(ServerCfg::Request());
    // Stops at the failure line, before the pause of a second is over, so the checks below see the
    // state between two attempts.
    ASSERT_TRUE(RunFramesUntil(*driver, [&] { return Count(kFailed) == 1; }));
    EXPECT_TRUE(log.Contains(std::string(kFailed) + c.reason));
    EXPECT_EQ(ServerCfg::data, "") << "the start keeps waiting";
    // One empty text for each key: nothing of the refused body was applied, not even the version
    // in the unclosed object.
    EXPECT_EQ(AllValues(), std::vector<std::string>(kKeys.size()));
    EXPECT_EQ(DebugConsts::LoginUrl(), "http://127.0.0.1:6001");
    // parseData logs this line before anything else, so a count of 0 means it was not called.
    EXPECT_EQ(Count(kParse), 0u);

    // No new Request is started here; the good answer has to come from the retry that the failed
    // attempt sets up.
    ASSERT_TRUE(RunFramesUntil(*driver, [] { return !ServerCfg::data.empty(); }));
    EXPECT_EQ(Count(kRetry), 1u);
    EXPECT_EQ(ServerCfg::data, good);
    EXPECT_EQ(ServerCfg::version, "7");
    EXPECT_EQ(DebugConsts::LoginUrl(), "http://login.good");
  }
}

TEST_F(ServerCfgTest, AnAnswerAboveTheSizeLimitIsAFailedAttempt) {
  const std::string good = R"({"version":"7"})";
  // A JSON object of exactly `size` bytes.
  const auto objectOf = [](size_t size) { return R"({"pad":")" + std::string(size - 10, 'x') + "\"}"; };
  struct Case {
    const char* name;
    std::optional<int64_t> limit;  // the setting, or the default
    size_t size;
    std::optional<std::string> refusal;  // nullopt: accepted
  };
  // The cases sit on the boundary: with a limit of 2000, a body of 2000 bytes is accepted and one
  // of 2001 refused. The default is 4 * 1024 * 1024 = 4194304 bytes, so the first case is one byte
  // above it.
  const std::vector<Case> cases = {
      {"the default limit", std::nullopt, 4 * 1024 * 1024 + 1, "Answer larger than 4194304 bytes"},
      {"a set limit", 2000, 2001, "Answer larger than 2000 bytes"},
      {"exactly the limit", 2000, 2000, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetCase();
    log.Clear();
    std::string settings = R"({"configHostInner":"127.0.0.1:)" + std::to_string(server.port()) + "\"";
    // Without a limit the key is left out of the file, so the default applies.
    if (c.limit) settings += R"(,"configMaxAnswerBytes":)" + std::to_string(*c.limit);
    // Overwrites the file from SetUp, which is why the host is written again.
    ASSERT_TRUE(BuildSettings::Load(dir.Write("settings.json", settings + "}")));
    const std::string body = objectOf(c.size);
    // The fixed text around the padding is 10 bytes, 8 before and 2 after, so a size of 2000 needs
    // 1990 letters. The size must be at least 10, or the subtraction would wrap around.
    ASSERT_EQ(body.size(), c.size);
    Serve({{200, body}, {200, good}});
    engine->StartCoroutine(ServerCfg::Request());
    if (!c.refusal) {
      ASSERT_TRUE(RunFramesUntil(*driver, [] { return !ServerCfg::data.empty(); }));
      EXPECT_EQ(ServerCfg::data, body);
      EXPECT_EQ(Count(kFailed), 0u);
      continue;
    }
    ASSERT_TRUE(RunFramesUntil(*driver, [&] { return Count(kFailed) == 1; }));
    EXPECT_TRUE(log.Contains(std::string(kFailed) + *c.refusal));
    EXPECT_EQ(ServerCfg::data, "");
    ASSERT_TRUE(RunFramesUntil(*driver, [] { return !ServerCfg::data.empty(); }));
    EXPECT_EQ(ServerCfg::data, good) << "the next attempt is the one that counts";
    // A refused body of over 4 MiB must not reach the log, not even in part as one huge line.
    for (const std::string& line : log.texts()) EXPECT_LT(line.size(), 8u * 1024u) << line.substr(0, 80);
  }
}

// A server's answer is outside text: the log shows it escaped and cut, so it
// cannot drive the terminal, forge a line or flood the log.
TEST_F(ServerCfgTest, TheLoggedAnswerIsEscapedAndCut) {
  // The escape sequence would clear a terminal's screen, and the line break would make the rest
  // look like a log entry of its own.
  const std::string forged = "\x1b[2J\n[Error] forged line";
  platform::JsonData config = platform::JsonData::object();
  // isDebug is used because a value that is no whole number is repeated in a warning, a second way
  // for outside text into the log.
  config["isDebug"] = forged;
  // Longer than the 8 KiB allowed per line below, so the logged answer has to be cut.
  config["pad"] = std::string(20000, 'p');
  // JSON's white space may hold raw line breaks too.
  const std::string body = "{\n" + platform::ToJson(config).substr(1);
  ServeText(body);
  ASSERT_TRUE(Fetch());
  // Escaping and cutting concern the log alone; the stored text stays byte for byte as sent.
  EXPECT_EQ(ServerCfg::data, body);
  const auto texts = log.texts();
  for (const std::string& line : texts) {
    EXPECT_EQ(line.find_first_of("\x1b\n"), std::string::npos) << line.substr(0, 80);
    EXPECT_LT(line.size(), 8u * 1024u) << line.substr(0, 80);
  }
  // The double backslashes stand for visible characters: the log holds a backslash and "x1b", not
  // the escape byte.
  EXPECT_TRUE(log.Contains("read as 0: \\x1b[2J\\n[Error] forged line"));
  const auto parsed =
      std::find_if(texts.begin(), texts.end(), [](const std::string& t) { return t.rfind(kParse, 0) == 0; });
  ASSERT_NE(parsed, texts.end());
  // The note gives the full size of the body, not the length of the part shown.
  EXPECT_NE(parsed->find("(cut, " + std::to_string(body.size()) + " bytes in all)"), std::string::npos);
}

TEST_F(ServerCfgTest, FailedAttemptsAreRetriedOneAtATimeAfterASecond) {
  TimedLog timed;
  // One failure of each kind, then success. The 500 answer carries a usable object, so applying it
  // despite its status would show in the version.
  Serve({{404, "{}"}, {500, R"({"version":"from a 500"})"}, {200, "{}", true}, {200, R"({"version":"4.0.0"})"}});
  ASSERT_TRUE(Fetch());
  // Longer than the pause of a second, so a stray retry would add lines and break the sequence
  // checked below.
  driver->RunFor(3.0);  // nothing starts once an answer was accepted

  const auto lines = timed.Starting({kGet, kFailed, kRetry, kParse});
  std::string kinds;
  // Turns each line into a letter: G for a request, F for a failure, R for a retry, P for a parse.
  // A failed attempt gives "GFR", the accepted one "GP".
  for (const auto& l : lines)
    kinds += l.text.rfind(kGet, 0) == 0      ? 'G'
             : l.text.rfind(kFailed, 0) == 0 ? 'F'
             : l.text.rfind(kRetry, 0) == 0  ? 'R'
                                             : 'P';
  // Each attempt ends (failed, then the pause) before the next one starts.
  ASSERT_EQ(kinds, "GFRGFRGFRGP");
  EXPECT_EQ(lines[1].text, std::string(kFailed) + "status 404");
  EXPECT_EQ(lines[4].text, std::string(kFailed) + "status 500");
  EXPECT_EQ(lines[7].text, std::string(kFailed) + "no progress for 5 seconds");

  const double frame = driver->frameSeconds();
  // The positions of the three failures. The retry warning follows at f + 1 and the next request
  // at f + 2.
  for (size_t f : {1u, 4u, 7u}) {
    SCOPED_TRACE(lines[f].text);
    // The 1e-9 allows for rounding in the summed frame times. The upper bound adds a frame,
    // because a wait can only end on one.
    EXPECT_GE(lines[f + 1].time - lines[f].time, 1.0 - 1e-9) << "the pause after a failure";
    EXPECT_LE(lines[f + 1].time - lines[f].time, 1.0 + frame + 1e-9);
    EXPECT_EQ(lines[f + 2].time, lines[f + 1].time) << "the next attempt starts with the warning";
  }
  // From the third request, at position 6, to its failure at position 7: the held-back answer.
  const double stalled = lines[7].time - lines[6].time;
  EXPECT_GE(stalled, 5.0 - 1e-9);
  EXPECT_LE(stalled, 5.0 + 2 * frame + 1e-9);

  EXPECT_EQ(Targets().size(), 4u);
  EXPECT_EQ(ServerCfg::version, "4.0.0") << "the 500 answer's body was never applied";
}

// A body of 14 bytes sent two at a time, each pair released by the test.
struct Trickle {
  std::mutex mutex;
  std::condition_variable cv;
  // A running total from the start of the body, not the size of the next piece.
  size_t allowed = 0;
  // The same kind of total, set by the server once the bytes are handed over.
  size_t written = 0;
  bool open = false;
};

TEST_F(ServerCfgTest, ProgressKeepsASlowAnswerAlive) {
  const std::string body = R"({"hotFix":"7"})";
  auto trickle = std::make_shared<Trickle>();
  httplib::Server slow;
  // One request per connection, so no idle connection is kept open when the server stops.
  slow.set_keep_alive_max_count(1);
  slow.Get(R"(/config/Android/.*)", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(body.size(), "application/json",
                             [trickle, &body](size_t offset, size_t, httplib::DataSink& sink) {
                               std::unique_lock<std::mutex> lock(trickle->mutex);
                               // Waits until the test allows bytes beyond `offset`. With offset 2
                               // and allowed 4 it sends bytes 2 and 3. The limit of 20 real
                               // seconds ends the wait if the test never releases more.
                               if (!trickle->cv.wait_for(lock, std::chrono::seconds(20),
                                                         [&] { return trickle->open || trickle->allowed > offset; }))
                                 return false;
                               const size_t end = trickle->open ? body.size() : trickle->allowed;
                               // The write may block, so the lock is not held during it.
                               lock.unlock();
                               sink.write(body.data() + offset, end - offset);
                               lock.lock();
                               // Set after the write, so the test, which waits for this total,
                               // steps its frame once the pair has been handed over.
                               trickle->written = end;
                               trickle->cv.notify_all();
                               return true;
                             });
  });
  const int port = slow.bind_to_any_port("127.0.0.1");
  ASSERT_GT(port, 0);
  // listen_after_bind blocks until the server stops, so it needs its own thread.
  std::thread thread([&] { slow.listen_after_bind(); });
  while (!slow.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_TRUE(BuildSettings::Load(
      dir.Write("settings.json", R"({"configHostInner":"127.0.0.1:)" + std::to_string(port) + "\"}")));

  platform::FixedStepDriver coarse(0.5);
  engine->StartCoroutine(ServerCfg::Request());
  // Each pair takes four steps without a byte and one more to read it: 5 * 0.5 = 2.5 seconds.
  // Seven pairs make 17.5 seconds, while no gap reaches the limit of 5. A limit on the total time
  // would end the attempt around the second pair.
  for (size_t sent = 2; sent <= body.size(); sent += 2) {
    for (int i = 0; i < 4; ++i) {  // 2 seconds without a byte
      coarse.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    std::unique_lock<std::mutex> lock(trickle->mutex);
    trickle->allowed = sent;
    trickle->cv.notify_all();
    ASSERT_TRUE(trickle->cv.wait_for(lock, std::chrono::seconds(20), [&] { return trickle->written >= sent; }));
    lock.unlock();
    coarse.Step();  // the poll reads the pair: the progress changes
  }
  EXPECT_TRUE(RunFramesUntil(
      coarse, [] { return !ServerCfg::data.empty(); }, 20));
  {
    std::lock_guard<std::mutex> lock(trickle->mutex);
    // Releases the rest of the body, so a provider still waiting cannot hold up the stop below.
    trickle->open = true;
    trickle->cv.notify_all();
  }
  // Stopped before the join, because the thread returns only once listening ends.
  slow.stop();
  thread.join();

  EXPECT_GT(platform::Time::time(), 10.0) << "far longer than the stall limit";
  EXPECT_EQ(Count(kFailed), 0u);
  EXPECT_EQ(ServerCfg::hotFix, "7");
}

TEST_F(ServerCfgTest, ChangeLimitLanguageSetAppliesOnlyThatLanguagesSection) {
  // Set directly, without a request: ChangeLimitLanguageSet needs nothing but the stored text.
  ServerCfg::data = Fixture("languages.json");
  ServerCfg::parseData();
  ASSERT_EQ(ServerCfg::version, "1.0.0");
  // Put in by hand, so the cases can tell an untouched hotFix from one that a section set.
  ServerCfg::hotFix = "root-fix";

  using L = LanguageContrl::LanguageType;
  // The cases run in order on the same fields. The English section sets both values; the Japanese
  // one changes the version and leaves "en-fix" standing. Value 9 lies past the six known types
  // and changes nothing.
  struct Case {
    L type;
    const char* version;
    const char* hotFix;
  } cases[] = {
      {L::Default, "1.0.0", "root-fix"}, {L::KOR, "1.0.0", "root-fix"},  // no such section
      {L::EN, "en-1", "en-fix"},         {L::JP, "jp-1", "en-fix"},     {static_cast<L>(9), "jp-1", "en-fix"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    ServerCfg::ChangeLimitLanguageSet(c.type);
    EXPECT_EQ(ServerCfg::version, c.version);
    EXPECT_EQ(ServerCfg::hotFix, c.hotFix);
  }
  EXPECT_TRUE(log.Contains("ChangeLimitLanguageSet:EN"));

  // A stored text that is no object applies nothing and throws nothing.
  for (const char* text : {"", "[1]", "{broken"}) {
    // The empty and the broken text fail to parse, while "[1]" parses but has no members to look
    // up.
    ServerCfg::data = text;
    EXPECT_NO_THROW(ServerCfg::parseData());
    EXPECT_NO_THROW(ServerCfg::ChangeLimitLanguageSet(L::EN));
    EXPECT_EQ(ServerCfg::version, "jp-1");
  }
  // Both helpers take a null node and treat it as one without members.
  EXPECT_EQ(ServerCfg::GetJsonStrValue("version", nullptr, "d"), "d");
  EXPECT_EQ(ServerCfg::GetJsonObject("en", nullptr), nullptr);
}

}  // namespace
