// What the two stores share through their skeleton: the temporary files of
// writes that never finished.

#include "platform/storage/JsonFileStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/Application.h"
#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/SecureStore.h"
#include "platform/testing/TempDir.h"

namespace fs = std::filesystem;
using platform::Application;
using platform::LogCapture;
using platform::PlayerPrefs;
using platform::SecureStore;
using platform::testing::TempDir;
using platform::testing::WriteFile;

namespace {

// The names in `dir` that start with `prefix`.
std::vector<std::string> NamesStartingWith(const fs::path& dir, const std::string& prefix) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir))
    if (e.path().filename().string().starts_with(prefix)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The pid of a process that has ended and been reaped.
pid_t DeadPid() {
  pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return pid;
}

class StoreFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::GlobalState::Reset();
    Application::persistentDataPath = dir_.string();
    SecureStore::SetKey("0123456789abcdef");
  }
  void TearDown() override { platform::GlobalState::Reset(); }

  const TempDir tmp_;
  const fs::path& dir_ = tmp_.path();
};

// A real writer killed in the middle of its write: the file size limit stops
// the child with SIGXFSZ once the temp file holds part of the new store.
TEST_F(StoreFolder, AWriteKilledHalfwayLeavesTheStoreWholeAndItsTempFileGoesAtTheNextStart) {
  PlayerPrefs::SetInt("kept", 7);
  const auto written = fs::last_write_time(dir_ / "prefs.json");
  const rlim_t limit = fs::file_size(dir_ / "prefs.json") + 64;

  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_DFL);
    const rlimit small{limit, limit};
    ::setrlimit(RLIMIT_FSIZE, &small);
    PlayerPrefs::SetString("big", std::string(1 << 16, 'x'));
    ::_exit(0);  // not reached: the write above is killed
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "status " << status;

  const std::vector<std::string> left = NamesStartingWith(dir_, "prefs.json.tmp-" + std::to_string(child) + "-");
  ASSERT_EQ(left.size(), 1u) << ::testing::PrintToString(NamesStartingWith(dir_, ""));
  EXPECT_EQ(fs::file_size(dir_ / left[0]), limit) << "the kill came in the middle of the write";
  EXPECT_EQ(fs::last_write_time(dir_ / "prefs.json"), written) << "the store itself was not touched";

  PlayerPrefs::Reload();  // the next start
  LogCapture log;
  EXPECT_EQ(PlayerPrefs::GetInt("kept"), 7);
  EXPECT_FALSE(PlayerPrefs::HasKey("big"));
  EXPECT_EQ(NamesStartingWith(dir_, ""), std::vector<std::string>{"prefs.json"});
  EXPECT_TRUE(log.Contains("removed " + (dir_ / left[0]).string())) << ::testing::PrintToString(log.texts());
}

struct StoreCase {
  const char* name;
  const char* file;
  std::function<void()> firstUse;
  friend void PrintTo(const StoreCase& c, std::ostream* os) { *os << c.name; }
};

class StaleTempFiles : public StoreFolder, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(StaleTempFiles, OnlyThoseOfWritersThatNoLongerRunAreRemoved) {
  const std::string file = GetParam().file;
  const std::string dead = std::to_string(DeadPid());
  const std::string self = std::to_string(::getpid());
  const std::string running = std::to_string(::getppid());
  struct Left {
    std::string name;
    bool removed;
  };
  const std::vector<Left> left = {
      {file + ".tmp-" + dead + "-3", true},
      // A restarted client may get the pid of the one that was killed.
      {file + ".tmp-" + self + "-0", true},
      // That write may still finish.
      {file + ".tmp-" + running + "-0", false},
      // Not names a store writes.
      {file + ".tmp-" + dead, false},
      {file + ".tmp-" + dead + "-", false},
      {file + ".tmp--" + dead, false},
      {file + ".tmp-" + dead + "-1x", false},
      {file + ".tmp-0-1", false},
      {file + ".tmpx", false},
      {"other.json.tmp-" + dead + "-1", false},
  };
  for (const Left& l : left) WriteFile(dir_ / l.name, "partial");
  fs::create_directories(dir_ / (file + ".tmp-" + dead + "-9"));  // a folder is never a temp file

  LogCapture log;
  GetParam().firstUse();
  for (const Left& l : left) {
    EXPECT_EQ(fs::exists(dir_ / l.name), !l.removed) << l.name;
    EXPECT_EQ(log.Contains("removed " + (dir_ / l.name).string() + ", left by"), l.removed) << l.name;
  }
  EXPECT_TRUE(fs::is_directory(dir_ / (file + ".tmp-" + dead + "-9")));

  // Only the first use of a folder looks: later calls cost no folder scan.
  WriteFile(dir_ / (file + ".tmp-" + dead + "-4"), "partial");
  GetParam().firstUse();
  EXPECT_TRUE(fs::exists(dir_ / (file + ".tmp-" + dead + "-4")));
}

INSTANTIATE_TEST_SUITE_P(
    Stores, StaleTempFiles,
    ::testing::Values(StoreCase{"PlayerPrefs", "prefs.json", [] { (void)PlayerPrefs::HasKey("a"); }},
                      StoreCase{"SecureStore", "secure.json", [] { (void)SecureStore::Has("a"); }}),
    [](const ::testing::TestParamInfo<StoreCase>& p) { return std::string(p.param.name); });

}  // namespace
