/*
 * Runs the package download end to end against the fixture's server and checks what it leaves on
 * disk, in the preferences, in the log and on the boot screen. A test shapes the starting files
 * and the server's faults, starts the chain through Engine, then steps frames until a condition
 * holds. The server's recorded requests show which bytes were asked for, so a resumed download can
 * be told from a fresh one. Tests that run the chain more than once put back the folder, the
 * stored version and the instance between runs.
 */
#include "boot/DownloadPakage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "boot/Engine.h"
#include "boot/ServerCfg.h"
#include "boot/StartGameView.h"
#include "boot/UpdateSteps.h"
#include "boot/testing/UpdateFixture.h"
#include "engine_utils/testing/ZipWriter.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "settings/GameConsts.h"
#include "settings/GameDefine.h"

namespace fs = std::filesystem;
using boot_test::Fault;
using boot_test::FilesBelow;
using engine_utils_test::WriteZip;
using engine_utils_test::ZipEntry;
using platform::testing::ReadFile;
using Strings = std::vector<std::string>;

namespace {

// A power of two, so adding frames up in binary floating point brings no rounding and the time
// checks can be tight.
constexpr double kFrame = 1.0 / 128;
const std::string kZip = "hdlqPkg_2.0.0.zip";

class DownloadPakageTest : public boot_test::UpdateTest {
 protected:
  // The base set-up comes first, since the lines after it change settings and use the server and
  // folders it provides. Stored 1.0.0 against the server's 2.0.0 is what makes a download due.
  void SetUp() override {
    UpdateTest::SetUp();
    driver = std::make_unique<platform::FixedStepDriver>(kFrame);
    GameDefine::appType = GameDefine::AppType::GT_Android;
    ServerCfg::packageVersion = "2.0.0";
    platform::PlayerPrefs::SetString("packageVersion", "1.0.0");
    // The package: a few resource files in folders, one of them large and
    // incompressible so that the package streams in many chunks.
    std::string noise(200000, '\0');
    uint32_t x = 12345;
    // A generator with a fixed seed, so the package has the same bytes on each run and offsets
    // such as size / 2 stay put. The unsigned product wraps at 32 bits by definition; the top byte
    // is taken because the low bits of such a generator repeat quickly.
    for (char& ch : noise) ch = static_cast<char>((x = x * 1103515245u + 12345u) >> 24);
    entries = {{"ui/view/hangar.ab", noise},
               {"lua/lua.orbis3d", "return 'packaged code'"},
               {"files.txt", "ui/view/hangar.ab|m|200000\n"},
               {"config.txt", R"({"version":"1.0.1"})"}};
    const std::string zip = root.path().string() + "/package.zip";
    WriteZip(zip, entries);
    package = ReadFile(zip);
    Serve(kZip, package);
  }
  void TearDown() override { UpdateTest::TearDown(); }

  // The default limit of 20000 frames at 1/128 s is 156.25 s of driver time, ample for the
  // three-second timeouts and one-second waits. Wrap it in ASSERT_TRUE, or a chain that never ends
  // goes on to the later checks.
  bool RunUntil(const std::function<bool()>& pred, int frames = 20000) {
    return platform::testing::RunFramesUntil(*driver, pred, frames);
  }
  // The check of the chain, on the edition that downloads packages.
  void StartChain() {
    // The screen is built once per test, so a second start reuses it. finished has to go back to
    // false, or the next RunUntil would stop at once on the earlier run's result.
    if (!view) view = &BuildBootScreen();
    InstallUpdateSteps();
    finished = false;
    engine->StartCoroutine(Chain());
  }
  // Sets the flag only after the awaited check has returned, so finished covers the whole chain
  // and stays false while the retry window waits for an answer.
  platform::Routine Chain() {
    co_await engine->CheckDownloadPkg();
    finished = true;
  }
  // Needs a view, so call it after StartChain; the window itself may not exist yet, which counts
  // as not up.
  bool WindowUp() const { return view->windowTipTr && view->windowTipTr->gameObject()->activeSelf(); }
  void ExpectUnpacked() {
    for (const ZipEntry& e : entries) EXPECT_EQ(ReadFile(Persistent(e.name)), e.data) << e.name;
    EXPECT_FALSE(fs::exists(Persistent(kZip))) << "the package is deleted at the end";
    EXPECT_EQ(platform::PlayerPrefs::GetString("packageVersion", ""), "2.0.0");
  }
  // Range headers of the package's GET requests in the order they were recorded. HEAD requests are
  // left out, so an empty list means no package bytes were requested.
  Strings Ranges() const {
    Strings out;
    for (const auto& h : server.Hits()) {
      if (h.path == OnServer(kZip) && h.method == "GET") out.push_back(h.range);
    }
    return out;
  }

  std::vector<ZipEntry> entries;
  std::string package;
  StartGameView* view = nullptr;
  bool finished = false;
};

TEST_F(DownloadPakageTest, EmptiesTheFolderKeepingThePackageThenResumesUnpacksAndStoresTheVersion) {
  // 25 old files, one named like the package in a subfolder, and half a
  // package from an earlier run.
  for (int i = 0; i < 25; ++i) PutPersistent((i % 2 ? "old/" : "") + std::to_string(i) + ".ab", "old");
  // Has the package's name but lies in a subfolder: it shows whether the emptying compares names
  // or full paths.
  PutPersistent("keep/" + kZip, "same name, other folder");
  PutPersistent(kZip, package.substr(0, package.size() / 2));
  server.FailNext(OnServer(kZip), Fault::Trickle, 1, "GET");

  Strings tips;
  std::vector<size_t> left;
  float firstProgress = 0;
  StartChain();
  ASSERT_TRUE(RunUntil([&] {
    DownloadPakage* d = DownloadPakage::Instance();
    // Keeps the first progress above zero. The download object does not exist during the earlier
    // steps, hence the null checks.
    if (firstProgress == 0 && d && d->donwload) firstProgress = d->donwload->progress();
    const std::string tip = view->tip_lb->text();
    // Takes a tip that starts with the text and has a percentage after it, once per change. The
    // file count is read in the same frame, so tips[i] and left[i] belong together.
    if (tip.rfind("正在检查内容", 0) == 0 && tip != "正在检查内容" && (tips.empty() || tips.back() != tip)) {
      tips.push_back(tip);
      left.push_back(FilesBelow(GameConsts::PersistentDataPath()).size());
    }
    return finished;
  }));

  // Ten deletions a frame; the package's name is kept until its subfolder goes.
  EXPECT_EQ(tips, (Strings{"正在检查内容40%", "正在检查内容80%", "正在检查内容100%"}));
  // There are 27 files at first: 25 old ones and two with the package's name. Only the 25 count as
  // deletions, so 10 of 25 gives 40% and 17 left, 20 gives 80% and 7. The last five leave 2, and
  // removing the subfolders takes one more.
  EXPECT_EQ(left, (std::vector<size_t>{17, 7, 1})) << "the subfolders go in the frame of the last deletions";
  EXPECT_FALSE(fs::exists(Persistent("keep")));
  EXPECT_FALSE(fs::exists(Persistent("old")));
  EXPECT_EQ(server.Count(OnServer(kZip), "HEAD"), 1);
  EXPECT_EQ(Ranges(), Strings{"bytes=" + std::to_string(package.size() / 2) + "-"});
  EXPECT_GT(firstProgress, 0.5f) << "the first progress is that of the first chunk after the half";
  EXPECT_LT(firstProgress, 0.75f);
  ExpectUnpacked();
  EXPECT_FALSE(view->progress_go->activeSelf());
  EXPECT_FALSE(view->load_lb->text().empty());
  // Compares the whole set, so a leftover package or a stray old file fails here too.
  EXPECT_EQ(FilesBelow(GameConsts::PersistentDataPath()),
            (std::set<std::string>{"config.txt", "files.txt", "lua/lua.orbis3d", "ui/view/hangar.ab"}));
  for (const char* line : {"DownloadPakage ClearFiles", "DownloadPakage DownHead", "DownloadPakage DownZip",
                           "DownloadPakage DecomZip", "===Downloaded===", "Downloaded SaveFile", "ContinueRunGame"}) {
    EXPECT_TRUE(log.Contains(line)) << line;
  }
}

// With as many bytes on disk as the server reports, nothing is left to request: the chain goes on
// to unpacking without a GET.
TEST_F(DownloadPakageTest, AWholePackageOnDiskIsNotFetchedAgain) {
  PutPersistent(kZip, package);
  StartChain();
  ASSERT_TRUE(RunUntil([&] { return finished; }));
  EXPECT_TRUE(Ranges().empty());
  ExpectUnpacked();
}

TEST_F(DownloadPakageTest, TheLengthRequestIsMadeAgainASecondAfterEachFailure) {
  struct Case {
    Fault fault;
    const char* line;
  } cases[] = {{Fault::NotFound, "地址不存在"},
               {Fault::ServerError, "the answer is 500"},
               {Fault::NoLength, "no usable Content-Length"},
               {Fault::Stall, "head time out"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    fs::remove_all(GameConsts::PersistentDataPath());
    // The previous case ended by storing 2.0.0, which equals the server's version; without this
    // the next chain would find nothing to download.
    platform::PlayerPrefs::SetString("packageVersion", "1.0.0");
    server.ClearHits();
    log.Clear();
    DownloadPakage::ResetStatics();
    server.FailNext(OnServer(kZip), c.fault, 1, "HEAD");
    double failedAt = -1, againAt = -1;
    const int id = platform::LogSink::AddListener([&](const platform::LogRecord& r) {
      // Only the first matching line sets failedAt, so a repeated message cannot shorten the
      // measured wait.
      if (r.text.find(c.line) != std::string::npos && failedAt < 0) failedAt = platform::Time::time();
      if (r.text == "head重新下载") againAt = platform::Time::time();
    });
    StartChain();
    ASSERT_TRUE(RunUntil([&] { return finished; }));
    platform::LogSink::RemoveListener(id);
    EXPECT_EQ(server.Count(OnServer(kZip), "HEAD"), 2);
    // Both times are read on frame steps, so the one-second wait may be off by up to two frames,
    // 1/64 s.
    EXPECT_NEAR(againAt - failedAt, 1.0, 2 * kFrame);
    ExpectUnpacked();
    platform::Object::DestroyImmediate(DownloadPakage::Instance());
  }
}

TEST_F(DownloadPakageTest, ADownloadThatFailsResumesFromTheBytesOnDisk) {
  struct Case {
    Fault fault;
    bool resumes;  // false: the second answer starts from 0 (Range ignored)
  } cases[] = {{Fault::Stall, true}, {Fault::Drop, true}, {Fault::IgnoreRange, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fault));
    fs::remove_all(GameConsts::PersistentDataPath());
    platform::PlayerPrefs::SetString("packageVersion", "1.0.0");
    server.ClearHits();
    log.Clear();
    DownloadPakage::ResetStatics();
    if (c.fault == Fault::IgnoreRange) {
      PutPersistent(kZip, package.substr(0, 1000));  // a part; the server sends it all again
      // The part on disk makes the client ask from byte 1000, but the answer starts at 0.
      // Appending it would leave 1000 bytes too many at the front; ExpectUnpacked shows that the
      // file was written from the start instead.
      server.FailNext(OnServer(kZip), Fault::IgnoreRange, -1, "GET");
    } else {
      server.FailNext(OnServer(kZip), c.fault, 1, "GET");
    }
    double stalledAt = -1;
    const int id = platform::LogSink::AddListener([&](const platform::LogRecord& r) {
      if (r.text.find("no progress for 3 s") != std::string::npos) stalledAt = platform::Time::time();
    });
    const double start = platform::Time::time();
    StartChain();
    ASSERT_TRUE(RunUntil([&] { return finished; }));
    platform::LogSink::RemoveListener(id);
    const Strings ranges = Ranges();
    if (c.fault == Fault::IgnoreRange) {
      EXPECT_EQ(ranges, Strings{"bytes=1000-"});
    } else {
      // The first answer breaks off halfway, so the second request must begin at exactly that
      // byte; a lower start would fetch bytes again, a higher one would leave a gap.
      ASSERT_EQ(ranges.size(), 2u);
      EXPECT_EQ(ranges[0], "bytes=0-");
      EXPECT_EQ(ranges[1], "bytes=" + std::to_string(package.size() / 2) + "-");
    }
    if (c.fault == Fault::Stall) {
      // Measured from the start of the chain, so it also includes the emptying and the length
      // request; only a lower bound can be checked.
      EXPECT_GT(stalledAt - start, 3.0) << "three seconds without progress";
    }
    ExpectUnpacked();
    platform::Object::DestroyImmediate(DownloadPakage::Instance());
  }
}

TEST_F(DownloadPakageTest, APackageThatDoesNotUnpackAsksAndYesFetchesItAnew) {
  std::string broken = package;
  // The big entry comes first and makes up nearly the whole package, so a third of the way in lies
  // within it. The length stays the same, so the download still completes and only the unpacking
  // can notice.
  broken[broken.size() / 3] ^= 0x55;  // inside the big entry's data
  Serve(kZip, broken);
  StartChain();
  ASSERT_TRUE(RunUntil([&] { return WindowUp(); }));
  EXPECT_EQ(view->window_tip_lb->text(), "加载失败是否重试？");
  EXPECT_TRUE(log.Contains("decompress error :"));
  EXPECT_TRUE(log.Contains("DownloadPakage DecomZip Fail"));
  EXPECT_NE(platform::PlayerPrefs::GetString("packageVersion", ""), "2.0.0");

  Serve(kZip, package);
  // Clears the first download's request, so the ranges checked below belong to the retry alone.
  server.ClearHits();
  view->windowTipOk->Click();
  EXPECT_TRUE(log.Contains("DownloadPakage DecomZip restart"));
  EXPECT_FALSE(WindowUp());
  ASSERT_TRUE(RunUntil([&] { return finished; }));
  EXPECT_EQ(Ranges(), Strings{"bytes=0-"}) << "the broken package is not kept";
  ExpectUnpacked();

  // No: the application quits.
  fs::remove_all(GameConsts::PersistentDataPath());
  platform::PlayerPrefs::SetString("packageVersion", "1.0.0");
  Serve(kZip, broken);
  DownloadPakage::ResetStatics();
  StartChain();
  ASSERT_TRUE(RunUntil([&] { return WindowUp(); }));
  view->windowTipCancel->Click();
  EXPECT_TRUE(platform::Application::quitRequested);
  EXPECT_FALSE(finished);
}

TEST_F(DownloadPakageTest, SizesAndNames) {
  EXPECT_DOUBLE_EQ(DownloadPakage::PackageMB(1048576), 1.0);
  EXPECT_DOUBLE_EQ(DownloadPakage::PackageMB(1572864), 1.5);
  // 1049100 / 1048576 is about 1.0004997, just under the half step at 1.0005, so it rounds down to
  // 1.000.
  EXPECT_DOUBLE_EQ(DownloadPakage::PackageMB(1049100), 1.0);  // 1.0004997 MB
  EXPECT_DOUBLE_EQ(DownloadPakage::PackageMB(5000000000), 4768.372) << "lengths beyond 32 bits";
  ServerCfg::packageVersion = "2.0.0";
  // Two versions meet in the address: the folder has 1.0.1, while 2.0.0 appears only in the
  // package's file name.
  EXPECT_EQ(DownloadPakage::GetPkgZipUrl(kZip), server.ResourceUrl() + "2018/Android/hdlq/1.0.1/" + kZip);
}

}  // namespace
