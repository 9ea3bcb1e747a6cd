/*
 * Checks the general helpers of Vexor::Tools and, where both offer them, the same helpers of the
 * map editor's Tools: text to numbers, vectors and colours, decimal truncation, file names, asset
 * loading, MD5, directory listing, time and child nodes. Pure functions are checked through tables
 * of input and expected output, while file tests work in a TempDir. Tests that touch the scene or
 * the installed asset source share platform::GlobalState and reset it before and after, so that
 * nothing leaks into the next test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "framework/Tools.h"
#include "platform/assets/EditorAssets.h"
#include "platform/assets/Sprite.h"
#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Transform.h"
#include "platform/testing/TempDir.h"

using platform::Color;
using platform::Vector3;
using Vexor::Tools;
using EditorTools = Vexor::MapEditor::Tools;
namespace fs = std::filesystem;

namespace {

// The map editor's class exposes exactly its subset.
template <class T>
concept HasStrToInt = requires {
  T::StrToInt(std::string_view{});
};
// Because T is a template parameter, a missing member makes the requires expression false instead
// of stopping the build, which is what lets the assertions below state that EditorTools lacks md5
// and FixJsonData.
template <class T>
concept HasMd5 = requires {
  T::md5(std::string_view{});
};
template <class T>
concept HasFixJsonData = requires {
  T::FixJsonData(nullptr, "k");
};
static_assert(HasStrToInt<Tools> && HasStrToInt<EditorTools>);
static_assert(HasMd5<Tools> && !HasMd5<EditorTools>);
static_assert(HasFixJsonData<Tools> && !HasFixJsonData<EditorTools>);

// The whole text must be an integer in range, with surrounding blanks allowed. "1.0" and "1,000"
// give the default 7 instead of the leading 1, and 2147483648, one above the 32-bit maximum, gives
// the default instead of wrapping.
TEST(StrToNumberTest, DefaultForEmptyOrUnparsableText) {
  struct Case {
    const char* text;
    int32_t expected;
  };
  const Case cases[] = {
      {"", 7},      {"7a", 7},         {" 8 ", 8},
      {"-3", -3},   {"+4", 4},         {"1.0", 7},
      {"1,000", 7}, {"2147483648", 7}, {"-2147483648", INT32_MIN},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Tools::StrToInt(c.text, 7), c.expected) << c.text;
    EXPECT_EQ(EditorTools::StrToInt(c.text, 7), c.expected) << c.text;
  }
  EXPECT_EQ(Tools::StrToInt("x"), 0);

  EXPECT_EQ(Tools::StrToLong("9223372036854775807", 1), INT64_MAX);
  // One above INT64_MAX, so the default 1 comes back.
  EXPECT_EQ(Tools::StrToLong("9223372036854775808", 1), 1);
  EXPECT_EQ(Tools::StrToLong("", 5), 5);
  EXPECT_EQ(Tools::StrToLong("2.5", 5), 5);
}

// Commas are dropped wherever they stand between digits, so "1,2" reads as 12 and not as 1.2.
// Digits may be missing on one side of the point but not on both, and 1e39 exceeds the float range
// and gives the default.
TEST(StrToNumberTest, FloatsTakeGroupSeparatorsAndExponents) {
  struct Case {
    const char* text;
    float expected;
  };
  const Case cases[] = {
      {"", 7},     {"abc", 7}, {" 2.5 ", 2.5f}, {"1,000.5", 1000.5f}, {"1e3", 1000}, {"-.5", -0.5f},
      {"1e39", 7}, {"5.", 5},  {".", 7},        {"1,2", 12},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Tools::StrToFloat(c.text, 7), c.expected) << c.text;
    EXPECT_EQ(EditorTools::StrToFloat(c.text, 7), c.expected) << c.text;
  }
}

// A part that does not parse becomes 0 and leaves its neighbours alone, as in "a,2,3". With fewer
// than two commas there are no three parts, and the whole result is zero: "1,2" does not give (1,
// 2, 0).
TEST(StrToVector3Test, ThreePartsAtTheFirstTwoCommas) {
  struct Case {
    const char* text;
    Vector3 expected;
  };
  const Case cases[] = {
      {"1,2,3", {1, 2, 3}},
      {"1,2", {0, 0, 0}},
      {"a,2,3", {0, 2, 3}},
      {"", {0, 0, 0}},
      {"1,,3", {1, 0, 3}},
      {",,", {0, 0, 0}},
      {" -1.5 , 2 , 3e1 ", {-1.5f, 2, 30}},
      {"1,2,3,4", {1, 2, 34}},  // the rest reads "3,4" with a group separator
      {"1,2,3,", {1, 2, 3}},    // a trailing group separator is allowed
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Tools::StrToVector3(c.text), c.expected) << c.text;
    EXPECT_EQ(EditorTools::StrToVector3(c.text), c.expected) << c.text;
  }
}

// The text is a hexadecimal number whose low 24 bits are red, green and blue, each divided by 255.
// Short text therefore fills from the blue end: "ff" is 0x0000FF. The fallback is returned
// unchanged, with its own alpha of 0.4, while parsed colours have alpha 1.
TEST(ColorTest, HexTextToOpaqueColour) {
  const Color fallback(0.1f, 0.2f, 0.3f, 0.4f);
  struct Case {
    const char* text;
    Color expected;
  };
  const Case cases[] = {
      {"00FF00", {0, 1, 0, 1}},
      {"", fallback},
      {"FF8000", {1, 128 / 255.0f, 0, 1}},
      {"ff8000", {1, 128 / 255.0f, 0, 1}},
      {"80FF0000", {1, 0, 0, 1}},  // alpha bits ignored
      {"ff", {0, 0, 1, 1}},
      {"0", {0, 0, 0, 1}},
  };
  for (const auto& c : cases) EXPECT_EQ(Tools::StringToColor(c.text, fallback), c.expected) << c.text;

  // Non-empty text that is not plain hex throws instead of giving the fallback. Blanks and the
  // prefixes "#" and "0x" are refused, and "123456789" has nine digits where 32 bits hold eight.
  for (const char* bad : {"#FF0000", "#ff8000", "0xFF", " FF", "FF ", "GG", "-1", "123456789"}) {
    EXPECT_THROW(Tools::StringToColor(bad, fallback), Vexor::FormatError) << bad;
  }
}

TEST(ColorTest, IntToColorIgnoresTheTopByte) {
  EXPECT_EQ(Tools::IntToColor(0x00FF8000), Color(1, 128 / 255.0f, 0, 1));
  EXPECT_EQ(Tools::IntToColor(-1), Color(1, 1, 1, 1));
  EXPECT_EQ(Tools::IntToColor(0x12000000), Color(0, 0, 0, 1));
  // Three different bytes make a swap of channels visible: red comes from bits 16 to 23, green
  // from 8 to 15, blue from 0 to 7.
  EXPECT_EQ(Tools::IntToColor(0x00010203), Color(1 / 255.0f, 2 / 255.0f, 3 / 255.0f, 1));
}

// Cutting toward zero differs from rounding and from flooring: -7.789 becomes -7.78, where both of
// those would give -7.79.
TEST(TruncationTest, CutsTowardZeroAfterNDecimals) {
  struct Case {
    const char* name;
    std::function<double(double)> cut;
    double value;
    double expected;
  };
  // The float versions are wrapped to fit the double signature of the table. Their expected values
  // are floats widened to double, since 0.12f widened is not the double 0.12 and the comparison is
  // exact.
  auto twoF = [](double v) { return static_cast<double>(Tools::GetTwoFloatValue(static_cast<float>(v))); };
  auto threeF = [](double v) { return static_cast<double>(Tools::GetThreeFloatValue(static_cast<float>(v))); };
  const Case cases[] = {
      {"two float", twoF, 0.123, static_cast<double>(0.12f)},
      {"two float", twoF, -7.789, static_cast<double>(-7.78f)},
      {"two float, big", twoF, 12345678.0, 12345678.0},  // "1.234568E+07": no decimals shown
      {"three float", threeF, 2.71828, static_cast<double>(2.718f)},
      {"three float, short", threeF, 0.5, static_cast<double>(0.5f)},
      {"two", Tools::GetTwoDoubleValue, 3.14159, 3.14},
      {"two", Tools::GetTwoDoubleValue, -2.999, -2.99},
      {"two", Tools::GetTwoDoubleValue, 7.5, 7.5},
      {"two", Tools::GetTwoDoubleValue, 7, 7},
      {"two", Tools::GetTwoDoubleValue, 0.999999, 0.99},
      {"two, exactly two decimals", Tools::GetTwoDoubleValue, 1.25, 1.25},
      {"two, big", Tools::GetTwoDoubleValue, 1e20, 1e20},
      {"three", Tools::GetThreeDoubleValue, 1.5, 1.5},
      {"three", Tools::GetThreeDoubleValue, 10.98765, 10.987},
      {"four", Tools::GetFourDoubleValue, 1.23456789, 1.2345},
      {"four", Tools::GetFourDoubleValue, 0.0001234, 0.0001},
      {"four, tiny", Tools::GetFourDoubleValue, 0.0000123, 0},
      {"nan stays", Tools::GetTwoDoubleValue, NAN, NAN},
  };
  for (const auto& c : cases) {
    double got = c.cut(c.value);
    // NaN is unequal to itself, so EXPECT_EQ would fail even on the right result.
    if (std::isnan(c.expected)) {
      EXPECT_TRUE(std::isnan(got)) << c.name;
    } else {
      EXPECT_EQ(got, c.expected) << c.name << " of " << c.value;
    }
  }
  // The sign survives a cut to zero, as "-0.00" would read.
  EXPECT_TRUE(std::signbit(Tools::GetTwoDoubleValue(-0.0000123)));
  // -0.0 compares equal to 0, so the sign has to be checked with signbit; an equality test would
  // accept either zero.
  EXPECT_TRUE(std::signbit(Tools::GetTwoDoubleValue(-0.001)));
}

// A slash is an ordinary character here, so "a/b/c.txt" is one file name. The prefab name is the
// file name without its ".prefab" ending; when the text does not end in exactly that lower-case
// suffix, the result is empty.
TEST(FileNameTest, SplitsAtBackslashesOnly) {
  struct Case {
    const char* path;
    const char* fileName;
    const char* prefabName;
  };
  const Case cases[] = {
      {"a\\b\\c.prefab", "c.prefab", "c"},
      {"a/b/c.txt", "a/b/c.txt", ""},
      {"a/b/c.prefab", "a/b/c.prefab", "a/b/c"},
      {"", "", ""},
      {"c.prefab", "c.prefab", "c"},
      {"a\\", "", ""},
      {"a\\b.PREFAB", "b.PREFAB", ""},
      {"x.prefab.bak", "x.prefab.bak", ""},
      {"a\\.prefab", ".prefab", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Tools::GetFileName(c.path), c.fileName) << c.path;
    EXPECT_EQ(Tools::GetPrefabName(c.path), c.prefabName) << c.path;
    EXPECT_EQ(EditorTools::GetFileName(c.path), c.fileName) << c.path;
    EXPECT_EQ(EditorTools::GetPrefabName(c.path), c.prefabName) << c.path;
  }
}

// With no asset source installed, loading answers null. The test installs nothing and resets
// nothing itself, so it depends on other tests leaving no source behind.
TEST(DevelopmentHooksTest, NothingToLoad) {
  EXPECT_EQ(Tools::LoadAssetAtPath<platform::GameObject>("Assets/a.prefab"), nullptr);
  EXPECT_EQ(EditorTools::LoadAssetAtPath<platform::GameObject>("Assets/a.prefab"), nullptr);
}

TEST(DevelopmentHooksTest, AnInstalledSourceAnswersByPathAndKindAndDialogsAreKept) {
  platform::GlobalState::Reset();
  // A fixture registry of project assets that counts what it is asked.
  std::map<std::string, std::shared_ptr<platform::Object>> assets;
  // The map owns the assets and the source below hands out raw pointers, so the expected result is
  // the very same object, not an equal one.
  assets["Assets/Effect/boom.prefab"] = platform::GameObject::CreateDetached("boom");
  assets["Assets/Sound/hit.ogg"] = platform::AudioClip::Create("hit", 0.5f);
  std::vector<std::string> asked;
  // The lambda captures the map and the list by reference and stays installed after this
  // statement, until the state is reset.
  platform::EditorAssets::SetSource([&](std::string_view path) -> platform::Object* {
    asked.emplace_back(path);
    auto it = assets.find(std::string(path));
    return it == assets.end() ? nullptr : it->second.get();
  });
  EXPECT_EQ(Tools::LoadAssetAtPath<platform::GameObject>("Assets/Effect/boom.prefab"),
            assets["Assets/Effect/boom.prefab"].get());
  EXPECT_EQ(EditorTools::LoadAssetAtPath<platform::AudioClip>("Assets/Sound/hit.ogg"),
            assets["Assets/Sound/hit.ogg"].get());
  // The source does find this path, but the object is an AudioClip, so the load as a GameObject
  // gives null.
  EXPECT_EQ(Tools::LoadAssetAtPath<platform::GameObject>("Assets/Sound/hit.ogg"), nullptr) << "of another kind";
  EXPECT_EQ(Tools::LoadAssetAtPath<platform::GameObject>("Assets/none.prefab"), nullptr);
  // Four loads make four requests, including the wrong kind and the unknown path, so no answer
  // came without asking the source.
  EXPECT_EQ(asked.size(), 4u);

  Tools::AssetRefresh();
  EditorTools::AssetRefresh();
  // Both classes report to the same counter, one refresh each.
  EXPECT_EQ(platform::EditorAssets::refreshCount(), 2);
  Tools::DisplayDialog("title", "message", "ok");
  ASSERT_EQ(platform::EditorAssets::dialogs().size(), 1u);
  EXPECT_EQ(platform::EditorAssets::dialogs()[0].message, "message");

  // This drops the source before the locals its lambda refers to go out of scope.
  platform::GlobalState::Reset();
  EXPECT_EQ(Tools::LoadAssetAtPath<platform::GameObject>("Assets/Effect/boom.prefab"), nullptr) << "the stub again";
  EXPECT_TRUE(platform::EditorAssets::dialogs().empty());
  // The count is still 4, which shows that the load after the reset did not reach the old source.
  EXPECT_EQ(asked.size(), 4u);
}

using platform::testing::TempDir;

// Each input goes through both overloads, text and byte vector, which must agree. The zero byte is
// built with std::string(1, '\0') because a literal "\0" would end at its first character and make
// an empty string.
TEST(Md5Test, KnownDigests) {
  struct Case {
    std::string bytes;
    const char* digest;
  };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
      {std::string(1, '\0'), "93b885adfe0da089cdf634904fd59f71"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Tools::md5(c.bytes), c.digest);
    const std::vector<uint8_t> raw(c.bytes.begin(), c.bytes.end());
    EXPECT_EQ(Tools::md5(raw), c.digest);
  }
}

TEST(Md5Test, FileDigestMatchesBytesAcrossReadChunks) {
  TempDir dir;
  EXPECT_EQ(Tools::md5file(dir.Write("abc.txt", "abc")), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(Tools::md5file(dir.Write("empty", "")), "d41d8cd98f00b204e9800998ecf8427e");

  std::string big;
  // The pattern repeats every 251 bytes, a prime, so it does not line up with power-of-two blocks;
  // losing, repeating or swapping such a block while reading would change the digest.
  for (int i = 0; i < 200000; ++i) big += static_cast<char>(i * 31 % 251);
  EXPECT_EQ(Tools::md5file(dir.Write("big.bin", big)), Tools::md5(big));
}

// A missing file and a directory must both fail. An exception of another type than
// std::runtime_error is not caught here and fails the test too.
TEST(Md5Test, UnreadableFileRaisesWithPrefix) {
  TempDir dir;
  for (const fs::path& p : {dir.path() / "missing.txt", dir.path()}) {
    try {
      Tools::md5file(p);
      ADD_FAILURE() << "no error for " << p;
    } catch (const std::runtime_error& e) {
      const std::string message = e.what();
      // Searching backwards from position 0 can match only at the start, so this is a starts-with
      // check. The next check requires some text after the prefix.
      EXPECT_EQ(message.rfind("md5file() fail, error:", 0), 0u) << message;
      EXPECT_GT(message.size(), std::string("md5file() fail, error:").size());
    }
  }
}

TEST(GetDirTest, DirectoriesInPreOrderFilesBeforeSubdirectories) {
  TempDir dir;
  const fs::path& root = dir.path();
  dir.Write("top.txt", "1");
  dir.Write("a/a.txt", "2");
  dir.Write("a/a2.txt", "3");
  dir.Write("a/deep/d.txt", "4");
  dir.Write("b/b.txt", "5");
  fs::create_directories(root / "a" / "empty");
  fs::create_directories(root / "c");

  std::vector<fs::path> files, dirs;
  Tools::GetDir(root, files, dirs);

  // The order of siblings depends on the file system, so contents are compared sorted, and the
  // order that is promised is checked separately below.
  auto sorted = [](std::vector<fs::path> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  EXPECT_EQ(sorted(dirs),
            sorted({root, root / "a", root / "a" / "deep", root / "a" / "empty", root / "b", root / "c"}));
  EXPECT_EQ(sorted(files), sorted({root / "top.txt", root / "a" / "a.txt", root / "a" / "a2.txt",
                                   root / "a" / "deep" / "d.txt", root / "b" / "b.txt"}));
  ASSERT_FALSE(dirs.empty());
  EXPECT_EQ(dirs.front(), root);

  std::map<fs::path, size_t> dirIndex;
  for (size_t i = 0; i < dirs.size(); ++i) dirIndex[dirs[i]] = i;
  // Pre-order: each directory is directly followed by everything below it.
  auto isBelow = [](const fs::path& p, const fs::path& ancestor) {
    // The relative path tells the cases apart: from root/a, root/a/deep gives "deep", root/b gives
    // "../b", and root/a itself gives ".".
    fs::path rel = p.lexically_relative(ancestor);
    return !rel.empty() && *rel.begin() != ".." && rel != ".";
  };
  for (size_t i = 0; i < dirs.size(); ++i) {
    // In pre-order, a directory with n directories below it is followed by exactly those n. For
    // root/a these are "deep" and "empty", so the next two entries must lie under it, in either
    // order.
    size_t below = std::count_if(dirs.begin(), dirs.end(), [&](const fs::path& d) { return isBelow(d, dirs[i]); });
    for (size_t j = i + 1; j <= i + below; ++j)
      EXPECT_TRUE(isBelow(dirs[j], dirs[i])) << dirs[j] << " under " << dirs[i];
  }
  // Files go directory by directory in the order of dirlist.
  for (size_t i = 1; i < files.size(); ++i) {
    // Parent positions may repeat but not go back, so a directory's own files come before those of
    // its subdirectories. A parent that is not in dirs makes at() throw, which also fails the
    // test.
    EXPECT_LE(dirIndex.at(files[i - 1].parent_path()), dirIndex.at(files[i].parent_path()))
        << files[i - 1] << " then " << files[i];
  }

  // Lists are appended to, not replaced.
  Tools::GetDir(root / "b", files, dirs);
  EXPECT_EQ(dirs.back(), root / "b");
  EXPECT_EQ(files.back(), root / "b" / "b.txt");
  // Five files from the first call plus b.txt a second time; the second call does not remove
  // duplicates.
  EXPECT_EQ(files.size(), 6u);
}

// Neither a missing path nor a plain file can be listed. The lists stay empty, so nothing is
// appended before the error is raised.
TEST(GetDirTest, FileSystemErrorsReachTheCaller) {
  TempDir dir;
  std::vector<fs::path> files, dirs;
  EXPECT_THROW(Tools::GetDir(dir.path() / "missing", files, dirs), fs::filesystem_error);
  EXPECT_THROW(Tools::GetDir(dir.Write("plain.txt", "x"), files, dirs), fs::filesystem_error);
  EXPECT_TRUE(dirs.empty());
  EXPECT_TRUE(files.empty());
}

// The second can change while the URL is built, so the clock is read before and after the call and
// either text is accepted.
TEST(TimeTest, QuestUrlCarriesTheLocalSecond) {
  const std::regex form(R"(http://h/p\?(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d))");
  auto localNow = [](std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%m/%d/%Y %H:%M:%S", &tm);
    return std::string(buf);
  };
  std::time_t before = std::time(nullptr);
  std::string url = Tools::GetHttpQuestUrl("http://h/p");
  std::time_t after = std::time(nullptr);
  std::smatch m;
  ASSERT_TRUE(std::regex_match(url, m, form)) << url;
  EXPECT_TRUE(m[1] == localNow(before) || m[1] == localNow(after)) << url;
}

// The stamp must lie between two readings of the system clock in the same unit, which checks both
// the epoch and the unit without a fixed value.
TEST(TimeTest, TimeStampIsUnixMilliseconds) {
  using namespace std::chrono;
  auto now = [] { return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count(); };
  int64_t before = now();
  int64_t stamp = Tools::GetTimeStamp();
  int64_t after = now();
  EXPECT_LE(before, stamp);
  EXPECT_LE(stamp, after);
}

// Builds a parent with children c0 to c2 and a grandchild under c1 before each test. The helpers
// are templates over the tools class, so both classes face the same checks. The children are held
// as Refs, which can still be tested after the objects are destroyed; parent_ and grandchild_ are
// raw pointers and cannot.
class ChildOpsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::GlobalState::Reset();
    parent_ = platform::GameObject::Create("parent");
    for (const char* name : {"c0", "c1", "c2"}) {
      platform::GameObject* child = platform::GameObject::Create(name);
      child->transform()->SetParent(parent_->transform());
      children_.emplace_back(child);
    }
    grandchild_ = platform::GameObject::Create("g");
    grandchild_->transform()->SetParent(children_[1]->transform());
  }
  void TearDown() override { platform::GlobalState::Reset(); }

  template <class T>
  void HideChildKeepsParentAndGrandchildren() {
    T::HideChild(parent_->transform());
    EXPECT_TRUE(parent_->activeSelf());
    for (const auto& c : children_) EXPECT_FALSE(c->activeSelf()) << c->name();
    EXPECT_TRUE(grandchild_->activeSelf());
    // The grandchild's own flag is untouched; it is inactive in the hierarchy because its parent
    // c1 was switched off.
    EXPECT_FALSE(grandchild_->activeInHierarchy());
    // A null parent must be accepted without effect.
    T::HideChild(nullptr);
  }

  template <class T>
  void DeleteAllChildAtFrameEnd() {
    platform::FixedStepDriver driver;
    // Taken before the deletion, because the raw grandchild_ pointer must not be used once the
    // frame has ended.
    platform::Ref<platform::GameObject> grandchild(grandchild_);
    T::DeleteAllChild(parent_->transform());
    // Destruction is only requested by the call, so code running later in the same frame still
    // sees three children until the driver steps.
    EXPECT_EQ(parent_->transform()->childCount(), 3);  // removed at frame end
    driver.Step();
    EXPECT_EQ(parent_->transform()->childCount(), 0);
    for (const auto& c : children_) EXPECT_FALSE(c);
    EXPECT_FALSE(grandchild);
    EXPECT_FALSE(parent_->IsDestroyRequested());
    T::DeleteAllChild(nullptr);
  }

  platform::GameObject* parent_ = nullptr;
  std::vector<platform::Ref<platform::GameObject>> children_;
  platform::GameObject* grandchild_ = nullptr;
};

TEST_F(ChildOpsTest, HideChild) { HideChildKeepsParentAndGrandchildren<Tools>(); }
TEST_F(ChildOpsTest, HideChildMapEditor) { HideChildKeepsParentAndGrandchildren<EditorTools>(); }
// Googletest makes a new fixture object for each TEST_F, so the children deleted here are built
// again for the next one.
TEST_F(ChildOpsTest, DeleteAllChild) { DeleteAllChildAtFrameEnd<Tools>(); }
TEST_F(ChildOpsTest, DeleteAllChildMapEditor) { DeleteAllChildAtFrameEnd<EditorTools>(); }

}  // namespace
