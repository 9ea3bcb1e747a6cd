/*
 * Exercises the engine's version comparison, its boot texts, the `ReadConfig` routine and the
 * first-run report, without running the boot chain as a whole. A routine is started as a coroutine
 * on the engine and driven frame by frame with a fixed step, so the tests can check what has
 * happened after an exact number of frames. Files live in a scratch folder, and the version stored
 * in `PlayerPrefs` is set against `Application::version` to decide whether the wipe runs.
 * Settings, preferences and the log gate are process-wide, so each test sets them before it starts
 * the routine that reads them.
 */
#include "boot/Engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "assets/Loaders.h"
#include "boot/StartGameView.h"
#include "platform/core/Application.h"
#include "platform/core/LogCapture.h"
#include "platform/core/PlayerLoop.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/testing/TempDir.h"
#include "platform/toolkit/Label.h"
#include "platform/web/testing/TestHttpServer.h"
#include "settings/Debug.h"
#include "settings/DebugConsts.h"
#include "settings/GameConsts.h"
#include "settings/GameDefine.h"
#include "settings/Settings.h"
#include "settings/SettingsTestSupport.h"

namespace fs = std::filesystem;
using platform::PlayerPrefs;

namespace {

// An Engine that does not start the boot chain by itself, on the fixed-step
// loop, with the engine folders in a scratch directory.
class EngineTest : public settings_test::SettingsStateTest {
 protected:
  // The chain switch has to be off before the engine is created, or the component would run `Init`
  // when it starts. The folders and the version are set first as well, because the routines take
  // them from `Application`. The version 1.2.1 set here is what later tests expect as the
  // fallback.
  void SetUp() override {
    SettingsStateTest::SetUp();
    Engine::set_runChainOnStart(false);
    platform::Application::UseFolders(dir.path());
    platform::Application::version = "1.2.1";
    driver = std::make_unique<platform::FixedStepDriver>(0.1);
    engine = platform::GameObject::Create("Engine")->AddComponent<Engine>();
  }

  // Runs a routine of the engine to its end (or until maxFrames).
  bool Run(platform::Routine r, int maxFrames = 2000) {
    // Returns false if the routine is still going after `maxFrames`. The default of 2000 frames at
    // 0.1 seconds each is 200 seconds of loop time, so a routine that hangs fails the test and
    // does not block it.
    auto c = engine->StartCoroutine(std::move(r));
    return platform::testing::RunFramesUntil(
        *driver, [&] { return !c.running(); }, maxFrames);
  }

  // The boot screen's tip line, as the wipe writes it.
  std::string TipText() {
    // The label is made on the first call and put in the boot screen's `tip_lb`, so a test has to
    // call this once before the routine whose tips it wants to read.
    if (!tip) {
      tip = platform::GameObject::Create("tip")->AddComponent<platform::toolkit::Label>();
      StartGameView::Instance()->tip_lb = tip;
    }
    return tip->text();
  }

  std::string Persistent(std::string_view name) const { return GameConsts::PersistentDataPath() + std::string(name); }
  // Resolved to a plain file path, because the test has to create and remove the file through the
  // file system.
  std::string Streaming(std::string_view name) const {
    return platform::Application::ResolveFilePath(GameConsts::StreamingAssetsPath() + std::string(name));
  }
  static void WriteFile(const std::string& path, std::string_view bytes) { platform::testing::WriteFile(path, bytes); }

  platform::testing::TempDir dir;
  std::unique_ptr<platform::FixedStepDriver> driver;
  Engine* engine = nullptr;
  platform::toolkit::Label* tip = nullptr;
};

// The parts are compared as numbers: 1.10.0 is higher than 1.2.1 because 10 beats 2, where a text
// comparison would say the opposite. A version with too few parts never counts as an upgrade, so
// "1.2" against "1.3.0" is false. In the last row "x" reads as 0, and the app's 1 is higher.
TEST(EngineVersions, IsInnerHighVersionComparesThreeWholeNumbers) {
  struct Case {
    const char* stored;
    const char* app;
    bool higher;
  } cases[] = {
      {"1.2.1", "1.2.1", false},   {"1.2.1", "1.2.2", true}, {"1.2.1", "1.10.0", true}, {"1.2.1", "1.2", false},
      {"1.2", "1.3.0", false},     {"", "1.2.2", false},     {"1.2.1", "", false},      {"2.0.0", "1.9.9", false},
      {"1.2.1", "1.2.1.0", false}, {"1.x.1", "1.1.0", true},  // a part that is no number reads as 0
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Engine::IsInnerHighVersion(c.stored, c.app), c.higher) << c.stored << " vs " << c.app;
  }
}

// The first and last valid indexes are 1 and 15, so 0 and 16 test both edges and give an empty
// text, not an error.
TEST_F(EngineTest, BootTextsByIndexAndReadNameForEncipheredFiles) {
  EXPECT_EQ(Engine::GetRealText(0), "");
  EXPECT_EQ(Engine::GetRealText(16), "");
  EXPECT_EQ(Engine::GetRealText(2), "正在检查内容");
  EXPECT_EQ(Engine::GetRealText(15), "正在解压资源包");
  EXPECT_EQ(Engine::GetReadTxtFileName("config.txt"), "config.txt");
  GameDefine::IsAssetsEncryption = true;
  EXPECT_EQ(Engine::GetReadTxtFileName("config.txt"), "config.txt.bytes");
  // The suffix is added once: a name that already ends in ".bytes" is returned as it is, so
  // passing a name through twice does no harm.
  EXPECT_EQ(Engine::GetReadTxtFileName("files.txt.bytes"), "files.txt.bytes");
}

// Follows the wipe frame by frame. The wipe spreads its deletions over frames so that the tip can
// show progress, and this test fixes the batch size, the percentages and the moment the version is
// stored.
TEST_F(EngineTest, AppUpgradeWipesTenFilesPerFrameThenTheFoldersThenStoresTheVersion) {
  const fs::path folder = fs::path(platform::Application::persistentDataPath) / GameConsts::GetOS();
  for (int i = 0; i < 25; ++i) {
    // Spreads the 25 files as 5 in the folder itself, 10 in "ui" and 10 in the nested "lua/sub",
    // so the batches have to cross folder borders.
    const fs::path sub = i < 5 ? folder : folder / (i < 15 ? "ui" : "lua/sub");
    WriteFile((sub / ("f" + std::to_string(i) + ".ab")).string(), "x");
  }
  // The stored version is lower than the app's, which is the condition that starts the wipe.
  PlayerPrefs::SetString("bundleVersionStr", "1.2.1");
  platform::Application::version = "1.2.2";
  auto countFiles = [&] {
    int n = 0;
    for (const auto& e : fs::recursive_directory_iterator(folder))
      if (e.is_regular_file()) ++n;
    return n;
  };

  // Called for its side effect: the label has to exist before the wipe writes its first tip.
  TipText();
  // `StartCoroutine` runs the routine up to its first wait, so ten files are gone before a frame
  // is stepped.
  auto c = engine->StartCoroutine(engine->ReadConfig());
  // The first batch goes inside the start call, one batch per frame after it.
  EXPECT_EQ(countFiles(), 15);
  // Progress is deleted files over the total: 10 of 25 is 40%, then 20 of 25 is 80%, and the last
  // batch of 5 brings it to 100%.
  EXPECT_EQ(TipText(), "正在检查内容40%");
  driver->Step();
  EXPECT_EQ(countFiles(), 5);
  EXPECT_EQ(TipText(), "正在检查内容80%");
  driver->Step();
  EXPECT_EQ(countFiles(), 0);
  EXPECT_EQ(TipText(), "正在检查内容100%");
  // The subfolders go in the same frame as the last files, while the OS folder itself stays for
  // the new downloads.
  EXPECT_FALSE(fs::exists(folder / "ui"));
  EXPECT_FALSE(fs::exists(folder / "lua"));
  EXPECT_TRUE(fs::is_directory(folder));
  // The new version is stored a frame after the deletions. If the app is closed in the middle of
  // the wipe, the old version is still on record, so the next start finds an upgrade again and
  // wipes the rest.
  EXPECT_EQ(PlayerPrefs::GetString("bundleVersionStr"), "1.2.1");
  driver->Step();
  EXPECT_EQ(PlayerPrefs::GetString("bundleVersionStr"), "1.2.2");
  ASSERT_TRUE(platform::testing::RunFramesUntil(
      *driver, [&] { return !c.running(); }, 100));
  EXPECT_EQ(engine->version, "1.2.2");
  EXPECT_EQ(engine->appVersion, "1.2.2");
}

// A linked folder looks like a subfolder when the tree is walked; a wipe that went into it would
// delete files that are not the client's downloads.
TEST_F(EngineTest, TheWipeNeverFollowsALinkOutOfItsFolder) {
  const fs::path folder = fs::path(platform::Application::persistentDataPath) / GameConsts::GetOS();
  const fs::path outside = fs::path(dir.path()) / "outside";
  WriteFile((outside / "keep.txt").string(), "keep");
  WriteFile((folder / "old.ab").string(), "x");
  // The link sits among the files to wipe and points to a folder beside the persistent one.
  fs::create_directory_symlink(outside, folder / "linked");
  PlayerPrefs::SetString("bundleVersionStr", "1.2.1");
  platform::Application::version = "1.2.2";
  ASSERT_TRUE(Run(engine->ReadConfig()));
  EXPECT_FALSE(fs::exists(folder / "old.ab"));
  EXPECT_TRUE(fs::exists(outside / "keep.txt"));
  EXPECT_EQ(PlayerPrefs::GetString("bundleVersionStr"), "1.2.2");
}

// Where the wipe may delete is decided by real paths, so links are placed at three levels: the OS
// folder, a file within it and the persistent folder above it.
TEST_F(EngineTest, TheWipeRemovesNothingWhoseRealPathLiesOutsideThePersistentFolder) {
  // Paths relative to each case's own folder; "persistent" is the folder the
  // client is given, "victim" lies beside it.
  struct Case {
    // `gone` and `kept` are checked after the run. `logged` is a piece of text the log has to
    // contain, or nullptr where the log is not checked.
    const char* name;
    std::vector<std::pair<const char*, const char*>> links;  // link -> target
    std::vector<const char*> files;
    std::vector<const char*> gone;
    std::vector<const char*> kept;
    const char* logged;
  };
  // The first case deletes nothing, because the OS folder really is "victim". In the second the
  // link itself goes while the file it points to stays. In the third both the persistent folder
  // and the downloads resolve to the same real place, so the wipe goes ahead. The literal
  // "Android/hdlq" has to match what `GetOS` returns, or the wipe would look in another folder.
  const std::vector<Case> cases = {
      {"the OS folder itself links to another folder",
       {{"persistent/Android/hdlq", "victim"}},
       {"victim/a.ab", "victim/ui/b.ab", "victim/lua/sub/c.ab"},
       {},
       {"victim/a.ab", "victim/ui/b.ab", "victim/lua/sub/c.ab", "persistent/Android/hdlq"},
       "leads outside"},
      {"a file in it links to a file outside",
       {{"persistent/Android/hdlq/link.ab", "victim/a.ab"}},
       {"persistent/Android/hdlq/old.ab", "persistent/Android/hdlq/ui/x.ab", "victim/a.ab"},
       {"persistent/Android/hdlq/old.ab", "persistent/Android/hdlq/ui", "persistent/Android/hdlq/link.ab"},
       {"victim/a.ab", "persistent/Android/hdlq"},
       nullptr},
      {"the persistent folder itself is a link: its downloads are the client's",
       {{"persistent", "real-persistent"}},
       {"real-persistent/Android/hdlq/old.ab", "real-persistent/Android/hdlq/ui/x.ab"},
       {"real-persistent/Android/hdlq/old.ab", "real-persistent/Android/hdlq/ui"},
       {"real-persistent/Android/hdlq"},
       nullptr},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own numbered folder, so links and leftovers of one cannot affect the
    // next.
    const fs::path base = fs::path(dir.path()) / ("case" + std::to_string(n++));
    // The files are written before the links, since the next loop looks at the target to decide
    // which kind of link to make.
    for (const char* f : c.files) WriteFile((base / f).string(), "x");
    for (const auto& [link, target] : c.links) {
      fs::create_directories((base / link).parent_path());
      if (fs::is_regular_file(base / target)) {
        fs::create_symlink(base / target, base / link);
      } else {
        // A target that is not a file is taken as a folder and created if needed, so that the link
        // does not dangle.
        fs::create_directories(base / target);
        fs::create_directory_symlink(base / target, base / link);
      }
    }
    fs::create_directories(base / "persistent");
    platform::Application::persistentDataPath = (base / "persistent").string();
    // The preferences are loaded again after the persistent folder has changed, and before the
    // lower version is stored for this case.
    PlayerPrefs::Reload();
    PlayerPrefs::SetString("bundleVersionStr", "1.2.1");
    platform::Application::version = "1.2.2";
    // Opens the log gate so that the message about the folder can reach the capture.
    Engine::set_IS_DEBUG(true);
    platform::LogCapture log;

    ASSERT_TRUE(Run(engine->ReadConfig()));
    // `symlink_status` looks at the link itself. A plain `exists` follows it and would call a link
    // with a missing target gone although the link is still there.
    for (const char* p : c.gone) EXPECT_FALSE(fs::exists(fs::symlink_status(base / p))) << p;
    for (const char* p : c.kept) EXPECT_TRUE(fs::exists(base / p)) << p;
    if (c.logged) {
      EXPECT_TRUE(log.Contains(c.logged));
    }
    EXPECT_EQ(PlayerPrefs::GetString("bundleVersionStr"), "1.2.2") << "the start goes on";
  }
}

// Two reasons to leave the downloads alone: versions that do not differ, and an edition for which
// the upgrade step is skipped even though the stored version is lower.
TEST_F(EngineTest, NoWipeForEqualVersionsOrWhenTheEditionDownloadsPackages) {
  const fs::path file = fs::path(platform::Application::persistentDataPath) / GameConsts::GetOS() / "keep.ab";
  WriteFile(file.string(), "x");
  // A first run: nothing stored, the default equals the app version.
  ASSERT_TRUE(Run(engine->ReadConfig()));
  EXPECT_TRUE(fs::exists(file));
  // With nothing stored the comparison falls back to the app's own version, and that fallback is
  // not written to the preferences.
  EXPECT_FALSE(PlayerPrefs::HasKey("bundleVersionStr"));

  // 1.0.0 against 1.2.2 would start a wipe in the default edition. Here both the file and the
  // stored version stay as they were.
  GameDefine::appType = GameDefine::AppType::GT_Android;
  PlayerPrefs::SetString("bundleVersionStr", "1.0.0");
  platform::Application::version = "1.2.2";
  ASSERT_TRUE(Run(engine->ReadConfig()));
  EXPECT_TRUE(fs::exists(file));
  EXPECT_EQ(PlayerPrefs::GetString("bundleVersionStr"), "1.0.0");
}

// No OS folder was created, so there is nothing to delete, yet the version still has to be stored
// or the upgrade would be found again at each start.
TEST_F(EngineTest, UpgradeWithoutADownloadFolderStoresTheVersionAtOnce) {
  PlayerPrefs::SetString("bundleVersionStr", "1.2.1");
  platform::Application::version = "1.3.0";
  ASSERT_TRUE(Run(engine->ReadConfig()));
  EXPECT_EQ(PlayerPrefs::GetString("bundleVersionStr"), "1.3.0");
}

// The persistent copy is tried first and the streaming copy second. A copy that parses as an
// object ends the search even if it has no "version", and the app version 1.2.1 then stands: the
// second row must not give 9.9.9. Text that does not parse passes the search on to the streaming
// copy.
TEST_F(EngineTest, ResourceVersionComesFromTheFirstReadableConfigCopy) {
  struct Case {
    const char* name;
    const char* persistent;  // nullptr: no file
    const char* streaming;
    const char* version;
    bool failLogged;
  } cases[] = {
      {"persistent wins", R"({"version":"1.5.0"})", R"({"version":"9.9.9"})", "1.5.0", false},
      {"persistent without version stops the search", R"({"other":1})", R"({"version":"9.9.9"})", "1.2.1", false},
      {"persistent not JSON falls to streaming", "{version", R"({"version":"2.0.0"})", "2.0.0", true},
      {"only streaming", nullptr, R"({"version":"2.1.0"})", "2.1.0", false},
      {"array is no object", nullptr, R"(["1.0"])", "1.2.1", false},
      {"neither", nullptr, nullptr, "1.2.1", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    // Removes what the row before left behind. The error code overload is used because the file
    // may not exist, which is fine here.
    fs::remove(Persistent("config.txt"), ec);
    fs::remove(Streaming("config.txt"), ec);
    if (c.persistent) WriteFile(Persistent("config.txt"), c.persistent);
    if (c.streaming) WriteFile(Streaming("config.txt"), c.streaming);
    platform::LogCapture log;
    ASSERT_TRUE(Run(engine->ReadConfig()));
    EXPECT_EQ(engine->version, c.version);
    EXPECT_EQ(engine->appVersion, "1.2.1");
    // The failure line belongs to text that cannot be parsed. A missing file or a JSON array also
    // leaves the version at the fallback, but without that line.
    EXPECT_EQ(log.Contains("ReadConfig Fail!!!"), c.failLogged);
  }
}

// "config.txt" comes with the downloads: its text reaches the log escaped.
TEST_F(EngineTest, TheLoggedConfigCannotDriveTheTerminalOrForgeALine) {
  struct Case {
    std::string text;
    const char* version;
  } cases[] = {
      {"{\"version\":\"1.5.0\",\n\"[Error] forged\":1}", "1.5.0"},
      {"\x1b[2J\x1b[1;1H[Error] forged\r\n", "1.2.1"},
  };
  // The first text is valid JSON with a line break inside, so its version is used; the second is
  // not JSON, so the version stays at 1.2.1. Both have to be logged in escaped form.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    WriteFile(Persistent("config.txt"), c.text);
    platform::LogCapture log;
    ASSERT_TRUE(Run(engine->ReadConfig()));
    EXPECT_EQ(engine->version, c.version);
    bool logged = false;
    for (const std::string& line : log.texts()) {
      // Checks each captured line for raw escape, carriage return and line feed characters; one
      // line feed let through would start a new line that reads like a real log entry.
      EXPECT_EQ(line.find_first_of("\x1b\r\n"), std::string::npos) << line;
      logged = logged || line.find("[Error] forged") != std::string::npos;
    }
    EXPECT_TRUE(logged) << "the text is still shown";
  }
}

// With encryption on, `ReadConfig` looks for "config.txt.bytes" and deciphers it before parsing.
// Two sealed copies with different versions show which one was read.
TEST_F(EngineTest, EncipheredConfigIsReadThroughTheAssetCipher) {
  // The cipher key comes from the build settings, so they are loaded before the first text is
  // sealed.
  ASSERT_TRUE(BuildSettings::Load(dir.Write("settings.json", R"({"assetCipherKey":"0123456789abcdef"})")));
  GameDefine::IsAssetsEncryption = true;
  GameConsts::ResetStatics();
  const std::string sealed = com::engine::massload::AssetBundleLoader::GetAbDc(R"({"version":"3.1.4"})", true);
  // Guards the test itself: if sealing left the text as it was, the read below would pass without
  // deciphering anything.
  ASSERT_EQ(sealed.find("3.1.4"), std::string::npos) << "the file must not hold the text in clear";
  WriteFile(Persistent("config.txt.bytes"), sealed);
  WriteFile(Streaming("config.txt.bytes"),
            com::engine::massload::AssetBundleLoader::GetAbDc(R"({"version":"0.0.1"})", true));
  ASSERT_TRUE(Run(engine->ReadConfig()));
  // The persistent copy wins over the streaming one, which holds 0.0.1, just as it does for plain
  // files.
  EXPECT_EQ(engine->version, "3.1.4");

  // Bytes that do not decipher count as a missing copy.
  WriteFile(Persistent("config.txt.bytes"), std::string(32, 'z'));
  platform::LogCapture log;
  ASSERT_TRUE(Run(engine->ReadConfig()));
  // The search goes on to the sealed streaming copy, and the failure is logged on the way.
  EXPECT_EQ(engine->version, "0.0.1");
  EXPECT_TRUE(log.Contains("ReadConfig Fail!!!"));
}

// `ReadConfig` opens the gate if either the forced flag or `PrintLog` is set, and closes it if
// neither is.
TEST_F(EngineTest, ForcedDebugFromTheServerTurnsTheGateOn) {
  struct Case {
    bool forced;
    bool printLog;
    bool gate;
  } cases[] = {{true, false, true}, {false, false, false}, {false, true, true}};
  for (const auto& c : cases) {
    GameDefine::IsForceDebug = c.forced;
    DebugConsts::PrintLog = c.printLog;
    // The gate starts at the opposite of the expected value, so the check passes only if
    // `ReadConfig` really sets it.
    Engine::set_IS_DEBUG(!c.gate);
    ASSERT_TRUE(Run(engine->ReadConfig()));
    EXPECT_EQ(Engine::IS_DEBUG(), c.gate) << c.forced << c.printLog;
  }
}

class RequestRunAppTest : public EngineTest {
 protected:
  // The route is added before the server starts, and the login address is set after it, once the
  // server can give its URL. The handler keeps the two form fields for the test and behaves as
  // `mode` says: "stall" holds the answer until the gate opens, "missing" answers 404, and other
  // values answer 200.
  void SetUp() override {
    EngineTest::SetUp();
    server.server().Post("/firstRunApp", [this](const httplib::Request& req, httplib::Response& res) {
      fields = {req.get_param_value("deviceid"), req.get_param_value("channelId")};
      if (mode == "stall") server.gate().Wait();
      res.status = mode == "missing" ? 404 : 200;
      res.set_content("{}", "application/json");
    });
    server.Start();
    // This is the base address alone; the routine adds the "/firstRunApp" route to it.
    DebugConsts::LoginUrl() = server.Url("");
  }
  platform::testing::TestHttpServer server;
  std::string mode = "ok";
  std::vector<std::string> fields;
};

TEST_F(RequestRunAppTest, AReportThatArrivesLogsSuccessOneFrameLater) {
  platform::LogCapture log;
  ASSERT_TRUE(Run(engine->RequestRunApp()));
  EXPECT_TRUE(log.Contains("RequestRunApp Success"));
  // The size is asserted first because the next lines index the list, which is empty if no request
  // reached the handler.
  ASSERT_EQ(fields.size(), 2u);
  EXPECT_FALSE(fields[0].empty());
  EXPECT_FALSE(fields[1].empty());
}

// The report is not essential to the boot: on failure the routine logs it and ends normally, which
// `Run` returning true confirms, so the chain can move on to its next step.
TEST_F(RequestRunAppTest, AMissingRouteOrAStallOfFiveSecondsIsAFailureAndTheChainGoesOn) {
  for (const char* m : {"missing", "stall"}) {
    SCOPED_TRACE(m);
    mode = m;
    platform::LogCapture log;
    // Measured on the loop's clock, which moves 0.1 seconds per frame, so the five-second limit
    // comes to about 50 frames.
    const double t0 = platform::Time::time();
    ASSERT_TRUE(Run(engine->RequestRunApp()));
    EXPECT_TRUE(log.Contains("RequestRunApp Fail"));
    EXPECT_FALSE(log.Contains("RequestRunApp Success"));
    if (mode == "stall") {
      // The margin of 0.25 seconds leaves room for two frames on either side of the limit.
      EXPECT_NEAR(platform::Time::time() - t0, 5.0, 0.25);
      // The handler is still waiting at the gate although the client has given up; opening it lets
      // the handler finish so that the server can shut down.
      server.gate().Open();
    }
  }
}

}  // namespace
