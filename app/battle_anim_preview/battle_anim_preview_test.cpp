// The real battle_anim_preview executable on the fixture weapon: its
// printed timeline is the golden one, and bad input gives a clear line and
// its exit status.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/testing/Process.h"
#include "platform/testing/TempDir.h"

namespace fs = std::filesystem;
using app_test::Quote;
using platform::testing::ReadFile;
using platform::testing::TempDir;

namespace {

struct RunResult {
  int status = -1;
  std::string out;
  std::string errors;
};

class BattleAnimPreviewTest : public ::testing::Test {
 protected:
  // The arguments are quoted because the command goes through a shell, where a path with a space
  // would fall apart. Both streams are caught in files that the next Run overwrites.
  RunResult Run(const std::vector<std::string>& args) {
    std::string cmd = Quote(BATTLE_ANIM_PREVIEW_EXE);
    for (const std::string& a : args) cmd += " " + Quote(a);
    const fs::path out = tmp_ / "stdout.txt";
    const fs::path errors = tmp_ / "stderr.txt";
    cmd += " >" + Quote(out.string()) + " 2>" + Quote(errors.string());
    RunResult r;
    int raw = std::system(cmd.c_str());
    // Only a normal exit has an exit status; a crash is turned into -1, so it can't pass for an
    // expected 0, 1 or 2.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadFile(out);
    r.errors = ReadFile(errors);
    return r;
  }

  // tmp_ is bound to the path held by tmpDir_, so tmpDir_ has to be declared first.
  TempDir tmpDir_;
  const fs::path& tmp_ = tmpDir_.path();
  // Used in place, without a copy, since the tool only reads the weapon file.
  const fs::path weapon_ = fs::path(PREVIEW_TESTDATA_DIR) / "weapon_7001.json";
};

TEST_F(BattleAnimPreviewTest, PrintsTheGoldenTimelineOfTheFixtureCutScene) {
  const RunResult r = Run({"--weapon", weapon_.string(), "--cutscene", "1"});
  EXPECT_EQ(r.status, 0) << r.errors;
  EXPECT_EQ(r.out, ReadFile(fs::path(PREVIEW_TESTDATA_DIR) / "timeline.txt"));
  // Checked apart from the golden text, so a golden file taken from a playback that never reached
  // its end would not pass.
  EXPECT_NE(r.out.find("\tPlayEnd\n"), std::string::npos);
}

TEST_F(BattleAnimPreviewTest, BadInputIsOneLineAndItsStatus) {
  struct Case {
    std::vector<std::string> args;
    int status;
    const char* message;
  };
  const fs::path broken = tmp_ / "broken.json";
  {
    std::FILE* f = std::fopen(broken.c_str(), "w");
    // An opening brace with no quoted key after it: the file can be read, so the failure comes
    // from parsing it.
    std::fputs("{ not json", f);
    std::fclose(f);
  }
  const Case cases[] = {
      {{}, 2, "no --weapon given"},
      {{"--weapon"}, 2, "--weapon needs a file"},
      {{"--weapon", weapon_.string(), "--cutscene", "x"}, 2, "--cutscene needs a cut-scene id"},
      {{"--weapon", weapon_.string(), "--frame", "0"}, 2, "--frame needs seconds"},
      {{"--bogus"}, 2, "unknown option '--bogus'"},
      {{"--weapon", (tmp_ / "missing.json").string()}, 1, "missing.json"},
      {{"--weapon", broken.string()}, 1, "is not a weapon file"},
      {{"--weapon", weapon_.string(), "--cutscene", "9"}, 1, "the weapon has no cut-scene 9"},
  };
  for (const Case& c : cases) {
    const RunResult r = Run(c.args);
    std::string what;
    // The joined arguments label a failure, since all cases are checked by the same lines.
    for (const auto& a : c.args) what += a + " ";
    EXPECT_EQ(r.status, c.status) << what;
    EXPECT_NE(r.errors.find(c.message), std::string::npos) << what << ": " << r.errors;
    // The reason goes to stderr alone: each of these cases stops before a timeline is printed.
    EXPECT_TRUE(r.out.empty()) << what;
  }
}

TEST_F(BattleAnimPreviewTest, HelpDescribesTheOptions) {
  const RunResult r = Run({"--help"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("--cutscene <id>"), std::string::npos);
}

}  // namespace
