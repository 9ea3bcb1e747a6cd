/*
 * Drives the preference store through its public static calls against real files in a temporary
 * folder. The usual path is to set values, call Reload to drop what is in memory, and read again,
 * so that the second answer has to come from prefs.json. Other tests put a file in place before
 * the first call, because the store loads only when it is used. The store and the folder path are
 * shared by the whole process, so the fixture resets them around each test.
 */
#include "platform/storage/PlayerPrefs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/core/Application.h"
#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"
#include "platform/testing/TempDir.h"

namespace fs = std::filesystem;
using platform::Application;
using platform::LogCapture;
using platform::LogType;
using platform::PlayerPrefs;
using platform::testing::FileNames;
using platform::testing::ReadFile;
using platform::testing::TempDir;
using platform::testing::WriteFile;

namespace {

// Each test gets its own persistent folder and a store that has read nothing.
class PlayerPrefsTest : public ::testing::Test {
 protected:
  // The reset runs the Reload that PlayerPrefs registered, so records of an earlier test are
  // forgotten. The folder is assigned after it, so nothing the reset does can undo the assignment.
  void SetUp() override {
    platform::GlobalState::Reset();
    Application::persistentDataPath = dir_.string();
  }
  // Runs before the fixture's members are destroyed, so the store has forgotten this test's
  // records by the time tmp_ goes away.
  void TearDown() override { platform::GlobalState::Reset(); }

  fs::path file() const { return dir_ / "prefs.json"; }

  // Must stay declared before dir_, which is bound to its path; members are initialised in
  // declaration order.
  const TempDir tmp_;
  const fs::path& dir_ = tmp_.path();
};

// What each getter answers for key "k" after a sequence of sets. The defaults
// are chosen so that no stored value can be mistaken for one.
struct TypeCase {
  const char* name;
  // Stored as a function because the sets may only run after SetUp has pointed the store at this
  // test's folder.
  std::function<void()> act;
  bool has;
  // Each expected answer is the default of its getter when the key is unset or holds another type.
  int32_t asInt;
  float asFloat;
  std::string asString;
  // GoogleTest finds this by argument lookup and prints the case name in failures instead of the
  // raw bytes of the struct.
  friend void PrintTo(const TypeCase& c, std::ostream* os) { *os << c.name; }
};

constexpr int32_t kIntDefault = -99;
constexpr float kFloatDefault = -9.5f;
const char* const kTextDefault = "default";

class PlayerPrefsTypeTest : public PlayerPrefsTest, public ::testing::WithParamInterface<TypeCase> {
 protected:
  // A getter of the wrong type must answer its default and not convert: after SetString("k",
  // "12"), GetInt gives -99 and not 12, while HasKey is still true.
  static void ExpectReads(const TypeCase& c) {
    EXPECT_EQ(PlayerPrefs::HasKey("k"), c.has);
    EXPECT_EQ(PlayerPrefs::GetInt("k", kIntDefault), c.asInt);
    EXPECT_EQ(PlayerPrefs::GetFloat("k", kFloatDefault), c.asFloat);
    EXPECT_EQ(PlayerPrefs::GetString("k", kTextDefault), c.asString);
  }
};

// The first round of reads is answered from the records in memory. Reload drops them, so the
// second round also proves that the type tag written beside the value brings back the same type.
TEST_P(PlayerPrefsTypeTest, KeyHoldsOneTypeInMemoryAndAfterRestart) {
  const TypeCase& c = GetParam();
  c.act();
  {
    SCOPED_TRACE("in memory");
    ExpectReads(c);
  }
  PlayerPrefs::Reload();
  {
    SCOPED_TRACE("after restart");
    ExpectReads(c);
  }
}

// The case names become part of the test names, so they must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(
    Types, PlayerPrefsTypeTest,
    ::testing::Values(
        TypeCase{"Unset", [] {}, false, kIntDefault, kFloatDefault, kTextDefault},
        TypeCase{"Int", [] { PlayerPrefs::SetInt("k", 7); }, true, 7, kFloatDefault, kTextDefault},
        TypeCase{"Float", [] { PlayerPrefs::SetFloat("k", 2.5f); }, true, kIntDefault, 2.5f, kTextDefault},
        TypeCase{"Text", [] { PlayerPrefs::SetString("k", "12"); }, true, kIntDefault, kFloatDefault, "12"},
        TypeCase{"EmptyTextIsAValue", [] { PlayerPrefs::SetString("k", ""); }, true, kIntDefault, kFloatDefault, ""},
        TypeCase{"TextReplacesInt",
                 [] {
                   PlayerPrefs::SetInt("k", 7);
                   PlayerPrefs::SetString("k", "x");
                 },
                 true, kIntDefault, kFloatDefault, "x"},
        TypeCase{"FloatReplacesText",
                 [] {
                   PlayerPrefs::SetString("k", "x");
                   PlayerPrefs::SetFloat("k", 0.25f);
                 },
                 true, kIntDefault, 0.25f, kTextDefault},
        TypeCase{"IntReplacesFloat",
                 [] {
                   // 1.0f and 1 are equal as numbers but are different alternatives of the stored
                   // variant, so the second set is a real change and GetFloat falls back to -9.5
                   // afterwards.
                   PlayerPrefs::SetFloat("k", 1.0f);
                   PlayerPrefs::SetInt("k", 1);
                 },
                 true, 1, kFloatDefault, kTextDefault},
        TypeCase{"IntLimits",
                 [] {
                   // The second set replaces the first, so the value read back is 2147483647, the
                   // largest one the decoder accepts for an int.
                   PlayerPrefs::SetInt("k", INT32_MIN);
                   PlayerPrefs::SetInt("k", INT32_MAX);
                 },
                 true, INT32_MAX, kFloatDefault, kTextDefault},
        TypeCase{"DeletedKeyReadsAsUnset",
                 [] {
                   PlayerPrefs::SetInt("k", 3);
                   PlayerPrefs::DeleteKey("k");
                 },
                 false, kIntDefault, kFloatDefault, kTextDefault}),
    [](const ::testing::TestParamInfo<TypeCase>& p) { return std::string(p.param.name); });

TEST_F(PlayerPrefsTest, DeleteKeyAndDeleteAllReachTheFile) {
  PlayerPrefs::SetInt("a", 1);
  PlayerPrefs::SetString("b", "two");
  PlayerPrefs::SetFloat("c", 3.0f);
  PlayerPrefs::DeleteKey("b");
  // Deleting an absent key returns before any write and must leave the other records as they are.
  PlayerPrefs::DeleteKey("missing");

  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
  EXPECT_FALSE(PlayerPrefs::HasKey("b"));
  EXPECT_EQ(PlayerPrefs::GetFloat("c"), 3.0f);

  PlayerPrefs::DeleteAll();
  // Checked before and after Reload: the first read shows that memory was cleared, the later ones
  // that the cleared state was written.
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  PlayerPrefs::Reload();
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_FALSE(PlayerPrefs::HasKey("c"));
  // Still a valid, empty store rather than a missing file.
  auto doc = nlohmann::json::parse(ReadFile(file()));
  EXPECT_EQ(doc["version"], 1);
  EXPECT_TRUE(doc["entries"].empty());
}

TEST_F(PlayerPrefsTest, RestartReadsTextsOfAnyBytesBack) {
  // The length is passed because the constructor would otherwise stop at the zero byte. The
  // literal is split because "\xfea" would be read as one longer hex escape. The four bytes are ff
  // 00 fe 61; ff cannot start a UTF-8 sequence, so the value is saved under "hex".
  const std::string binary(
      "\xff\x00\xfe"
      "a",
      4);  // not UTF-8, holds a zero
  // The quotes, the line break and the backslash all need escaping in JSON, and the Chinese text
  // takes several bytes per character.
  PlayerPrefs::SetString("LoginName", "玩家 \"one\"\n\\");
  PlayerPrefs::SetString("blob", binary);
  PlayerPrefs::SetString("", "empty key");
  PlayerPrefs::SetInt("huazhi", 3);

  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetString("LoginName"), "玩家 \"one\"\n\\");
  EXPECT_EQ(PlayerPrefs::GetString("blob"), binary);
  EXPECT_EQ(PlayerPrefs::GetString(""), "empty key");
  EXPECT_EQ(PlayerPrefs::GetInt("huazhi"), 3);
}

TEST_F(PlayerPrefsTest, ReadsAHandWrittenStoreLazilyAndFollowsTheFolder) {
  // The documented format, written before the store is first used.
  WriteFile(file(), R"({"version": 1, "entries": {
      "huazhi": {"type": "int", "value": 2},
      "volume": {"type": "float", "value": 0.5},
      "inf": {"type": "float", "value": "-Infinity"},
      "name": {"type": "string", "value": "cn"},
      "raw": {"type": "string", "hex": "00ff"}}})");
  // This first call loads the file; the reads after it use the records already in memory.
  EXPECT_EQ(PlayerPrefs::GetInt("huazhi"), 2);
  EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
  EXPECT_EQ(PlayerPrefs::GetFloat("inf"), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(PlayerPrefs::GetString("name"), "cn");
  EXPECT_EQ(PlayerPrefs::GetString("raw"), std::string("\0\xff", 2));

  // Another folder is another store: nothing of the first leaks into it.
  fs::path other = dir_ / "other";
  fs::create_directories(other);
  WriteFile(other / "prefs.json", R"({"version": 1, "entries": {"name": {"type": "string", "value": "en"}}})");
  // Changing the path is enough, with no Reload: the next call notices the new folder and loads
  // its file.
  Application::persistentDataPath = other.string();
  EXPECT_EQ(PlayerPrefs::GetString("name"), "en");
  EXPECT_FALSE(PlayerPrefs::HasKey("huazhi"));
}

// Store files that must not be read and must not be overwritten.
struct CorruptCase {
  const char* name;
  // The exact bytes of the file, compared later with the copy that was kept aside.
  std::string text;
  friend void PrintTo(const CorruptCase& c, std::ostream* os) { *os << c.name; }
};

class PlayerPrefsCorruptTest : public PlayerPrefsTest, public ::testing::WithParamInterface<CorruptCase> {};

TEST_P(PlayerPrefsCorruptTest, IsKeptAsideLoggedAndTheStoreStartsEmpty) {
  const std::string original = GetParam().text;
  WriteFile(file(), original);

  LogCapture log;
  // Any call that loads would do here; the load is what rejects the file, moves it aside and logs.
  EXPECT_FALSE(PlayerPrefs::HasKey("huazhi"));
  EXPECT_TRUE(log.Contains(LogType::Error, "prefs.json")) << ::testing::PrintToString(log.texts());

  std::vector<fs::path> aside;
  for (const auto& e : fs::directory_iterator(dir_))
    if (e.path().filename().string().starts_with("prefs.json.corrupt-")) aside.push_back(e.path());
  // An ASSERT, because the lines below index aside[0].
  ASSERT_EQ(aside.size(), 1u) << ::testing::PrintToString(FileNames(dir_));
  EXPECT_EQ(ReadFile(aside[0]), original);
  EXPECT_TRUE(log.Contains(LogType::Error, aside[0].filename().string()));

  // The store works on, in a fresh file, and the kept copy stays untouched.
  PlayerPrefs::SetInt("huazhi", 1);
  // Without this the read would be answered from memory and would not show that the new file is
  // valid.
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("huazhi"), 1);
  EXPECT_EQ(ReadFile(aside[0]), original);
}

// IntOutOfRange holds 2147483648, one more than INT32_MAX, and must be refused, not wrapped to a
// negative number. In OneBadEntry, "fast" is text where a float is expected, and the only texts
// accepted there are NaN, Infinity and -Infinity.
INSTANTIATE_TEST_SUITE_P(
    Files, PlayerPrefsCorruptTest,
    ::testing::Values(
        CorruptCase{"Garbage", "\x01\x02 not json"},
        CorruptCase{"Truncated", R"({"version": 1, "entries": {"huazhi": {"type": "int", "val)"},
        CorruptCase{"Empty", ""}, CorruptCase{"NotAnObject", "[1, 2]"}, CorruptCase{"NoVersion", R"({"entries": {}})"},
        CorruptCase{"NewerVersion", R"({"version": 2, "entries": {}})"},
        CorruptCase{"UnknownType", R"({"version": 1, "entries": {"a": {"type": "bool", "value": true}}})"},
        CorruptCase{"IntOutOfRange", R"({"version": 1, "entries": {"a": {"type": "int", "value": 2147483648}}})"},
        // One bad entry spoils the whole file: keeping only the good
        // ones would drop the rest on the next write.
        CorruptCase{"OneBadEntry", R"({"version": 1, "entries": {
                          "good": {"type": "int", "value": 1},
                          "bad": {"type": "float", "value": "fast"}}})"}),
    [](const ::testing::TestParamInfo<CorruptCase>& p) { return std::string(p.param.name); });

TEST_F(PlayerPrefsTest, AnUnreadableStoreIsKeptAsideToo) {
  fs::create_directories(file());  // opens, but cannot be read
  LogCapture log;
  EXPECT_FALSE(PlayerPrefs::HasKey("a"));
  EXPECT_TRUE(log.Contains(LogType::Error, "cannot be read"));
  PlayerPrefs::SetInt("a", 5);
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 5);
  // The folder had to be moved away for this to hold, since the new file takes the same name.
  EXPECT_TRUE(fs::is_regular_file(file()));
}

TEST_F(PlayerPrefsTest, WritesLeaveNoTempFileBehind) {
  for (int i = 0; i < 5; ++i) PlayerPrefs::SetInt("n" + std::to_string(i), i);
  PlayerPrefs::SetString("n0", "text");
  PlayerPrefs::DeleteKey("n1");
  PlayerPrefs::DeleteAll();
  PlayerPrefs::SetFloat("f", 1.5f);
  // The calls above make nine writes: five new keys, one replaced value, two deletions and one
  // last set. The whole listing is compared, so a leftover under any name fails the test.
  EXPECT_EQ(FileNames(dir_), std::vector<std::string>{"prefs.json"});
}

TEST_F(PlayerPrefsTest, AFailedWriteIsLoggedKeptInMemoryAndSavedLater) {
  // The persistent "folder" is a plain file, so nothing can be written below it.
  fs::path blocked = dir_ / "blocked";
  WriteFile(blocked, "x");
  Application::persistentDataPath = blocked.string();

  LogCapture log;
  PlayerPrefs::SetInt("a", 4);
  EXPECT_TRUE(log.Contains(LogType::Error, "cannot write"));
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 4);

  // Cleared so that the next match can only come from Save, which tries again because the failed
  // write left the store dirty.
  log.Clear();
  PlayerPrefs::Save();
  EXPECT_TRUE(log.Contains(LogType::Error, "cannot write"));

  // The path string stays the same while a real folder takes the place of the file, so the store
  // keeps its unsaved record and the next Save can write it.
  fs::remove(blocked);
  fs::create_directories(blocked);
  log.Clear();
  PlayerPrefs::Save();
  EXPECT_EQ(log.size(), 0u) << ::testing::PrintToString(log.texts());
  PlayerPrefs::Reload();
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 4);
}

TEST_F(PlayerPrefsTest, WithoutAPersistentFolderTheStoreLivesInMemory) {
  Application::persistentDataPath.clear();
  LogCapture log;
  PlayerPrefs::SetInt("a", 1);
  EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
  EXPECT_EQ(PlayerPrefs::FilePath(), "");
  EXPECT_TRUE(log.Contains("memory only"));
  // An empty folder joined with the file name must not turn into a path at the file system root.
  EXPECT_FALSE(fs::exists("/prefs.json"));
}

TEST_F(PlayerPrefsTest, FloatsRoundTripBitForBit) {
  using L = std::numeric_limits<float>;
  // 16777217 has no float of its own and becomes 16777216 already in this list. The infinities and
  // NaN have no JSON number and travel as text.
  const std::vector<float> values = {0.1f,           1.0f / 3.0f,    -0.0f,        L::denorm_min(), L::min(),
                                     L::max(),       L::lowest(),    L::epsilon(), 16777217.0f,     L::infinity(),
                                     -L::infinity(), L::quiet_NaN(), 3.14159274f,  -1e-30f};
  for (size_t i = 0; i < values.size(); ++i) PlayerPrefs::SetFloat("f" + std::to_string(i), values[i]);
  PlayerPrefs::Reload();
  for (size_t i = 0; i < values.size(); ++i) {
    // 42 is not among the values, so a key that was lost cannot pass for one that was read.
    float back = PlayerPrefs::GetFloat("f" + std::to_string(i), 42.0f);
    // NaN is saved as a word without its bits, so only its being NaN can be compared.
    if (std::isnan(values[i])) {
      EXPECT_TRUE(std::isnan(back)) << i;
    } else {
      // Bits are compared because -0.0f == 0.0f would hide a lost sign.
      EXPECT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(values[i])) << i << ": " << values[i];
    }
  }
}

TEST_F(PlayerPrefsTest, TwoThreadsWritingLoseNothing) {
  constexpr int kPerThread = 40;
  // Each thread has its own key prefix, so no set replaces one of the other thread. The read of
  // key i / 2, which this thread has already written, mixes reads in between the writes.
  auto writer = [](const char* prefix) {
    for (int i = 0; i < kPerThread; ++i) {
      PlayerPrefs::SetInt(prefix + std::to_string(i), i);
      (void)PlayerPrefs::GetInt(prefix + std::to_string(i / 2));
    }
  };
  std::thread a(writer, "a");
  std::thread b(writer, "b");
  a.join();
  b.join();
  PlayerPrefs::Reload();
  for (int i = 0; i < kPerThread; ++i) {
    // -1 is never written, so a lost key shows up even for i = 0, where the usual default of 0
    // would match.
    EXPECT_EQ(PlayerPrefs::GetInt("a" + std::to_string(i), -1), i);
    EXPECT_EQ(PlayerPrefs::GetInt("b" + std::to_string(i), -1), i);
  }
  EXPECT_EQ(FileNames(dir_), std::vector<std::string>{"prefs.json"});
}

}  // namespace
