#include "engine_utils/UnZip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine_utils/LuaBindings.h"
#include "engine_utils/Tools.h"
#include "engine_utils/testing/ZipWriter.h"
#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Time.h"
#include "platform/lua/LuaRoutineHost.h"
#include "platform/lua/LuaState.h"
#include "platform/testing/Files.h"
#include "platform/testing/TempDir.h"
#include "settings/SettingsTestSupport.h"

namespace fs = std::filesystem;
using com::engine::Tools;
using com::engine::ZipEntryPath;
using engine_utils_test::WriteZip;
using engine_utils_test::ZipEntry;

namespace {

struct Host : platform::MonoBehaviour {};

using platform::testing::ReadFile;

// Every path below `root`, relative, folders with a trailing "/"; links are
// listed, never followed.
std::set<std::string> Tree(const fs::path& root) {
  std::set<std::string> out;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    std::string rel = fs::relative(it->path(), root).generic_string();
    if (it->is_directory() && !it->is_symlink()) rel += "/";
    out.insert(rel);
  }
  return out;
}

// What one extraction reported, with the frame of each report.
struct Reports {
  std::vector<std::pair<int64_t, int64_t>> progress;
  std::vector<int64_t> progressFrames;
  int errors = 0;
};

class UnZipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::GlobalState::Reset();
    driver = std::make_unique<platform::FixedStepDriver>(0.1);
    host = platform::GameObject::Create("host")->AddComponent<Host>();
  }
  void TearDown() override {
    driver.reset();
    platform::GlobalState::Reset();
  }

  std::string Zip(const std::vector<ZipEntry>& entries, const std::string& name = "pack.zip") {
    const std::string path = (fs::path(root.path()) / name).string();
    WriteZip(path, entries);
    return path;
  }

  // Starts the routine and steps frames until it ends.
  Reports Run(const std::string& zip, const std::string& dir, const std::string& password = "") {
    Reports r;
    auto routine = host->StartCoroutine(Tools::UnZip(
        zip, dir, password,
        [&r](int64_t done, int64_t total) {
          r.progress.emplace_back(done, total);
          r.progressFrames.push_back(platform::Time::frameCount());
        },
        [&r] { ++r.errors; }));
    for (int i = 0; i < 200 && routine.running(); ++i) driver->Step();
    EXPECT_FALSE(routine.running());
    return r;
  }

  std::string Out() const { return (fs::path(root.path()) / "out").string(); }

  platform::testing::TempDir root;
  std::unique_ptr<platform::FixedStepDriver> driver;
  Host* host = nullptr;
  platform::LogCapture log;
};

TEST_F(UnZipTest, ExtractsOneEntryPerFrameReportingCompressedBytesAndEndsWithTheTotal) {
  const std::string big(50000, 'x');
  const std::string zip = Zip({{"a.txt", "alpha"}, {"b.bin", big}, {"c.txt", "gamma", true}});
  const int64_t size = static_cast<int64_t>(fs::file_size(zip));

  const int64_t startFrame = platform::Time::frameCount();
  auto routine = host->StartCoroutine(Tools::UnZip(zip, Out(), "", nullptr, nullptr));
  EXPECT_TRUE(fs::exists(Out() + "/a.txt")) << "the first entry is extracted in the start call";
  EXPECT_FALSE(fs::exists(Out() + "/b.bin"));
  driver->Step();
  EXPECT_TRUE(fs::exists(Out() + "/b.bin"));
  EXPECT_FALSE(fs::exists(Out() + "/c.txt"));
  while (routine.running()) driver->Step();
  // Three entries, the end of the list, the closing step and one more frame.
  EXPECT_EQ(platform::Time::frameCount() - startFrame, 5);

  Reports r = Run(zip, Out());
  ASSERT_EQ(r.progress.size(), 4u) << "three files and the end";
  EXPECT_EQ(r.progress.back(), std::make_pair(size, size));
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(r.progress[i].second, size);
    EXPECT_GT(r.progress[i].first, i == 0 ? 0 : r.progress[i - 1].first);
    EXPECT_LT(r.progress[i].first, size) << "compressed sizes add up to less than the file";
  }
  for (size_t i = 1; i < r.progressFrames.size(); ++i) EXPECT_EQ(r.progressFrames[i], r.progressFrames[i - 1] + 1);
  EXPECT_EQ(r.errors, 0);
  EXPECT_EQ(ReadFile(Out() + "/a.txt"), "alpha");
  EXPECT_EQ(ReadFile(Out() + "/b.bin"), big);
  EXPECT_EQ(ReadFile(Out() + "/c.txt"), "gamma");
}

TEST_F(UnZipTest, AnEmptyFolderMeansTheFolderBesideTheZipNamedLikeIt) {
  const std::string zip = Zip({{"ui/view/a.ab", "view"}, {"top.txt", "top"}});
  Reports r = Run(zip, "");
  EXPECT_EQ(r.errors, 0);
  EXPECT_EQ(ReadFile(fs::path(root.path()) / "pack/ui/view/a.ab"), "view");
  EXPECT_EQ(ReadFile(fs::path(root.path()) / "pack/top.txt"), "top");
}

TEST_F(UnZipTest, ReadsAnArchiveOfASecondWriterWithFoldersAWideNameAndAnEmptyName) {
  const std::string zip = (fs::path(root.path()) / "python_writer.zip").string();
  fs::copy_file(fs::path(TESTDATA_DIR) / "python_writer.zip", zip);
  Reports r = Run(zip, Out() + "/");
  EXPECT_EQ(r.errors, 0);
  // Three files report; the folder and the empty name write nothing and report nothing.
  ASSERT_EQ(r.progress.size(), 4u);
  EXPECT_EQ(r.progress.back().first, static_cast<int64_t>(fs::file_size(zip)));
  EXPECT_EQ(Tree(Out()), (std::set<std::string>{"docs/", "docs/readme.txt", "docs/机甲.txt", "stored.bin"}));
  std::string readme;
  for (int i = 0; i < 50; ++i) readme += "read me\n";
  EXPECT_EQ(ReadFile(Out() + "/docs/readme.txt"), readme);
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  EXPECT_EQ(ReadFile(Out() + "/stored.bin"), bytes);
  std::string wide;
  for (int i = 0; i < 20; ++i) wide += "机甲战斗\n";
  EXPECT_EQ(ReadFile(Out() + "/docs/机甲.txt"), wide);
}

TEST_F(UnZipTest, AnEntryThatWouldLeaveTheFolderIsRefusedAndEndsTheExtraction) {
  const std::string abs = (fs::path(root.path()) / "abs.txt").string();
  struct Case {
    const char* what;
    ZipEntry bad;
  } cases[] = {
      {"parent step", {"../evil.txt", "evil"}},
      {"parent steps inside", {"a/../../evil.txt", "evil"}},
      {"absolute", {abs, "evil"}},
      {"drive letter", {"C:/evil.txt", "evil"}},
      {"back-slashes", {"..\\evil.txt", "evil"}},
      {"a link", {"link", "/etc/passwd", false, "", true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(Out());
    fs::remove(abs);
    log.Clear();
    const std::string zip = Zip({{"first.txt", "1"}, c.bad, {"last.txt", "3"}});
    Reports r = Run(zip, Out());
    EXPECT_EQ(r.errors, 1);
    ASSERT_EQ(r.progress.size(), 1u) << "the first file only: no total after a failure";
    EXPECT_TRUE(log.Contains("decompress error :"));
    EXPECT_EQ(Tree(root.path()), (std::set<std::string>{"pack.zip", "out/", "out/first.txt"}));
  }
}

TEST_F(UnZipTest, NothingIsWrittenThroughALinkAlreadyInTheFolder) {
  const fs::path outside = fs::path(root.path()) / "outside";
  fs::create_directories(outside);
  fs::create_directories(Out());
  fs::create_directory_symlink(outside, Out() + "/sub");
  fs::create_symlink(outside / "victim.txt", Out() + "/victim.txt");
  std::ofstream(outside / "victim.txt") << "untouched";

  // A file whose name is a link replaces the link and leaves its target alone.
  Reports r = Run(Zip({{"victim.txt", "new"}}), Out());
  EXPECT_EQ(r.errors, 0);
  EXPECT_FALSE(fs::is_symlink(Out() + "/victim.txt"));
  EXPECT_EQ(ReadFile(Out() + "/victim.txt"), "new");
  EXPECT_EQ(ReadFile(outside / "victim.txt"), "untouched");

  r = Run(Zip({{"sub/x.txt", "through the link"}}), Out());
  EXPECT_EQ(r.errors, 1);
  EXPECT_TRUE(log.Contains("is a link; nothing is written through it"));
  EXPECT_EQ(Tree(outside), (std::set<std::string>{"victim.txt"}));
}

TEST_F(UnZipTest, APasswordOpensAnEncryptedArchiveAndAWrongOneFails) {
  const std::string zip = Zip({{"secret.txt", "hangar codes", false, "open sesame"}});
  struct Case {
    const char* password;
    bool opens;
  } cases[] = {{"open sesame", true}, {"wrong", false}, {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.password);
    fs::remove_all(Out());
    log.Clear();
    Reports r = Run(zip, Out(), c.password);
    EXPECT_EQ(r.errors, c.opens ? 0 : 1);
    EXPECT_EQ(fs::exists(Out() + "/secret.txt"), c.opens);
    if (c.opens) {
      EXPECT_EQ(ReadFile(Out() + "/secret.txt"), "hangar codes");
    } else {
      EXPECT_TRUE(log.Contains("decompress error :"));
    }
  }
}

TEST_F(UnZipTest, AMissingOrDamagedArchiveReportsTheErrorOnce) {
  // Empty and missing paths end at once, with their own messages.
  struct Case {
    std::string zip;
    const char* message;
  } cases[] = {{"", "压缩文件不能为空！"}, {root.path().string() + "/none.zip", "压缩文件不存在！"}};
  for (const Case& c : cases) {
    log.Clear();
    Reports r = Run(c.zip, Out());
    EXPECT_EQ(r.errors, 1);
    EXPECT_TRUE(r.progress.empty());
    EXPECT_TRUE(log.Contains(c.message));
    EXPECT_FALSE(log.Contains("decompress error :"));
  }

  // Not a zip at all.
  log.Clear();
  const std::string junk = root.Write("junk.zip", "this is not an archive").string();
  Reports r = Run(junk, Out());
  EXPECT_EQ(r.errors, 1);
  EXPECT_TRUE(r.progress.empty());
  EXPECT_TRUE(log.Contains("decompress error :"));

  // A damaged entry: its data fails the checksum, and the broken file is not left.
  const std::string data(20000, 'q');
  std::string bytes = ReadFile(Zip({{"ok.txt", "fine"}, {"broken.bin", data, true}}));
  const size_t at = bytes.find(data);
  ASSERT_NE(at, std::string::npos);
  bytes[at + 100] = 'Z';
  const std::string damaged = root.Write("damaged.zip", bytes).string();
  log.Clear();
  fs::remove_all(Out());
  r = Run(damaged, Out());
  EXPECT_EQ(r.errors, 1);
  EXPECT_EQ(r.progress.size(), 1u);
  EXPECT_TRUE(log.Contains("decompress error :"));
  EXPECT_EQ(Tree(Out()), (std::set<std::string>{"ok.txt"}));
}

TEST(ZipEntryPath, KeepsPlainNamesAndRefusesEveryEscape) {
  struct Case {
    const char* name;
    const char* path;  // nullptr: refused
  } cases[] = {
      {"a.txt", "a.txt"},
      {"ui/view/a.ab", "ui/view/a.ab"},
      {"ui/", "ui/"},
      {"./a//b/./c", "a/b/c"},
      {"", ""},
      {"..a/b..", "..a/b.."},
      {"../a", nullptr},
      {"a/..", nullptr},
      {"a/../b", nullptr},
      {"/etc/passwd", nullptr},
      {"C:/x", nullptr},
      {"c:x", nullptr},
      {"a\\b", nullptr},
  };
  for (const Case& c : cases) {
    std::string why;
    const auto got = ZipEntryPath(c.name, why);
    if (c.path == nullptr) {
      EXPECT_FALSE(got) << c.name;
      EXPECT_FALSE(why.empty()) << c.name;
    } else {
      ASSERT_TRUE(got) << c.name << ": " << why;
      EXPECT_EQ(*got, c.path);
    }
  }
  std::string why;
  EXPECT_FALSE(ZipEntryPath(std::string("a\0b", 3), why));
}

TEST_F(UnZipTest, LuaRunsTheExtractionAsARoutineWithItsCallbacks) {
  RegisterEngineUtilsLua();
  platform::lua::LuaState lua;
  auto* luaHost = platform::GameObject::Create("lua")->AddComponent<platform::lua::LuaRoutineHost>();
  luaHost->ServeGlobals(lua);
  const std::string zip = Zip({{"a.txt", "alpha"}, {"b.txt", "beta"}});
  const int64_t size = static_cast<int64_t>(fs::file_size(zip));
  lua.DoString(
      "seen, failed = {}, 0\n"
      "r = StartRoutine(com.engine.Tools.UnZip('" +
      zip + "', '" + Out() +
      "', '',\n"
      "  function(done, total) seen[#seen + 1] = done .. '/' .. total end,\n"
      "  function() failed = failed + 1 end))\n"
      "bad = StartRoutine(com.engine.Tools.UnZip('" +
      root.path().string() +
      "/none.zip', '', '', nil,\n"
      "  function() failed = failed + 10 end))");
  for (int i = 0; i < 20; ++i) driver->Step();
  lua.DoString("assert(not r.running and not bad.running)");
  platform::lua::LuaTable globals = lua.Globals();
  EXPECT_EQ(globals.Get<platform::lua::LuaTable>("seen").Length(), 3);
  EXPECT_EQ(globals.Get<platform::lua::LuaTable>("seen").Get<std::string>(3),
            std::to_string(size) + "/" + std::to_string(size));
  EXPECT_EQ(globals.Get<int64_t>("failed"), 10);
  EXPECT_EQ(ReadFile(Out() + "/b.txt"), "beta");
}

}  // namespace
