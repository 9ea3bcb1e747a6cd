// The client executable run as a process, the way a new user first meets it:
// from an empty folder, with no arguments, bad options, --help, and the
// settings or the streaming assets missing. Each such run must end at once
// with one clear line and leave the folder it ran in as it was.

#include <gtest/gtest.h>

#include <unistd.h>

#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/testing/Process.h"
#include "platform/testing/TempDir.h"

namespace fs = std::filesystem;

namespace {

using app_test::Quote;
using platform::testing::ReadFile;
using platform::testing::WriteFile;

// A final newline adds no empty last line, so "a\n" gives one line and empty text gives none.
// Empty lines in between are kept, and the help test relies on that to find the end of the usage.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

constexpr const char* kGoodSettings = R"({"credentialKey": "00112233445566778899aabbccddeeff"})";

struct RunResult {
  int status = -1;
  std::string out;
  std::string err;
};

// A scratch folder holding the folder the client runs in ("cwd", empty), the
// client itself linked into "bin/" (so that the folder beside it is the
// test's), a settings file and two streaming folders, one with the OS folder.
class ClientTest : public ::testing::Test {
 protected:
  // The process id keeps test processes running side by side apart, and the counter does so for
  // the tests within one process. A folder left behind by an earlier process with the same id is
  // cleared first.
  void SetUp() override {
    static int counter = 0;
    tmp = fs::temp_directory_path() / ("client_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    fs::remove_all(tmp);
    fs::create_directories(tmp / "cwd");
    fs::create_directories(tmp / "bin");
    fs::create_symlink(CLIENT_EXE, tmp / "bin" / "client");
    fs::create_directories(tmp / "streaming" / "Android" / "hdlq");
    fs::create_directories(tmp / "empty");
  }
  // The error code overload keeps a failed cleanup from throwing out of the teardown.
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(tmp, ec);
  }

  // "$TMP" in an argument stands for the scratch folder. A run that does not
  // end within the timeout is killed and fails the test.
  RunResult Run(const std::vector<std::string>& args) {
    // The shell changes folder first, so relative defaults such as "client-data" land in the
    // watched "cwd". After 60 seconds timeout ends the client and exits with 124, a status no test
    // here expects.
    std::string cmd = "cd " + Quote((tmp / "cwd").string()) + " && timeout 60 " + Quote((tmp / "bin/client").string());
    for (std::string a : args) {
      // Replaced before quoting, so nothing depends on the shell expanding it. Only the first
      // "$TMP" in an argument is replaced, and 4 is its length.
      if (auto at = a.find("$TMP"); at != std::string::npos) a.replace(at, 4, tmp.string());
      cmd += " " + Quote(a);
    }
    // The captured output goes beside "cwd", not into it, so that CwdEntries finds only what the
    // client wrote itself.
    cmd += " >" + Quote((tmp / "out.txt").string()) + " 2>" + Quote((tmp / "err.txt").string());
    const int raw = std::system(cmd.c_str());
    RunResult r;
    // std::system gives a wait status, not an exit status, so it has to be unpacked. A shell that
    // didn't exit normally leaves -1, which matches no expected status.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.out = ReadFile(tmp / "out.txt");
    r.err = ReadFile(tmp / "err.txt");
    fs::remove(tmp / "out.txt");
    fs::remove(tmp / "err.txt");
    return r;
  }

  // Walks subfolders as well, so a lone empty folder created deep below "cwd" also counts as
  // something written.
  std::vector<std::string> CwdEntries() const {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(tmp / "cwd")) names.push_back(e.path().string());
    return names;
  }

  fs::path tmp;
};

TEST_F(ClientTest, AStartThatCannotWorkEndsAtOnceWithOneClearErrorAndWritesNothingWhereItRan) {
  // A nullptr leaves the file out, while "{}" writes a settings file that lacks the key, and the
  // two lead to different errors. The error is matched as a part of the line, so rows needn't
  // spell out the scratch folder's path.
  struct Case {
    const char* name;
    const char* settings;  // written to $TMP/settings.json; nullptr: none
    const char* beside;    // written beside the executable; nullptr: none
    std::vector<std::string> args;
    int status;
    std::string error;  // the first line of standard error holds it
  };
  // The rows also pin the order of the checks: those with a bad input script give no streaming
  // folder, yet expect the script's error first. Rows that run some frames pass --root, so that
  // the engine folders stay out of "cwd".
  const std::vector<Case> cases = {
      {"no arguments", nullptr, nullptr, {}, 1, "client: no settings file: give --settings <file>"},
      {"an unknown option", nullptr, nullptr, {"--bogus"}, 2, "client: unknown option --bogus"},
      {"an unknown option before a value", nullptr, nullptr, {"--bogus", "x"}, 2, "client: unknown option --bogus"},
      {"a stray argument", nullptr, nullptr, {"settings.json"}, 2, "client: unknown argument settings.json"},
      {"an option without its value", nullptr, nullptr, {"--settings"}, 2, "client: --settings needs a value (<file>)"},
      {"a bad frame count", nullptr, nullptr, {"--frames", "0"}, 2, "client: --frames needs a positive whole number"},
      {"a settings file that is not there", nullptr, nullptr, {"--settings", "$TMP/none.json"}, 1, "none.json"},
      {"settings without a credential key",
       "{}",
       nullptr,
       {"--settings", "$TMP/settings.json", "--streaming", "$TMP/streaming"},
       1,
       "settings.json: the setting 'credentialKey' is not set"},
      {"a credential key that is no key",
       R"({"credentialKey": "0011"})",
       nullptr,
       {"--settings", "$TMP/settings.json", "--streaming", "$TMP/streaming"},
       1,
       "the setting 'credentialKey' is not 32 hexadecimal digits"},
      {"the settings beside the executable are read",
       nullptr,
       "{}",
       {"--streaming", "$TMP/streaming"},
       1,
       "bin/client-settings.json: the setting 'credentialKey' is not set"},
      {"no streaming assets in the default folder",
       kGoodSettings,
       nullptr,
       {"--settings", "$TMP/settings.json"},
       1,
       "client-data/data/StreamingAssets does not exist: give --streaming <dir>"},
      {"streaming assets without the OS folder",
       kGoodSettings,
       nullptr,
       {"--settings", "$TMP/settings.json", "--streaming", "$TMP/empty", "--root", "$TMP/root"},
       1,
       "empty holds no Android/hdlq/"},
      {"an input script that is not there",
       kGoodSettings,
       nullptr,
       {"--settings", "$TMP/settings.json", "--input", "$TMP/none.txt"},
       1,
       "client: the input script " /* path follows */},
      {"an input script that is a folder",
       kGoodSettings,
       nullptr,
       {"--settings", "$TMP/settings.json", "--input", "$TMP/empty"},
       1,
       "cannot be read"},
      {"an input script that is no script",
       kGoodSettings,
       nullptr,
       {"--settings", "$TMP/settings.json", "--input", "$TMP/taps.txt"},
       1,
       "taps.txt: line 2: unknown event \"tap\" (down, move, up, cancel, key)"},
      {"a limit reached before the game's start",
       kGoodSettings,
       nullptr,
       {"--settings", "$TMP/settings.json", "--streaming", "$TMP/streaming", "--root", "$TMP/root", "--frames", "3",
        "--until-enter"},
       1,
       "client: stopped after 3 frames before \"Main.Enter\" was called (limit reached)"},
      {"a limit reached before the game asked to quit",
       kGoodSettings,
       nullptr,
       {"--settings", "$TMP/settings.json", "--streaming", "$TMP/streaming", "--root", "$TMP/root", "--frames", "3",
        "--until-quit"},
       1,
       "client: stopped after 3 frames before the game asked to quit (limit reached)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::error_code ec;
    // The rows share one scratch folder, so the settings of the row before must go, or a row that
    // expects none could pick them up.
    fs::remove(tmp / "settings.json", ec);
    fs::remove(tmp / "bin" / "client-settings.json", ec);
    if (c.settings) WriteFile(tmp / "settings.json", c.settings);
    if (c.beside) WriteFile(tmp / "bin" / "client-settings.json", c.beside);
    WriteFile(tmp / "taps.txt", "1 down 0 10 10\n2 tap 0\n");

    const RunResult r = Run(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    const std::vector<std::string> lines = Lines(r.err);
    // Guards the access to lines[0] below. Being an assertion, it ends the whole test, and the
    // remaining rows don't run.
    ASSERT_FALSE(lines.empty());
    EXPECT_NE(lines[0].find(c.error), std::string::npos) << lines[0];
    if (c.status == 2) {
      // A bad command line is followed by the usage. The rfind from position 0 is a prefix test
      // that gives 0 on a match, and a missing second line counts as npos, so it fails without an
      // access past the end.
      EXPECT_EQ(lines.size() > 1 ? lines[1].rfind("usage: client", 0) : std::string::npos, 0u) << r.err;
    } else {
      // A failed start gets its one line and no usage, since the command line itself was well
      // formed.
      EXPECT_EQ(lines.size(), 1u) << r.err;
    }
    EXPECT_EQ(CwdEntries(), std::vector<std::string>{}) << "nothing is written where the client ran";
  }
}

// With neither --until-enter nor --until-quit, reaching the frame limit is a clean end. The
// streaming folder holds no bundles, and the test checks the exit and the folders, not the effect
// of the touches.
TEST_F(ClientTest, ARunWithEverythingInPlaceEndsCleanlyAtItsLimit) {
  WriteFile(tmp / "settings.json", kGoodSettings);
  WriteFile(tmp / "taps.txt", "# a tap and the back key\n0.01 down 0 960 540\n0.02 up 0\n0.03 key back\n");
  const RunResult r = Run({"--settings", "$TMP/settings.json", "--streaming", "$TMP/streaming", "--root", "$TMP/root",
                           "--frames", "3", "--input", "$TMP/taps.txt"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("client: clean exit after 3 frames"), std::string::npos) << r.out;
  // Shows that --root moved the persistent folder. Under the default root it would have appeared
  // in "cwd" and failed the next check.
  EXPECT_TRUE(fs::is_directory(tmp / "root" / "persistent"));
  EXPECT_EQ(CwdEntries(), std::vector<std::string>{});
}

// Reads the printed help in two passes that share one index: option names from the usage lines,
// then a block of text for each described option. Comparing the two sets catches an option missing
// on either side.
TEST_F(ClientTest, HelpDescribesEveryOptionOfTheUsageWithItsDefault) {
  const RunResult help = Run({"--help"});
  ASSERT_EQ(help.status, 0) << help.err;
  EXPECT_EQ(help.err, "");
  EXPECT_EQ(Run({"-h"}).out, help.out);

  // The options the usage lines (up to the first blank line) name, and each
  // option's block in the text: its line and the indented lines under it.
  const std::vector<std::string> lines = Lines(help.out);
  std::set<std::string> usage;
  size_t i = 0;
  for (; i < lines.size() && !lines[i].empty(); ++i) {
    for (size_t at = lines[i].find("[--"); at != std::string::npos; at = lines[i].find("[--", at + 1))
      usage.insert(lines[i].substr(at + 1, lines[i].find_first_of(" ]", at + 1) - at - 1));
  }
  std::map<std::string, std::string> blocks;
  std::string current;
  for (; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.rfind("  --", 0) == 0) {
      // For "  --frames <n>" this cuts out "--frames". A switch has no space after its name, so
      // the count comes from npos and substr stops at the end of the line.
      current = line.substr(2, line.find(' ', 2) - 2);
      blocks[current] = line + "\n";
    } else if (!current.empty() && line.rfind("      ", 0) == 0) {
      blocks[current] += line + "\n";
    } else {
      // Other lines close the block, which keeps the closing text about the exit status out of the
      // last option's block.
      current.clear();
    }
  }
  std::set<std::string> described;
  for (const auto& [name, block] : blocks) described.insert(name);
  EXPECT_EQ(described, usage);

  // Each text must sit within one line of the help, because the blocks keep the line breaks and
  // the indentation.
  const std::map<std::string, std::string> defaults = {
      {"--settings", "Default: client-settings.json beside the executable"},
      {"--root", "Default: ./client-data"},
      {"--persistent", "Default: <root>/persistent"},
      {"--streaming", "Default: <root>/data/StreamingAssets"},
      {"--app-version", "Default: 1.0.0"},
      {"--edition", "Default: the edition an earlier run stored"},
      {"--frames", "Default: no limit"},
      {"--seconds", "Default: no limit"},
      {"--until-enter", "Default: off"},
      {"--input", "Default: none, no touches or keys."},
      {"--until-quit", "Default: off"},
      {"--accept-updates", "Default: off"},
  };
  for (const auto& [name, text] : defaults) {
    // Has to come before blocks[name], which would insert an empty block for a missing option and
    // so also upset the count at the end.
    ASSERT_TRUE(blocks.count(name)) << name << " is not described";
    EXPECT_NE(blocks[name].find(text), std::string::npos) << blocks[name];
  }
  // The 12 defaults and --help make 13 blocks, so a new option fails here until its default is
  // added to the list.
  EXPECT_EQ(blocks.size(), defaults.size() + 1) << "every option but --help has its default listed here";
  EXPECT_NE(help.out.find("Exit status: 0"), std::string::npos);
}

}  // namespace
