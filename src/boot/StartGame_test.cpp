/*
 * Runs the start from Engine::Init() up to the Lua start against a local HTTP server that plays
 * both the configuration service and the first-run report. The fixture steps game time by hand,
 * and a Timeline notes when each milestone first appears, from log lines and from the screen
 * sampled after each frame. The tests then compare the gaps between milestones with the waits of
 * the start. Steps the engine hands out, such as the hot update and the input handler, are
 * replaced by recorders. The last test runs CheckDownloadPkg() alone, with no server.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "boot/Engine.h"
#include "boot/LanguageContrl.h"
#include "boot/ServerCfg.h"
#include "boot/SetLanguageView.h"
#include "boot/StartGameView.h"
#include "boot/testing/BootViewFixture.h"
#include "lua_host/Facade.h"
#include "lua_host/GameManager.h"
#include "lua_host/LuaManager.h"
#include "lua_host/SDK.h"
#include "platform/android/Interop.h"
#include "platform/core/Log.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/SystemInfo.h"
#include "platform/core/Time.h"
#include "platform/crash/CrashReport.h"
#include "platform/json/Json.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/toolkit/ButtonScale.h"
#include "platform/web/testing/TestHttpServer.h"
#include "settings/GameDefine.h"
#include "settings/Settings.h"

namespace {

using platform::testing::RunFramesUntil;
using Step = StartGameView::StartStep;

// A frame length that adds up without rounding, so the waits end on known frames.
constexpr double kFrame = 1.0 / 64;
// Absorbs the rounding of decimal waits in comparisons. Such waits do not fall on a frame: 0.2 s
// is 12.8 frames of 1/64 s, so it ends on the 13th, at 0.203125 s. This is why the upper limits
// below allow extra frames.
constexpr double kEps = 1e-9;

const std::string kTipChecking = "正在检查内容";
const std::string kTipEntering = "进入游戏";

// When each milestone of the start was first seen, in game time: log lines
// when they are written, screen states after the frame that made them.
class Timeline {
 public:
  // The listener holds this object's address, so the destructor has to remove it by its id. A line
  // is filed under its prefix, not its full text, so the changing part after the prefix does not
  // matter to a lookup.
  Timeline() {
    id_ = platform::LogSink::AddListener([this](const platform::LogRecord& r) {
      for (const char* prefix : {"ServerCfg request Get:", "【比较版本】", "RequestRunApp Success",
                                 "RequestRunApp Fail", "CheckDownloadPkg"})
        if (r.text.rfind(prefix, 0) == 0) Mark(prefix);
    });
  }
  ~Timeline() { platform::LogSink::RemoveListener(id_); }

  // Keeps the first time and ignores repeats, so a state that is sampled over many frames is dated
  // by the frame that first showed it.
  void Mark(const std::string& what) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!at_.count(what)) at_[what] = platform::Time::time();
  }
  bool Has(const std::string& what) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return at_.count(what) > 0;
  }
  // A missing milestone records a test failure and yields -1 instead of reading past the map, so
  // the test goes on and its later comparisons may fail as well.
  double At(const std::string& what) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = at_.find(what);
    EXPECT_NE(it, at_.end()) << what << " never happened";
    return it == at_.end() ? -1 : it->second;
  }

 private:
  int id_ = 0;
  mutable std::mutex mutex_;
  std::map<std::string, double> at_;
};

class StartGameTest : public boot_test::BootViewTest {
 protected:
  void SetUp() override {
    BootViewTest::SetUp();
    // The base fixture's driver is destroyed before the new one is made; a plain assignment would
    // build the second while the first still exists.
    driver.reset();
    driver = std::make_unique<platform::FixedStepDriver>(kFrame);
    platform::SystemInfo::SetDeviceUniqueIdentifier("device-1");
    // The stored edition keeps the language start from choosing an overseas one.
    platform::PlayerPrefs::SetString(GameDefine::PrefsLanguageKey, "1");

    // The handlers run on the server's threads while the test runs on its own. The strings they
    // share are therefore read and written under the mutex, and the two flags are atomic.
    server.server().Get(R"(/config/Android/.*)", [this](const httplib::Request& req, httplib::Response& res) {
      platform::JsonData config = platform::JsonData::object();
      {
        std::lock_guard<std::mutex> lock(mutex);
        targets.push_back(req.path + "?ver=" + req.get_param_value("ver"));
        config["hotFix"] = hotFix;
        // Unless a test sets its own address, the login address points back at this server, which
        // is how the first-run report reaches the handler below.
        config["loginUrl"] = loginUrl.empty() ? server.Url("") : loginUrl;
      }
      config["isDebug"] = "1";  // keeps the gated lines the timeline reads
      res.set_content(platform::ToJson(config), "application/json");
    });
    server.server().Post("/firstRunApp", [this](const httplib::Request&, httplib::Response& res) {
      // Set before the stall, so that a report which gets no answer in time still counts as
      // arrived.
      reportArrived = true;
      if (stallReport) server.gate().Wait();
      res.set_content("{}", "application/json");
    });
    server.Start();
    // The server must be running first, because its port goes into the settings file. A failure
    // here is fatal, so the test body does not run without settings.
    ASSERT_TRUE(BuildSettings::Load(
        root.Write("settings.json", R"({"configHostInner":"127.0.0.1:)" + std::to_string(server.port()) + "\"}")));

    // Stands in for the real input handler. It notes whether the Lua manager exists at this very
    // moment, which could not be told afterwards.
    Engine::SetInputHandlerStep([this](platform::GameObject& host) {
      timeline.Mark("input handler");
      inputHost = host.name();
      managersBeforeInput = AppFacade::Instance()->GetManager<Corvane::LuaManager>(ManagerName::Lua) != nullptr;
    });
  }
  void TearDown() override {
    // The handlers use members of this fixture, so the server stops before anything else is taken
    // down.
    server.Stop();
    BootViewTest::TearDown();
  }

  // Screen states, read once per frame.
  void Sample() {
    // States that leave no log line are polled here. The tip label is empty until the screen is
    // built, hence the null check; its text is part of the milestone's name, so each tip gets its
    // own time.
    StartGameView& view = *StartGameView::Instance();
    if (view.step == Step::CheckUpdate) timeline.Mark("built");
    if (view.step == Step::Loading) timeline.Mark("loading");
    if (SetLanguageView::Instance()->step == SetLanguageView::SetStep::WaitSet) timeline.Mark("picker");
    if (auto* tip = view.tip_lb.get(); tip && !tip->text().empty()) timeline.Mark("tip " + tip->text());
    if (reportArrived) timeline.Mark("report arrived");
  }
  // Samples after every frame and stops at the milestone. The default limit of 2000 frames is
  // 31.25 s of game time; running out returns false, for the caller to assert on.
  bool RunUntil(const std::string& milestone, int maxFrames = 2000) {
    return RunFramesUntil(
        *driver,
        [&] {
          Sample();
          return timeline.Has(milestone);
        },
        maxFrames);
  }
  std::vector<std::string> Targets() {
    std::lock_guard<std::mutex> lock(mutex);
    return targets;
  }

  platform::testing::TestHttpServer server;
  std::mutex mutex;
  std::vector<std::string> targets;
  std::string hotFix = "0";  // under the mutex
  std::string loginUrl;      // under the mutex; empty: this server
  std::atomic<bool> reportArrived{false};
  std::atomic<bool> stallReport{false};
  Timeline timeline;
  std::string inputHost;
  // Starts as true so that the test's EXPECT_FALSE also fails if the input handler step did not
  // run.
  bool managersBeforeInput = true;
};

class StartGameChainTest : public StartGameTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(StartGameChainTest, StepsRunInOrderWithTheirWaitsUpToTheLuaStart) {
  const std::string served = GetParam();
  {
    std::lock_guard<std::mutex> lock(mutex);
    hotFix = served;
  }
  // Just "1" asks for the hot update; "0" and the empty string both skip it.
  const bool hotUpdate = served == "1";
  std::function<void()> hotUpdateDone;
  // The callback is stored instead of called, which lets the test decide how long the hot update
  // takes.
  Engine::SetHotUpdateStep([&](platform::GameObject& host, std::function<void()> done) {
    timeline.Mark("hot update");
    EXPECT_EQ(host.name(), "Engine");
    hotUpdateDone = std::move(done);
  });

  engine->Init();
  StartGameView& view = *StartGameView::Instance();
  double doneAt = -1;
  if (hotUpdate) {
    ASSERT_TRUE(RunUntil("hot update"));
    // The start holds until the hot update reports back.
    for (int i = 0; i < 60; ++i) {
      driver->Step();
      Sample();
    }
    EXPECT_FALSE(timeline.Has("tip " + kTipEntering));
    EXPECT_EQ(view.step, Step::CheckUpdate);
    doneAt = platform::Time::time();
    hotUpdateDone();
  }
  ASSERT_TRUE(RunUntil("input handler"));
  EXPECT_EQ(timeline.Has("hot update"), hotUpdate);

  const auto at = [&](const std::string& what) { return timeline.At(what); };
  const double built = at("built");
  // With 1/64 s frames the 0.2 s wait takes 13 frames, 0.203125 s; the upper limit of two extra
  // frames is 0.23125 s.
  EXPECT_GE(at("ServerCfg request Get:") - built, 0.2 - kEps);
  EXPECT_LE(at("ServerCfg request Get:") - built, 0.2 + 2 * kFrame + kEps);
  const double checking = at("tip " + kTipChecking);
  EXPECT_GE(checking, at("ServerCfg request Get:"));
  EXPECT_NEAR(at("【比较版本】"), checking, kEps) << "the version check runs with the tip";
  EXPECT_GE(at("report arrived"), checking + 0.2 + 2 * kFrame - kEps) << "a frame, 0.2 s and a frame before the report";
  // There is no upper limit here: the reply crosses a real connection while game time is stepped
  // on, so the number of frames it takes is not fixed.
  EXPECT_GE(at("RequestRunApp Success"), at("report arrived"));
  EXPECT_NEAR(at("CheckDownloadPkg") - at("RequestRunApp Success"), kFrame, kEps);
  if (hotUpdate) {
    EXPECT_GE(at("hot update") - at("CheckDownloadPkg"), 0.2 - kEps);
    EXPECT_LE(at("hot update") - at("CheckDownloadPkg"), 0.2 + kFrame + kEps);
    // doneAt is the time of the last frame before the callback, so the three frames, 0.046875 s,
    // are counted from there.
    EXPECT_NEAR(at("tip " + kTipEntering) - doneAt, 3 * kFrame, kEps) << "the poll's frame, then two frames";
  } else {
    EXPECT_NEAR(at("tip " + kTipEntering) - at("CheckDownloadPkg"), 2 * kFrame, kEps);
  }
  // 0.3 s is 19.2 frames, so the wait ends on the 20th, at 0.3125 s, just inside the limit of
  // 0.315625 s.
  EXPECT_GE(at("loading") - at("tip " + kTipEntering), 0.3 - kEps);
  EXPECT_LE(at("loading") - at("tip " + kTipEntering), 0.3 + kFrame + kEps);
  EXPECT_GE(at("input handler"), at("loading"));
  EXPECT_LE(at("input handler") - at("loading"), 2 * kFrame + kEps);

  // The screen the Lua start takes over.
  EXPECT_EQ(view.load_lb->text(), hotUpdate ? "加载游戏资源（不耗流量）0%" : "进入游戏中，请等待...");
  EXPECT_EQ(view.progress_bar->enabled(), hotUpdate);
  EXPECT_EQ(view.tip_lb->text(), "");

  // The input handler goes on "Engine" just before the framework's managers.
  EXPECT_EQ(inputHost, "Engine");
  EXPECT_FALSE(managersBeforeInput);
  EXPECT_NE(AppFacade::Instance()->GetManager<Corvane::LuaManager>(ManagerName::Lua), nullptr);
  EXPECT_NE(AppFacade::Instance()->GetManager<Corvane::GameManager>(ManagerName::Game), nullptr);
  // Comparing the whole list also proves that the configuration was requested once, with the
  // device id set in SetUp().
  EXPECT_EQ(Targets(), (std::vector<std::string>{"/config/Android/device-1?ver=inner"}));
}

INSTANTIATE_TEST_SUITE_P(HotFixValues, StartGameChainTest, ::testing::Values("0", "", "1"),
                         [](const ::testing::TestParamInfo<const char*>& p) {
                           // GoogleTest does not accept an empty name for a parameter, so the
                           // empty value is spelled out; the others become "Value0" and "Value1".
                           const std::string v = p.param;
                           return v.empty() ? std::string("Empty") : "Value" + v;
                         });

TEST_F(StartGameTest, AStalledFirstRunReportFailsAfterFiveSecondsAndTheStartGoesOn) {
  stallReport = true;
  engine->Init();
  ASSERT_TRUE(RunUntil("input handler", 3000));
  EXPECT_TRUE(log.Contains("RequestRunApp Fail"));
  EXPECT_FALSE(log.Contains("RequestRunApp Success"));
  const double failed = timeline.At("RequestRunApp Fail");
  // The lower limit adds the 0.2 s and two frames before the report to its 5 s timeout, 5.23125 s
  // after the tip. The next check counts from the arrival, which is seen after the sending, so
  // there the timeout plus one frame is the most that may pass.
  EXPECT_GE(failed, timeline.At("tip " + kTipChecking) + 0.2 + 2 * kFrame + 5.0 - kEps);
  EXPECT_LE(failed - timeline.At("report arrived"), 5.0 + kFrame + kEps);
  EXPECT_NEAR(timeline.At("CheckDownloadPkg") - failed, kFrame, kEps);
  EXPECT_TRUE(timeline.Has("loading"));
}

// The login address comes from the server: one that names the device's files
// must not turn the first-run report into a read of them.
TEST_F(StartGameTest, ALoginAddressOfAnotherSchemeReadsNoLocalFile) {
  // The file sits exactly where the login address plus "/firstRunApp" would lead, so a request
  // that followed the file scheme would find something to read and could report success.
  const std::string victim = (root / "victim").string();
  std::filesystem::create_directories(victim);
  std::ofstream(victim + "/firstRunApp") << "a local file";
  {
    std::lock_guard<std::mutex> lock(mutex);
    loginUrl = "file://" + victim;
  }
  engine->Init();
  ASSERT_TRUE(RunUntil("CheckDownloadPkg", 3000));
  EXPECT_TRUE(log.Contains("RequestRunApp Fail"));
  EXPECT_FALSE(log.Contains("RequestRunApp Success"));
  EXPECT_TRUE(log.Contains("Refused address: an address from outside must be http or https"));
}

TEST_F(StartGameTest, WithSeveralLanguagesAndNoneChosenThePickerHoldsTheStartUntilAChoiceIsSaved) {
  GameDefine::IsUseMultLanguage = true;
  // A stored choice would let the start pass without the picker, so the test insists on having
  // none.
  ASSERT_FALSE(platform::PlayerPrefs::HasKey(LanguageContrl::PrefsKey));
  engine->Init();
  ASSERT_TRUE(RunUntil("picker"));
  StartGameView& view = *StartGameView::Instance();
  SetLanguageView& picker = *SetLanguageView::Instance();
  EXPECT_GE(timeline.At("picker") - timeline.At("CheckDownloadPkg"), 2 * kFrame - kEps)
      << "the picker comes after the checks and their two frames";
  ASSERT_NE(picker.curViewGo.get(), nullptr);
  EXPECT_EQ(picker.curViewGo->name(), "CheckLanguage");
  EXPECT_FALSE(view.curViewGo->activeSelf()) << "the boot screen is hidden under the picker";

  // Nothing moves while the player has not chosen.
  for (int i = 0; i < 60; ++i) {
    driver->Step();
    Sample();
  }
  EXPECT_FALSE(timeline.Has("tip " + kTipEntering));
  EXPECT_FALSE(timeline.Has("loading"));
  EXPECT_FALSE(timeline.Has("input handler"));

  // English, the first row, then OK.
  platform::Transform* list = picker.itemTemp->transform()->parent();
  ASSERT_GT(list->childCount(), 0);
  list->GetChild(0)->gameObject()->GetComponent<platform::toolkit::ButtonScale>()->Click();
  picker.curViewGo->transform()
      ->Find("ui_windowTip/languages/ok_btn")
      ->gameObject()
      ->GetComponent<platform::toolkit::ButtonScale>()
      ->Click();
  // No frame has run since the clicks, so the choice must have been saved by the OK click itself,
  // and the time to the next tip is counted from here.
  const double savedAt = platform::Time::time();
  EXPECT_EQ(LanguageContrl::GetUserLanguage(), LanguageContrl::LanguageType::EN);
  EXPECT_EQ(platform::PlayerPrefs::GetString(LanguageContrl::PrefsKey), "3");

  // The start goes on in the chosen language, on the boot screen again.
  const std::string entering = "Entering game";
  // Confirms that the text lookup already answers in English; the milestone name used below is
  // built from this text.
  ASSERT_EQ(Engine::GetRealText(3), entering);
  ASSERT_TRUE(RunUntil("input handler"));
  EXPECT_EQ(picker.curViewGo.get(), nullptr);
  EXPECT_TRUE(view.curViewGo->activeSelf());
  EXPECT_LE(timeline.At("tip " + entering) - savedAt, kFrame + kEps) << "the picker is polled once a frame";
  EXPECT_GE(timeline.At("loading") - timeline.At("tip " + entering), 0.3 - kEps);
  EXPECT_FALSE(timeline.Has("tip " + kTipEntering));
  EXPECT_NE(AppFacade::Instance()->GetManager<Corvane::LuaManager>(ManagerName::Lua), nullptr);
}

// The package check on its own, on the edition that downloads whole packages.
class PackageCheckTest : public boot_test::BootViewTest {};

TEST_F(PackageCheckTest, TheDownloadRunsOnlyWhenTheStoredPackageDiffersFromTheServers) {
  struct Case {
    const char* name;
    GameDefine::AppType app;
    std::optional<std::string> stored;
    std::string served;
    bool hasStep;
    bool downloads;
  };
  // Any difference starts the download, even an empty server value against a stored "1.0.3". A
  // missing stored version counts as empty, so nothing stored and nothing served are equal. The
  // last row needs a download but has no step for it, and the check must still end.
  const std::vector<Case> cases = {
      {"equal versions", GameDefine::AppType::GT_Android, "1.0.3", "1.0.3", true, false},
      {"an empty server value against a stored one", GameDefine::AppType::GT_Android, "1.0.3", "", true, true},
      {"a new server version", GameDefine::AppType::GT_Android, "1.0.3", "1.0.4", true, true},
      {"nothing stored, nothing served", GameDefine::AppType::GT_Android, std::nullopt, "", true, false},
      {"another edition never checks", GameDefine::AppType::Inner, "1.0.3", "", true, false},
      {"a build without the download goes on", GameDefine::AppType::GT_Android, "1.0.3", "", false, false},
  };
  StartGameView& view = BuildBootScreen();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Log, tip and stored version outlive a row, so they are reset here; otherwise a line or text
    // from the row before could satisfy the checks.
    log.Clear();
    view.SetTip("");
    GameDefine::appType = c.app;
    if (c.stored)
      platform::PlayerPrefs::SetString("packageVersion", *c.stored);
    else
      platform::PlayerPrefs::DeleteKey("packageVersion");
    ServerCfg::packageVersion = c.served;
    int calls = 0;
    std::function<void()> done;
    // Drops the step of the row before, which refers to that pass's own calls and done. The last
    // row registers none, so no such step is left when the loop ends.
    Engine::SetPackageDownloadStep(nullptr);
    if (c.hasStep) {
      Engine::SetPackageDownloadStep([&](platform::GameObject& host, std::function<void()> finished) {
        ++calls;
        EXPECT_EQ(host.name(), "Engine");
        done = std::move(finished);
      });
    }

    const double start = platform::Time::time();
    // The routine runs up to its first wait within this call, so the log line and the tip can be
    // checked before a frame has passed.
    auto routine = engine->StartCoroutine(engine->CheckDownloadPkg());
    EXPECT_TRUE(log.Contains("CheckDownloadPkg"));
    const bool checks = c.app == GameDefine::AppType::GT_Android;
    if (checks) {
      EXPECT_EQ(view.tip_lb->text(), Engine::GetRealText(2));
      // Ends either when the download step was called or when the routine finished without one;
      // the count below tells which.
      ASSERT_TRUE(Settle([&] { return calls > 0 || !routine.running(); }));
      EXPECT_GE(platform::Time::time() - start, 0.2 - kEps) << "the versions are compared after 0.2 s";
      const std::string line = "localPkgVersion = " + c.stored.value_or("") + "   serverpkgVersion = " + c.served;
      // Looks for an entry equal to the whole line, so the spacing and an empty version on either
      // side are checked too.
      const auto texts = log.texts();
      EXPECT_NE(std::find(texts.begin(), texts.end(), line), texts.end()) << line;
    } else {
      // Other editions finish inside StartCoroutine(), without the 0.2 s wait and without
      // comparing versions.
      EXPECT_FALSE(routine.running());
      EXPECT_FALSE(log.Contains("localPkgVersion"));
    }
    EXPECT_EQ(calls, c.downloads ? 1 : 0);
    if (c.downloads) {
      Frames(20);
      EXPECT_TRUE(routine.running()) << "the check waits for the download";
      done();
      Frames(1);
    }
    EXPECT_FALSE(routine.running());
    if (!c.hasStep) {
      EXPECT_TRUE(log.Contains("The whole-package download is needed but this build has none"));
    }
  }
}

}  // namespace
