/*
 * Drives the hot update against a loopback server and checks the log, the boot screen, the files
 * on disk and the requests made. The version and list comparisons are called directly on a fresh
 * component, with no frames run. The larger tests serve a version, start the engine's CheckUpdate
 * as a coroutine, step frames until a condition holds, and answer the dialogs by clicking. Because
 * much of the state is static, a test that starts the update more than once calls ResetStatics in
 * between. The last suite runs the client as a separate process, kills it in the middle of the
 * download and runs it again on the same folder.
 */
#include "boot/ClientUpdate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

#include "assets/Loaders.h"
#include "boot/Engine.h"
#include "boot/ServerCfg.h"
#include "boot/StartGameView.h"
#include "boot/UpdateFiles.h"
#include "boot/UpdateSteps.h"
#include "boot/testing/UpdateFixture.h"
#include "platform/core/Application.h"
#include "platform/core/Time.h"
#include "platform/testing/TempDir.h"
#include "settings/GameConsts.h"
#include "settings/GameDefine.h"
#include "settings/Settings.h"
#include "settings/SettingsTestSupport.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using boot_test::Fault;
using boot_test::FilesBelow;
using boot_test::ListedFile;
using boot_test::ListText;
using platform::testing::ReadFile;
using Mode = ClientUpdate::UpdateMode;
using Reason = ClientUpdate::ForceUpdateReason;
using Strings = std::vector<std::string>;

namespace {

// Short frames, so that a loopback answer is never mistaken for a stall of
// three seconds of game time.
constexpr double kFrame = 1.0 / 128;

// The order matters: files are fetched in list order, and the encrypted test looks at the disk
// when the second one is requested. Each is far below 0.01 MB and so counts as 0.01, which gives
// the 0.03 total that the dialog and the progress labels show.
const std::vector<ListedFile> kFiles = {
    {"ui/view/hangar.ab", std::string(3000, 'h')},
    {"lua/lua.orbis3d", "return 'new code'"},
    {"text/hello.txt", "hello, pilot\n"},
};
const std::string kServerConfig = R"({"version":"1.0.1"})";

// Keeps the dictionary's own order, so a comparison with a plain list also checks the order of
// fetching.
Strings Names(const ClientUpdate::FixFileDictionary& d) {
  Strings out;
  for (const auto& item : d) out.push_back(item.name);
  return out;
}

// StartChain runs the engine's whole update check and records its end in finishedChain. The view
// is built once and kept, so a test may start the chain again on the same boot screen, but it must
// reset finishedChain itself.
class ClientUpdateTest : public boot_test::UpdateTest {
 protected:
  void SetUp() override {
    UpdateTest::SetUp();
    // Set after the base class has done its setup, so that this is the driver RunUntil steps.
    driver = std::make_unique<platform::FixedStepDriver>(kFrame);
  }
  void TearDown() override { UpdateTest::TearDown(); }

  // The update as the chain adds it.
  ClientUpdate* Begin() {
    InstallUpdateSteps();
    ClientUpdate::ResetStatics();
    engine->StartCoroutine(engine->CheckUpdate());
    EXPECT_TRUE(RunUntil([] { return ClientUpdate::Instance() != nullptr; }));
    update = ClientUpdate::Instance();
    return update;
  }
  // Steps frames until the predicate holds and gives up after the given number. The default of
  // 20000 frames at 1/128 s is 156.25 s of game time. A predicate that is never true simply lets
  // that many frames pass.
  bool RunUntil(const std::function<bool()>& pred, int frames = 20000) {
    return platform::testing::RunFramesUntil(*driver, pred, frames);
  }
  bool Finished() const { return finishedChain; }
  // The dialogs share the container hotfixTr, so a part counts as shown only while the container
  // is active too. Hiding the container between cases therefore hides whatever dialog the last
  // case left open.
  bool DialogUp(const platform::Ref<platform::Transform>& part) const {
    return part && part->gameObject()->activeInHierarchy() && view->hotfixTr->gameObject()->activeInHierarchy();
  }
  // Starts the update, waits for its dialog and says yes.
  void AcceptUpdate() {
    // ASSERT in a helper returns only from the helper, so the click is skipped when no dialog
    // came, but the calling test goes on.
    ASSERT_TRUE(RunUntil([&] { return DialogUp(view->updateTipTr); })) << "no update dialog";
    view->updateOk->Click();
  }
  // Publishes files, list and config together, so that the list's entries match what the server
  // sends.
  void ServeVersion(const std::vector<ListedFile>& files, const std::string& config = kServerConfig) {
    ServeAll(files);
    Serve("files.txt", ListText(files));
    Serve("config.txt", config);
  }
  void StartChain() {
    // Both switches are set here before CheckUpdate runs, the local one and the one that comes
    // with the server's settings.
    DebugConsts::HotFix = true;
    ServerCfg::hotFix = "1";
    // An existing screen is kept: the encrypted tests build theirs before encryption is switched
    // on.
    if (!view) view = &BuildBootScreen();
    InstallUpdateSteps();
    chain = engine->StartCoroutine(Chain());
  }
  platform::Routine Chain() {
    co_await engine->CheckUpdate();
    // Reached only when CheckUpdate returns. A forced or cancelled update never gets here, which
    // is how the tests see that the start is being held back.
    finishedChain = true;
    finishedAt = platform::Time::time();
  }

  StartGameView* view = nullptr;
  ClientUpdate* update = nullptr;
  platform::Coroutine chain;
  bool finishedChain = false;
  double finishedAt = -1;
};

// A difference in the first or second part forces an update, while one in the third alone is a hot
// fix, in either direction: 1.2.3 against 1.2.2 counts as well. Parts are compared as text, since
// 01.2.3 against 1.2.3 is forced. Fewer than three parts make the version unknown, and a fourth
// part is ignored.
TEST_F(ClientUpdateTest, VersionsDecideBetweenTheForcedUpdateAndTheListCheck) {
  struct Case {
    const char* local;
    const char* server;
    Mode mode;
    Reason reason;
    const char* line;
  } cases[] = {
      {"1.2.3", "1.2.4", Mode::HotFix, Reason::Normal, "HotFix,Normal"},
      {"1.2.3", "1.2.2", Mode::HotFix, Reason::Normal, "HotFix,Normal"},
      {"1.2.3", "1.3.0", Mode::ForceUpdate, Reason::Normal, "ForceUpdate,Normal"},
      {"1.2.3", "2.2.3", Mode::ForceUpdate, Reason::Normal, "ForceUpdate,Normal"},
      {"01.2.3", "1.2.3", Mode::ForceUpdate, Reason::Normal, "ForceUpdate,Normal"},
      {"1.2", "1.2.3", Mode::ForceUpdate, Reason::UnknowVersion, "ForceUpdate,UnknowVersion"},
      {"1.2.3", "", Mode::ForceUpdate, Reason::UnknowVersion, "ForceUpdate,UnknowVersion"},
      {"1.2.3", "1.2.3.9", Mode::None, Reason::Normal, "None,Normal"},
      {"1.2.3", "1.2.3", Mode::None, Reason::Normal, "None,Normal"},
  };
  view = &BuildBootScreen();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.local) + " against " + c.server);
    engine->version = c.local;
    ServerCfg::version = c.server;
    // Cleared for each case, so that the expected line cannot come from an earlier one.
    log.Clear();
    ClientUpdate::ResetStatics();
    platform::GameObject* host = platform::GameObject::Create("update");
    auto* u = host->AddComponent<ClientUpdate>();
    u->CheckVersion();
    EXPECT_EQ(u->updateMode, c.mode);
    EXPECT_EQ(u->forceUpdateReason, c.reason);
    const auto lines = log.texts();
    EXPECT_NE(std::find(lines.begin(), lines.end(), c.line), lines.end());
    // Only the forced mode opens a dialog at this point; the question about the download needs the
    // lists first.
    const bool forced = c.mode == Mode::ForceUpdate;
    EXPECT_EQ(DialogUp(view->forceUpdateTipTr), forced);
    EXPECT_FALSE(DialogUp(view->updateTipTr));
    // The list check starts at once, also for equal versions.
    EXPECT_EQ(log.Contains("CopyAppFileToPeristent"), !forced);
    platform::Object::DestroyImmediate(host);
    // Without this, the dialog of a forced case would still be up when the next case looks for it.
    view->SetHotfixActive(false);
  }
}

// Each case puts the texts straight into the component and calls the comparison, so neither the
// server nor a frame is involved. An entry is fetched when its content differs or the name is new,
// and removed when only the local list has it.
TEST_F(ClientUpdateTest, ComparingTheListsFindsWhatToFetchAndWhatToDelete) {
  struct Case {
    const char* what;
    std::string local, server;
    Strings fetch, remove;
    // The sum of the sizes after each has been rounded, not the rounded sum: three files of one
    // byte give 0.03, not 0.01.
    double size;
    Strings lines;  // log lines that must be there
  } cases[] = {
      {"changed", "a.ab|x|100\n", "a.ab|y|100\n", {"a.ab"}, {}, 0.01, {"+++a.ab"}},
      {"the same", "a.ab|x|100\n", "a.ab|x|100\n", {}, {}, 0, {}},
      {"new and local-only",
       "a.ab|x|1\r\nold.ab|x|1\r\n",
       "a.ab|x|1\r\nnew.ab|n|1048576\r\n",
       {"new.ab"},
       {"old.ab"},
       1.0,
       {"+++new.ab", "---old.ab"}},
      {"a duplicate keeps the first line", "", "a.ab|x|1048576\na.ab|y|5\n", {"a.ab"}, {}, 1.0, {"ContainsKey a.ab"}},
      {"a one-field line is skipped", "", "junk\na.ab|x|1\n", {"a.ab"}, {}, 0.01, {"count < 2-junk"}},
      {"names outside the folder are ignored",
       "../keep|x|1\n",
       "../x|m|1\n/x|m|1\na/../../b|m|1\nfiles.txt|m|1\nok.ab|m|1\n",
       {"ok.ab"},
       {},
       0.01,
       {}},
      {"limited word art is neither fetched nor deleted",
       "ui/atlas_word_ft.ab|m|5\n",
       "ui/atlas_word_kor.ab|m|5\nui/atlas_word_en.ab|m|5\nui/Word_JP/a.ab|m|5\n",
       {"ui/atlas_word_en.ab"},
       {},
       0.01,
       {}},
      {"entries keep the server's order", "b|1|1\n", "c|2|1\nb|2|1\na|2|1\n", {"c", "b", "a"}, {}, 0.03, {}},
      {"limited word art alone changes nothing but stays in the list",
       "a.ab|x|1\n",
       "a.ab|x|1\nui/atlas_word_jp.ab|m|5\n",
       {},
       {},
       0,
       {}},
  };
  view = &BuildBootScreen();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log.Clear();
    ClientUpdate::ResetStatics();
    platform::GameObject* host = platform::GameObject::Create("update");
    auto* u = host->AddComponent<ClientUpdate>();
    int called = 0;
    // Counts calls instead of setting a flag, so that a second call of the callback would show
    // too.
    u->Callback = [&] { ++called; };
    u->localFileText = c.local;
    u->serverFileText = c.server;
    u->serverConfigText = kServerConfig;
    // Must come after the assignments above, because the comparison works on those three texts.
    u->ComparetData();
    EXPECT_EQ(Names(u->needUpdateFileDic), c.fetch);
    EXPECT_EQ(u->needRemoveFileList, c.remove);
    EXPECT_DOUBLE_EQ(u->needUpdateSize, c.size);
    for (const std::string& line : c.lines) {
      const auto texts = log.texts();
      EXPECT_NE(std::find(texts.begin(), texts.end(), line), texts.end()) << line;
    }
    // Something to fetch asks first; nothing to fetch ends in the same call.
    EXPECT_EQ(DialogUp(view->updateTipTr), !c.fetch.empty());
    EXPECT_EQ(called, c.fetch.empty() ? 1 : 0);
    // Nothing to fetch: the server's list is stored as it came, limited lines included.
    if (c.fetch.empty()) {
      EXPECT_EQ(ReadFile(Persistent("files.txt")), c.server);
    }
    // The first line, x|1048576, is exactly one megabyte and shows as 1M. Had the second line won,
    // the content would be y|5 and the size 0.01.
    if (c.what == std::string("a duplicate keeps the first line")) {
      EXPECT_EQ(u->needUpdateFileDic.Find("a.ab")->content, "x|1048576");
      EXPECT_EQ(view->updateSize_lb->text(), "1M");
    }
    platform::Object::DestroyImmediate(host);
    view->SetHotfixActive(false);
  }
}

// The name ends at the first bar and keeps its spaces, while the rest loses them at its ends. A
// line without a bar leaves the name empty.
TEST_F(ClientUpdateTest, ListLinesSplitIntoANameAndTheRestTrimmed) {
  const ClientUpdate::FixFileItem item(" a.ab |x|12 \t");
  EXPECT_EQ(item.name, " a.ab ");
  EXPECT_EQ(item.content, "x|12");
  EXPECT_EQ(ClientUpdate::FixFileItem("lonely").name, "");
  // The size is the field after the hash, and -1 stands for one that cannot be used: negative,
  // followed by other text, or above 2147483647.
  EXPECT_EQ(ClientUpdate::SizeField("x|12"), 12);
  EXPECT_EQ(ClientUpdate::SizeField("x|-1"), -1);
  EXPECT_EQ(ClientUpdate::SizeField("x|12kb"), -1);
  EXPECT_EQ(ClientUpdate::SizeField("x|99999999999"), -1) << "sizes are 32-bit";
  // Both \r and \n end a line and empty lines are dropped, so \r\n does not yield an extra entry.
  EXPECT_EQ(ClientUpdate::SplitLines("a\r\n\r\nb\rc\n\n"), (Strings{"a", "b", "c"}));

  // One proper entry is enough for a text to pass as a list; the line without a bar is skipped, as
  // in the comparison.
  EXPECT_TRUE(ClientUpdate::IsServerList("junk\na|m|1\n").ok());
  const platform::Status html = ClientUpdate::IsServerList("<html>\n<body>oops</body>\n");
  ASSERT_FALSE(html.ok());
  EXPECT_EQ(html.error().message(), "it lists no file");
  // A line that has a bar but no size refuses the whole list, although the line before it is good.
  // The message counts lines from 1.
  const platform::Status unsized = ClientUpdate::IsServerList("a|m|1\nb|m\n");
  ASSERT_FALSE(unsized.ok());
  EXPECT_EQ(unsized.error().message(), "line 2 has no size in bytes");
  EXPECT_FALSE(ClientUpdate::IsServerList("").ok());
}

// An empty file still counts as 0.01. Above 2^24 a float holds only even integers, so 16792945
// becomes 16792944, or 16.0149994 MB. That is 1601.49994 hundredths, which rounds down to 16.01,
// where double precision would give 16.02.
TEST_F(ClientUpdateTest, SizesCountInSinglePrecisionMegabytesOfTwoDecimals) {
  struct Case {
    int64_t bytes;
    double mb;
  } cases[] = {
      {0, 0.01},         {1, 0.01},       {1048576, 1.0},
      {5242880, 5.0},    {1536000, 1.46}, {131072, 0.12},  // 12.5 hundredths: ties go to even
      {393216, 0.38},                                      // 37.5 hundredths
      {16792945, 16.01},                                   // 16.015 in double precision, 16.014999 in single
  };
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(ClientUpdate::SizeInMB(c.bytes), c.mb) << c.bytes;
}

TEST_F(ClientUpdateTest, UnchangedListsSaveTheServersTextsAndCallBackInTheSameFrame) {
  const std::string list = ListText(kFiles);
  PutStreaming("files.txt", list);
  for (const auto& f : kFiles) PutPersistent(f.name, f.bytes);
  // On disk and in the local list but not on the server, so this is the one file the update has to
  // delete.
  PutPersistent("gone.ab", "no longer listed");
  PutPersistent("files.txt", list + "gone.ab|x|16\n");
  // The extra field shows that the config is stored as the text that came, not written anew from
  // the version read out of it.
  ServeVersion(kFiles, R"({"version":"1.0.1","note":"kept as sent"})");
  // The start values differ, so that the comparison of frames below fails if neither line is ever
  // logged.
  int64_t comparedFrame = -1, continuedFrame = -2;
  // Frame numbers are taken while the line is being logged, because afterwards the log no longer
  // tells in which frame it was written.
  const int id = platform::LogSink::AddListener([&](const platform::LogRecord& r) {
    if (r.text.rfind("ComparetData:", 0) == 0) comparedFrame = platform::Time::frameCount();
    if (r.text == "ContinueRunGame") continuedFrame = platform::Time::frameCount();
  });
  StartChain();
  ASSERT_TRUE(RunUntil([&] { return Finished(); }));
  // The listener writes to locals of this test through references, so it must not stay registered
  // beyond them.
  platform::LogSink::RemoveListener(id);
  update = ClientUpdate::Instance();
  ASSERT_NE(update, nullptr);
  EXPECT_FALSE(log.Contains("+++"));
  EXPECT_TRUE(log.Contains("---gone.ab"));
  EXPECT_FALSE(fs::exists(Persistent("gone.ab")));
  EXPECT_EQ(ReadFile(Persistent("files.txt")), list);
  EXPECT_EQ(ReadFile(Persistent("config.txt")), R"({"version":"1.0.1","note":"kept as sent"})");
  EXPECT_EQ(engine->version, "1.0.1");
  EXPECT_EQ(continuedFrame, comparedFrame) << "the callback runs in the frame of the comparison";
  EXPECT_FALSE(DialogUp(view->updateTipTr));
  // With equal entries not even a request for the resources may reach the server.
  for (const auto& f : kFiles) EXPECT_EQ(server.Count(boot_test::UpdateTest::OnServer(f.name)), 0) << f.name;
}

// The local list is the one shipped with the app, as the persistent folder has none. Against it,
// hangar.ab has changed, lua.orbis3d is new, hello.txt is the same and retired.ab is gone.
TEST_F(ClientUpdateTest, ChangedFilesArriveWholeThroughTheBootScreenAndTheListsAreStoredAtTheEnd) {
  // The app ships a list of older versions; one file is unchanged.
  std::vector<ListedFile> shipped = {{"ui/view/hangar.ab", "old view"}, kFiles[2], {"retired.ab", "old"}};
  PutStreaming("files.txt", ListText(shipped));
  // Put on disk by hand because the update will not fetch it, while the checks at the end expect
  // every listed file there.
  PutPersistent("text/hello.txt", kFiles[2].bytes);
  PutPersistent("retired.ab", "old");
  ServeVersion(kFiles);
  StartChain();
  AcceptUpdate();
  // Read right after the click with no frame in between, so the label must be set by the click
  // itself.
  EXPECT_EQ(view->load_lb->text(), "开始更新0%");
  ASSERT_TRUE(RunUntil([&] { return Finished(); }));

  for (const auto& f : kFiles) EXPECT_EQ(ReadFile(Persistent(f.name)), f.bytes) << f.name;
  EXPECT_EQ(server.Count(OnServer("text/hello.txt")), 0) << "an unchanged file is not fetched";
  EXPECT_FALSE(fs::exists(Persistent("retired.ab")));
  EXPECT_EQ(ReadFile(Persistent("files.txt")), ListText(kFiles));
  EXPECT_EQ(ReadFile(Persistent("config.txt")), kServerConfig);
  EXPECT_EQ(engine->version, "1.0.1");
  // Compares the complete set of names, so a leftover temporary file or the retired file would
  // fail the test just as a missing one would.
  EXPECT_EQ(
      FilesBelow(GameConsts::PersistentDataPath()),
      (std::set<std::string>{"config.txt", "files.txt", "lua/lua.orbis3d", "text/hello.txt", "ui/view/hangar.ab"}))
      << "no temporary is left";
  EXPECT_EQ(view->tip_lb->text(), "更新完成");
  EXPECT_EQ(view->load_lb->text(), "");
  EXPECT_FALSE(view->progress_go->activeSelf());

  // The lists are read with two time queries, the files with one.
  const std::regex twice(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d\?\d\d/\d\d/\d{4} \d\d:\d\d:\d\d=?)");
  for (const auto& hit : server.Hits()) {
    const bool isList = hit.path.ends_with("files.txt") || hit.path.ends_with("config.txt");
    // Checked in both directions: a list must carry two times, and a resource must not.
    EXPECT_EQ(std::regex_search(hit.query, twice), isList) << hit.path << "?" << hit.query;
  }
}

// The labels come from rounded sizes: after one file 0.01 of 0.03 is 33%, after two 66%. The
// fractions are cut off, not rounded.
TEST_F(ClientUpdateTest, EveryFileShowsItsProgressAndTheCallbackFollowsASecondAfterTheEnd) {
  ServeVersion(kFiles);
  StartChain();
  AcceptUpdate();
  std::vector<std::string> labels;
  double callbackAt = -1, doneAt = -1;
  const int id = platform::LogSink::AddListener([&](const platform::LogRecord& r) {
    if (r.text == "===Downloaded===") doneAt = platform::Time::time();
    if (r.text == "ContinueRunGame") callbackAt = platform::Time::time();
  });
  // The predicate runs with each step and doubles as a recorder. A label is kept only when it
  // differs from the last one, and the empty text outside the download is left out.
  ASSERT_TRUE(RunUntil([&] {
    const std::string t = view->load_lb->text();
    if (!t.empty() && (labels.empty() || labels.back() != t)) labels.push_back(t);
    return Finished();
  }));
  platform::LogSink::RemoveListener(id);
  // Three files of 0.01 MB each, then the end.
  EXPECT_EQ(labels, (Strings{"开始更新0%", "正在下载...[0.01/0.03M]33%", "正在下载...[0.02/0.03M]66%",
                             "正在下载...[0.03/0.03M]100%"}));
  // A wait can end only on a frame boundary, so it may run over by up to one frame; the 1e-9
  // allows for rounding in the subtraction.
  EXPECT_NEAR(callbackAt - doneAt, 1.0, kFrame + 1e-9);
  EXPECT_GE(finishedAt, callbackAt);
}

// Each kind of fault hits the first file twice before it is served properly, so three requests are
// expected. For the stalled request, the retry line itself is the message looked for.
TEST_F(ClientUpdateTest, AFailedFileIsFetchedAgainASecondLaterAndABadAnswerIsNeverSaved) {
  struct Case {
    Fault fault;
    const char* warning;
  } cases[] = {
      {Fault::NotFound, "地址不存在"},           {Fault::ServerError, "the answer is 500"},
      {Fault::Drop, "网络错误，请检查网络连接"}, {Fault::ShortBody, "bytes arrived, the list says"},
      {Fault::Stall, "ClientUpdate重新下载"},
  };
  const std::string name = kFiles[0].name;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.fault));
    // Wiped so that the files and the list of the case before do not make this one look up to
    // date.
    fs::remove_all(GameConsts::PersistentDataPath());
    server.ClearHits();
    log.Clear();
    // StartChain does not reset this, and a value left from the last case would end the wait at
    // once.
    finishedChain = false;
    ClientUpdate::ResetStatics();
    ServeVersion(kFiles);
    server.FailNext(OnServer(name), c.fault, 2);
    bool sawBadFile = false;
    StartChain();
    AcceptUpdate();
    ASSERT_TRUE(RunUntil([&] {
      // Until the good answer, nothing but the old state is on disk under the name.
      if (fs::exists(Persistent(name)) && ReadFile(Persistent(name)) != kFiles[0].bytes) sawBadFile = true;
      return Finished();
    }));
    EXPECT_FALSE(sawBadFile);
    EXPECT_TRUE(log.Contains(c.warning));
    EXPECT_EQ(server.Count(OnServer(name)), 3) << "two failures, then the file";
    EXPECT_EQ(ReadFile(Persistent(name)), kFiles[0].bytes);
    EXPECT_EQ(ReadFile(Persistent("files.txt")), ListText(kFiles));
    const auto lines = log.texts();
    // Counts whole lines, one for each failed attempt; Contains would not tell one retry from
    // several.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "ClientUpdate重新下载"), 2);
    platform::Object::DestroyImmediate(ClientUpdate::Instance());
  }
}

// The local files already match the server, so there is nothing to fetch. If a broken answer were
// taken for an empty list, every one of them would count as local-only and be deleted.
TEST_F(ClientUpdateTest, AServerListThatIsNotOneIsAskedForAgainAndDeletesNothing) {
  PutStreaming("files.txt", ListText(kFiles));
  for (const auto& f : kFiles) PutPersistent(f.name, f.bytes);
  ServeVersion(kFiles);
  // A 500 page that reads like a list, an error page served with 200 and a
  // missing list, one attempt each, then the list.
  int attempt = 0;
  // Called for a request before its answer is chosen, so what is set here already applies to that
  // same request.
  server.OnRequest([&](const std::string& path) {
    if (path != OnServer("files.txt")) return;
    switch (++attempt) {
      // The body served with the 500 is the true list, so the status code alone has to refuse it.
      case 1: server.FailNext(path, Fault::ServerError); break;
      case 2: server.Put(path, "<html><body>maintenance</body></html>\n"); break;
      case 3: server.Remove(path); break;
      default: server.Put(path, ListText(kFiles)); break;
    }
  });
  StartChain();
  ASSERT_TRUE(RunUntil([&] { return Finished(); }));
  server.OnRequest(nullptr);
  // Three refused attempts and the good one. The chain ends only after the fourth.
  EXPECT_EQ(server.Count(OnServer("files.txt")), 4);
  EXPECT_TRUE(log.Contains("was refused: the answer is 500"));
  EXPECT_TRUE(log.Contains("was refused: it lists no file"));
  EXPECT_TRUE(log.Contains("地址不存在 URL="));
  const auto lines = log.texts();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "ClientUpdate ReadServerFiles 重试"), 3);
  for (const auto& f : kFiles) EXPECT_EQ(ReadFile(Persistent(f.name)), f.bytes) << "nothing was deleted";
  EXPECT_EQ(ReadFile(Persistent("files.txt")), ListText(kFiles));
  // Every attempt asks again with its own time query on top of the address's.
  for (const auto& hit : server.Hits()) {
    if (hit.path == OnServer("files.txt")) {
      // A time such as 10:20:30 holds two colons, so four mean exactly two times. More would show
      // that each retry adds its query to the one before.
      EXPECT_EQ(std::count(hit.query.begin(), hit.query.end(), ':'), 4) << hit.query;
    }
  }
}

// The scheme is matched without regard to case and must be followed by a host. For any other
// address nothing is opened, yet the dialog still closes and the start is still held.
TEST_F(ClientUpdateTest, TheForcedUpdateOpensOnlyAWebAddressAndNeverGoesOn) {
  struct Case {
    const char* url;
    bool opened;
  } cases[] = {{"https://store.example/app", true},
               {"HTTP://store.example/app", true},
               {"javascript:alert(1)", false},
               {"file:///etc/passwd", false},
               {"https://", false},
               {"", false}};
  // The first parts differ, which forces the update; this stays so until the server's version is
  // changed further down.
  engine->version = "1.0.0";
  ServerCfg::version = "2.0.0";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    // Cleared so that an address opened by the case before is not taken for this one's.
    platform::Application::lastOpenedURL.clear();
    ServerCfg::andForceUpdateUrl = c.url;
    finishedChain = false;
    ClientUpdate::ResetStatics();
    StartChain();
    ASSERT_TRUE(RunUntil([&] { return DialogUp(view->forceUpdateTipTr); }));
    view->forceUpdateOk->Click();
    // Lets 50 frames pass, about 0.39 s, so that a chain that wrongly went on would have the
    // chance to finish.
    RunUntil([] { return false; }, 50);
    EXPECT_EQ(platform::Application::lastOpenedURL, c.opened ? c.url : "");
    EXPECT_FALSE(DialogUp(view->forceUpdateTipTr));
    EXPECT_EQ(view->tip_lb->text(), "正在退出游戏!");
    EXPECT_FALSE(Finished()) << "the start stays on the boot screen";
    EXPECT_FALSE(platform::Application::quitRequested);
    platform::Object::DestroyImmediate(ClientUpdate::Instance());
    // The chain is still suspended in CheckUpdate and would otherwise run on beside the one
    // started next.
    engine->StopAllCoroutines();
  }

  // Cancelling either dialog quits.
  ClientUpdate::ResetStatics();
  StartChain();
  ASSERT_TRUE(RunUntil([&] { return DialogUp(view->forceUpdateTipTr); }));
  view->forceUpdateCancel->Click();
  EXPECT_TRUE(platform::Application::quitRequested);
  platform::Object::DestroyImmediate(ClientUpdate::Instance());
  engine->StopAllCoroutines();

  // The forced dialog's cancel has just set this flag, so it is cleared before the second dialog
  // is tried.
  platform::Application::quitRequested = false;
  // Against the local 1.0.0 only the third part differs now, which brings up the dialog for the
  // hot fix.
  ServerCfg::version = "1.0.1";
  ServeVersion(kFiles);
  ClientUpdate::ResetStatics();
  StartChain();
  ASSERT_TRUE(RunUntil([&] { return DialogUp(view->updateTipTr); }));
  EXPECT_EQ(view->updateSize_lb->text(), "0.03M");
  view->updateCancel->Click();
  EXPECT_TRUE(platform::Application::quitRequested);
  EXPECT_EQ(view->tip_lb->text(), "已取消更新!");
  // About 0.78 s of frames, in which neither the chain may finish nor a file be requested.
  RunUntil([] { return false; }, 100);
  EXPECT_FALSE(Finished());
  EXPECT_EQ(server.Count(OnServer(kFiles[0].name)), 0);
}

// Runs the same chain with enciphered lists. The order of the setup matters: key, boot screen,
// switch, then the reset.
class EncryptedUpdateTest : public ClientUpdateTest {
 protected:
  void SetUp() override {
    ClientUpdateTest::SetUp();
    // The key has to be loaded before Encipher or Decipher is called.
    ASSERT_TRUE(BuildSettings::Load(root.Write("settings.json", R"({"assetCipherKey": "0123456789abcdef"})")));
    // The boot screen's bundles are plain: it is built before the switch.
    view = &BuildBootScreen();
    GameDefine::IsAssetsEncryption = true;
    // Follows the switch, so that values worked out without encryption are not kept; the test
    // expects the dc folder from GetOS.
    GameConsts::ResetStatics();
  }
  // One function serves both directions; true enciphers and false deciphers.
  static std::string Encipher(const std::string& text) {
    return com::engine::massload::AssetBundleLoader::GetAbDc(text, true);
  }
  static std::string Decipher(const std::string& bytes) {
    return com::engine::massload::AssetBundleLoader::GetAbDc(bytes, false);
  }
};

TEST_F(EncryptedUpdateTest, ListsTravelAndRestEncipheredUnderTheirBytesNames) {
  EXPECT_EQ(ClientUpdate::GetReadTxtFileName("files.txt"), "files.txt.bytes");
  // A name that already has the ending is left alone, so applying the function twice does no harm.
  EXPECT_EQ(ClientUpdate::GetReadTxtFileName("files.txt.bytes"), "files.txt.bytes");
  EXPECT_EQ(GameConsts::GetOS(), "Android/hdlq/dc");
  const std::vector<ListedFile> shipped = {{"ui/view/hangar.ab", "old view"}};
  PutStreaming("files.txt.bytes", Encipher(ListText(shipped)));
  ServeAll(kFiles);
  Serve("files.txt.bytes", Encipher(ListText(kFiles)));
  Serve("config.txt.bytes", Encipher(kServerConfig));
  // Seen while the first file is fetched: the temporary list, enciphered.
  std::string tempSeen;
  // The request for the second file comes after the first has been saved and entered, so the list
  // on disk at that moment should hold exactly one entry.
  server.OnRequest([&](const std::string& path) {
    if (path == OnServer(kFiles[1].name) && fs::exists(Persistent("files.txt.bytes")))
      tempSeen = ReadFile(Persistent("files.txt.bytes"));
  });
  StartChain();
  AcceptUpdate();
  ASSERT_TRUE(RunUntil([&] { return Finished(); }));
  server.OnRequest(nullptr);

  // The list as it stood after the first file: enciphered at every step.
  EXPECT_EQ(Decipher(tempSeen), ListText({kFiles[0]}));
  // Deciphered before comparing, which shows both that the stored text is enciphered and that it
  // is the complete list.
  EXPECT_EQ(Decipher(ReadFile(Persistent("files.txt.bytes"))), ListText(kFiles));
  EXPECT_EQ(Decipher(ReadFile(Persistent("config.txt.bytes"))), kServerConfig);
  EXPECT_FALSE(fs::exists(Persistent("files.txt")));
  for (const auto& f : kFiles) EXPECT_EQ(ReadFile(Persistent(f.name)), f.bytes) << "resources are stored as sent";
  EXPECT_EQ(server.Count(OnServer("files.txt.bytes")), 1);

  // A list that does not decipher is refused like any broken list.
  ClientUpdate::ResetStatics();
  finishedChain = false;
  log.Clear();
  // Only the list is replaced; the update must notice by itself that the text was never
  // enciphered.
  Serve("files.txt.bytes", ListText(kFiles));  // sent in the clear by mistake
  StartChain();
  // Stops at the first retry, because the server goes on sending the same text and the chain would
  // not finish.
  ASSERT_TRUE(RunUntil([&] { return log.Contains("ClientUpdate ReadServerFiles 重试"); }));
  EXPECT_TRUE(log.Contains("it does not decipher"));
  EXPECT_FALSE(Finished());
}

}  // namespace

// A real client process killed with SIGKILL after k of n files: the rerun
// fetches only the files not yet entered, and ends byte-identical with no
// temporary left.
class KilledUpdateTest : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { server.Start(); }
  void TearDown() override { server.Stop(); }

  // Runs the client; `killAt` (1-based) is the file whose request kills it.
  int RunClient(int killAt, const std::vector<ListedFile>& files) {
    // Each run writes a log of its own, so that the rerun does not overwrite what the killed
    // client said.
    const std::string logFile = root.path().string() + "/client-" + std::to_string(runs++) + ".log";
    // Atomic because the handler runs on the server's threads while this thread stores the process
    // id after the fork.
    std::atomic<pid_t> child{0};
    std::atomic<int> fileRequests{0};
    if (killAt > 0) {
      server.OnRequest([&, files](const std::string& path) {
        for (const auto& f : files) {
          if (path != OnServer(f.name)) continue;
          // Requests for the lists are not counted. The kill comes on the request, before an
          // answer, so with killAt = 4 three files are complete. The check on child matters: kill
          // with 0 would signal the test's own process group.
          if (++fileRequests == killAt && child > 0) ::kill(child, SIGKILL);
        }
      });
    }
    // Everything the child needs is made before the fork: after it, only
    // calls that take no lock (the server's threads may hold one).
    const std::string url = server.ResourceUrl();
    const std::string dir = root.path().string();
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int out = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      ::dup2(out, 1);
      ::dup2(out, 2);
      ::execl(UPDATE_RUNNER, UPDATE_RUNNER, "--root", dir.c_str(), "--resource-url", url.c_str(), "--version", "1.0.1",
              "--local-version", "1.0.0", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    child = pid;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // The handler refers to the counters of this call, so it is taken off before they go out of
    // scope.
    server.OnRequest(nullptr);
    // A failure is printed only for a run that was meant to succeed; a planned kill is no news.
    if (!(WIFEXITED(status) && WEXITSTATUS(status) == 0) && killAt == 0) std::cerr << ReadFile(logFile);
    // This is the raw status from waitpid, to be read with WIFEXITED and WIFSIGNALED. It is not an
    // exit code.
    return status;
  }
  // The version folder must match the --version given to the client.
  static std::string OnServer(const std::string& name) { return "2018/Android/hdlq/1.0.1/" + name; }
  std::string Resources() const { return root.path().string() + "/persistent/Android/hdlq/"; }

  platform::testing::TempDir root;
  boot_test::ResourceServer server;
  int runs = 0;
};

TEST_P(KilledUpdateTest, TheRerunFetchesOnlyTheFilesNotYetEnteredAndEndsWhole) {
  const int k = GetParam();
  std::vector<ListedFile> files;
  for (int i = 0; i < 8; ++i) {
    // Length and letter differ for each file, so mixed-up contents would show. The zero byte below
    // would cut the file short wherever it were handled as a C string.
    std::string bytes(20000 + i * 1000, static_cast<char>('a' + i));
    bytes[7] = '\0';
    files.push_back({"res/file" + std::to_string(i) + ".ab", bytes});
  }
  for (const auto& f : files) server.Put(OnServer(f.name), f.bytes);
  server.Put(OnServer("files.txt"), ListText(files));
  server.Put(OnServer("config.txt"), kServerConfig);

  // Killed on the request for file k + 1, so that exactly k files are done.
  const int killed = RunClient(k + 1, files);
  ASSERT_TRUE(WIFSIGNALED(killed) && WTERMSIG(killed) == SIGKILL) << "the client was not killed";
  // What the killed client left: the k files, entered in its list, and no
  // part of any other file under its name.
  const std::vector<ListedFile> first(files.begin(), files.begin() + k);
  // With k = 0 no file has been entered, so the list is not read at all and counts as empty.
  EXPECT_EQ(k == 0 ? std::string() : ReadFile(Resources() + "files.txt"), ListText(first));
  for (int i = 0; i < 8; ++i) {
    const std::string path = Resources() + files[i].name;
    if (i < k) {
      EXPECT_EQ(ReadFile(path), files[i].bytes) << files[i].name;
    } else {
      EXPECT_FALSE(fs::exists(path)) << files[i].name;
    }
  }
  EXPECT_FALSE(fs::exists(Resources() + "config.txt")) << "the version is stored only at the end";

  // Forgets the first run's requests, so that the hits below belong to the rerun alone.
  server.ClearHits();
  const int rerun = RunClient(0, files);
  ASSERT_TRUE(WIFEXITED(rerun) && WEXITSTATUS(rerun) == 0);
  Strings fetched;
  for (const auto& hit : server.Hits()) {
    // Leaves out the lists and reduces the path to the file name.
    if (hit.path.find("/res/file") != std::string::npos) fetched.push_back(hit.path.substr(hit.path.rfind('/') + 1));
  }
  Strings remaining;
  for (int i = k; i < 8; ++i) remaining.push_back("file" + std::to_string(i) + ".ab");
  // Compares order and number too: a file fetched twice would fail. For k = 3 it expects file3.ab
  // to file7.ab.
  EXPECT_EQ(fetched, remaining);

  std::set<std::string> expected = {"config.txt", "files.txt"};
  for (const auto& f : files) {
    EXPECT_EQ(ReadFile(Resources() + f.name), f.bytes) << f.name;
    expected.insert(f.name);
  }
  EXPECT_EQ(ReadFile(Resources() + "files.txt"), ListText(files));
  EXPECT_EQ(ReadFile(Resources() + "config.txt"), kServerConfig);
  EXPECT_EQ(FilesBelow(Resources()), expected) << "no temporary is left";
}

// Killed before any file is complete, in the middle, and with only the last file to go.
INSTANTIATE_TEST_SUITE_P(AfterKFiles, KilledUpdateTest, ::testing::Values(0, 3, 7));
