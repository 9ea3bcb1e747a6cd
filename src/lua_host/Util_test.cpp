#include "lua_host/Util.h"

#include <gtest/gtest.h>

#include <any>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "lua_host/HostLinks.h"
#include "lua_host/SDK.h"
#include "lua_host/testing/LuaHostFixture.h"
#include "platform/android/Interop.h"
#include "platform/assets/Resources.h"
#include "platform/core/Screen.h"
#include "platform/crypto/Md5.h"
#include "platform/gui/Clipboard.h"
#include "platform/physics/BoxCollider.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/toolkit/EventListener.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/Sprite.h"
#include "platform/toolkit/Toolkit.h"
#include "platform/web/testing/TestHttpServer.h"
#include "settings/GameConsts.h"
#include "settings/GameDefine.h"
#include "settings/Settings.h"

using Corvane::Util;
using platform::GameObject;
using platform::lua::LuaByteBuffer;
namespace fs = std::filesystem;

namespace {

constexpr const char* kKey = "0123456789abcdef0123456789ABCDEF";

class UtilTest : public lua_host_test::LuaHostFixture {
 protected:
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  static void Write(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
  }
  // Every file below a folder, relative, with its text.
  static std::set<std::string> Tree(const fs::path& root) {
    std::set<std::string> out;
    if (!fs::exists(root)) return out;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
      const std::string rel = fs::relative(e.path(), root).generic_string();
      out.insert(e.is_directory() ? rel + "/" : rel + "=" + Read(e.path()));
    }
    return out;
  }
  fs::path Data() const { return fs::path(Util::DataPath()); }
};

// ---- Numbers and texts.

TEST_F(UtilTest, IntLongAndFloatConvertNumbersAndTextsOrRefuse) {
  struct Case {
    const char* name;
    std::any value;
    std::optional<int64_t> asInt;   // none: refused
    std::optional<int64_t> asLong;  // none: refused
  } cases[] = {
      {"2.5 to the even 2", 2.5, 2, 2},
      {"3.5 to the even 4", 3.5, 4, 4},
      {"-2.5 to -2", -2.5, -2, -2},
      {"2.6 to 3", 2.6, 3, 3},
      {"a decimal text", std::string("42"), 42, 42},
      {"with a sign and blanks", std::string(" -7 "), -7, -7},
      {"a fraction in a text", std::string("4.5"), std::nullopt, std::nullopt},
      {"not a number", std::string("x1"), std::nullopt, std::nullopt},
      {"the largest int", 2147483647.0, 2147483647, 2147483647},
      {"past the int range", 2147483648.0, std::nullopt, 2147483648LL},
      {"a text past the int range", std::string("-2147483649"), std::nullopt, -2147483649LL},
      {"a 64-bit value", int64_t{5}, 5, 5},
      {"past the long range", 1e19, std::nullopt, std::nullopt},
      {"not a number at all", std::nan(""), std::nullopt, std::nullopt},
      {"a boolean", true, std::nullopt, std::nullopt},
      {"nothing", std::any{}, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    if (c.asInt) {
      EXPECT_EQ(Util::Int(c.value), *c.asInt) << c.name;
    } else {
      EXPECT_THROW(Util::Int(c.value), std::invalid_argument) << c.name;
    }
    if (c.asLong) {
      EXPECT_EQ(Util::Long(c.value), *c.asLong) << c.name;
    } else {
      EXPECT_THROW(Util::Long(c.value), std::invalid_argument) << c.name;
    }
  }
  struct FloatCase {
    std::any value;
    float expected;
  } floats[] = {{0.125, 0.12f}, {0.375, 0.38f}, {0.625, 0.62f}, {-1.005, -1.0f}, {std::string("3.14159"), 3.14f},
                {7.0, 7.0f}};
  for (const auto& f : floats) EXPECT_FLOAT_EQ(Util::Float(f.value), f.expected);
  EXPECT_THROW(Util::Float(std::string("pi")), std::invalid_argument);
  EXPECT_THROW(Util::Float(std::any{}), std::invalid_argument);
}

TEST_F(UtilTest, TextHelpers) {
  struct {
    const char* in;
    const char* uid;
  } uids[] = {{"srv_3_1001", "1001"}, {"1001", "1001"}, {"a_", ""}, {"", ""}};
  for (const auto& u : uids) EXPECT_EQ(Util::Uid(u.in), u.uid) << u.in;

  EXPECT_EQ(Util::ToUTF8("机甲 ok"), "机甲 ok");
  EXPECT_EQ(Util::ToUTF8(std::string("a\xED\xA0\x80z", 5)), "a\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDz")
      << "a surrogate half";
  EXPECT_EQ(Util::ToUTF8(std::string("\xFF", 1)), "\xEF\xBF\xBD");

  EXPECT_EQ(Util::Random(3, 3), 3);
  for (int i = 0; i < 50; ++i) {
    const float r = Util::Random(1.0f, 2.0f);
    EXPECT_TRUE(r >= 1.0f && r <= 2.0f) << r;
    const int n = Util::Random(0, 3);
    EXPECT_TRUE(n >= 0 && n < 3) << n;
  }
  EXPECT_EQ(Util::Random(5.0f, 5.0f), 5.0f);
  EXPECT_EQ(Util::Band(12, 10), 8);
}

TEST_F(UtilTest, ToDictionaryKeepsTheFirstLineOfAKeyAndSkipsLinesWithoutABar) {
  const auto dic = Util::ToDictionary(std::vector<std::string>{"a|1", "a|2", "b", "c|  x y \t|ignored", "d|"});
  EXPECT_EQ(dic, (std::map<std::string, std::string>{{"a", "1"}, {"c", "x y"}, {"d", ""}}));
  EXPECT_TRUE(log.Contains("ContainsKey a"));
  EXPECT_TRUE(log.Contains("count < 2-b"));
  EXPECT_TRUE(Util::ToDictionary(std::nullopt).empty());
}

TEST_F(UtilTest, IsUrlMatchesWebAddressesOnly) {
  struct Case {
    std::optional<std::string> url;
    bool valid;
  } cases[] = {
      {std::string("http://example.com"), true},
      {std::string("https://cdn.example.org:8080/images/a_b.png?x=1&y=%20#top"), true},
      {std::string("ftp://files.example.net/"), true},
      {std::string("http://a.co\n"), true},  // "$" before a final line feed
      {std::string("http://a.co\n\n"), false},
      {std::string("HTTP://example.com"), false},
      {std::string("file:///etc/passwd"), false},
      {std::string("http://localhost"), false},
      {std::string("http://example.museum"), true},  // "example.mus" and a path "eum", as the pattern allows
      {std::string("http://.com"), false},
      {std::string("http://example.com/a b"), false},
      {std::string("http://example.com:80x:1"), false},
      {std::string("http://1.2.3.4"), false},
      {std::string(""), false},
      {std::nullopt, false},
      {std::string("http://a.bc") + std::string(100000, '/'), true},
      {std::string("http://") + std::string(100000, 'a') + ".c", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Util::IsUrl(c.url), c.valid) << (c.url ? c.url->substr(0, 60) : "nil");
}

// ---- Clocks.

TEST_F(UtilTest, DatesAndTimesOfDay) {
  struct Case {
    int64_t ms;
    const char* date;
    const char* chineseDate;
    const char* time;
    const char* chineseTime;
  } cases[] = {
      {0, "1970-01-01", "1970年01月01日", "08:00:00", "08时00分00秒"},
      {86399999, "1970-01-01", "1970年01月01日", "07:59:59", "07时59分59秒"},
      {-1, "1969-12-31", "1969年12月31日", "07:59:59", "07时59分59秒"},
      {16 * 3600 * 1000LL, "1970-01-01", "1970年01月01日", "00:00:00", "00时00分00秒"},
      {951782400000LL, "2000-02-29", "2000年02月29日", "08:00:00", "08时00分00秒"},
      {1700000000123LL, "2023-11-14", "2023年11月14日", "06:13:20", "06时13分20秒"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Util::GetTime(c.ms), c.date) << c.ms;
    EXPECT_EQ(Util::GetTime(c.ms, true), c.chineseDate) << c.ms;
    EXPECT_EQ(Util::GetHHMMSSTime(c.ms), c.time) << c.ms;
    EXPECT_EQ(Util::GetHHMMSSTime(c.ms, true), c.chineseTime) << c.ms;
  }
  EXPECT_THROW(Util::GetTime(int64_t{300000000} * 1000 * 1000), std::out_of_range) << "past the year 9999";

  const int64_t now = Util::GetTime();
  using namespace std::chrono;
  EXPECT_NEAR(static_cast<double>(now),
              static_cast<double>(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count()), 1000);
  const std::time_t t = system_clock::to_time_t(system_clock::now());
  std::tm local{};
  localtime_r(&t, &local);
  const double localSinceYearOne = static_cast<double>(now) + local.tm_gmtoff * 1000.0 + 62135596800000.0;
  EXPECT_NEAR(static_cast<double>(Util::GetMillisecond()), localSinceYearOne, 1000);
  EXPECT_NEAR(Util::GetCurrentSeconds(), localSinceYearOne / 1000.0, 1.0);
}

// ---- Digests and the keyed tag.

TEST_F(UtilTest, Md5OfTextsBytesAndFilesIsTheRfc1321Digest) {
  struct Case {
    const char* text;
    const char* hex;
  } vectors[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& v : vectors) {
    EXPECT_EQ(Util::md5(v.text), v.hex) << v.text;
    const fs::path file = fs::path(root.path()) / "digest.bin";
    Write(file, v.text);
    EXPECT_EQ(Util::md5file(file.string()), v.hex) << v.text;
  }
  try {
    Util::md5file((fs::path(root.path()) / "missing.bin").string());
    ADD_FAILURE() << "no error for a missing file";
  } catch (const std::exception& e) {
    EXPECT_TRUE(std::string(e.what()).starts_with("md5file() fail, error:")) << e.what();
  }
  StartLua();
  Run("local s = '\\230\\156\\186'\n"  // 机 in UTF-8
      "Same = Corvane.Util.md5(s) == Corvane.Util.md5({230, 156, 186})");
  EXPECT_EQ(Text("Same"), "true") << "a text and its UTF-8 bytes give one digest";
}

TEST_F(UtilTest, TheKeyedTagRoundTripsAndAnyChangedByteFailsIt) {
  ASSERT_TRUE(BuildSettings::Load(root.Write("settings.json", std::string(R"({"protoTagKey":")") + kKey + "\"}")));
  Util::ResetStatics();
  ASSERT_EQ(Util::key(), kKey);
  const LuaByteBuffer payload{std::string("req\0body\xff", 9)};
  const LuaByteBuffer tagged = Util::AppendMd5Code(payload);
  ASSERT_EQ(tagged.buffer.size(), payload.buffer.size() + 16);
  EXPECT_EQ(tagged.buffer.substr(0, payload.buffer.size()), payload.buffer);
  // The tag is the payload's digest with the key's code units mixed in.
  platform::Md5 md5;
  md5.Update(payload.buffer);
  const auto digest = md5.Digest();
  for (size_t i = 0; i < 16; ++i)
    EXPECT_EQ(static_cast<uint8_t>(tagged.buffer[payload.buffer.size() + i]) ^ static_cast<uint8_t>(kKey[i]),
              digest[i]);

  const auto back = Util::IsValidProto(tagged, tagged);
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(back->buffer, payload.buffer) << "the same array comes back without its tag";
  for (size_t flip : {size_t{0}, payload.buffer.size() - 1, payload.buffer.size(), tagged.buffer.size() - 1}) {
    LuaByteBuffer broken = tagged;
    broken.buffer[flip] = static_cast<char>(broken.buffer[flip] ^ 0x01);
    EXPECT_FALSE(Util::IsValidProto(broken, broken).has_value()) << "byte " << flip;
  }
  Util::key() = "another key of thirty-two chars!";
  EXPECT_FALSE(Util::IsValidProto(tagged, tagged).has_value()) << "another key";

  EXPECT_THROW(Util::IsValidProto(LuaByteBuffer{"short"}, tagged), std::invalid_argument);
  EXPECT_THROW(Util::IsValidProto(tagged, LuaByteBuffer{"short"}), std::invalid_argument);
  Util::md5CodeLen() = 8;
  EXPECT_THROW(Util::AppendMd5Code(payload), std::invalid_argument);
  Util::md5CodeLen() = 16;
  Util::key() = "";
  try {
    Util::AppendMd5Code(payload);
    ADD_FAILURE() << "no error without a key";
  } catch (const std::invalid_argument& e) {
    EXPECT_NE(std::string(e.what()).find("protoTagKey"), std::string::npos) << "the setting is named";
  }
  EXPECT_FALSE(log.Contains(kKey)) << "the key is never logged";
}

TEST_F(UtilTest, WithoutTheSettingTheKeyIsEmpty) {
  EXPECT_EQ(Util::key(), "");
  EXPECT_EQ(Util::md5CodeLen(), 16);
  EXPECT_TRUE(Util::localVersionFile().ends_with("!assets/Android/hdlq/local_svn_version.txt"));
}

// ---- Files.

TEST_F(UtilTest, CopyFilesCopiesATreeSkippingTheFilterAndOverwriting) {
  const fs::path src = Data() / "src";
  Write(src / "a.txt", "A");
  Write(src / "a.txt.meta", "M");
  Write(src / "sub/b.txt", "B");
  Write(src / "sub/b.meta", "M");
  Write(Data() / "dst/a.txt", "old");
  Util::CopyFiles((src).string(), (Data() / "dst").string(), ".meta");
  EXPECT_EQ(Tree(Data() / "dst"), (std::set<std::string>{"a.txt=A", "sub/", "sub/b.txt=B"}));
  Util::CopyFiles((src).string(), (Data() / "all").string(), "");
  EXPECT_EQ(Tree(Data() / "all").size(), 5u) << "no filter: everything";
  Util::CopyFiles((src / "sub").string(), (Data() / "dirs").string(), "sub");
  EXPECT_EQ(Tree(Data() / "dirs"), (std::set<std::string>{"b.meta=M", "b.txt=B"})) << "only entries below are filtered";
  EXPECT_THROW(Util::CopyFiles((Data() / "none").string(), (Data() / "x").string(), ""), std::exception);
}

TEST_F(UtilTest, CopyFolderReplacesExistingFilesOnlyWhenAsked) {
  const fs::path src = Data() / "pack";
  Write(src / "one", "1");
  Write(src / "deep/two.bin", "2");
  fs::create_directories(src / "empty");
  Util::CopyFolder(src.string(), (Data() / "copy").string(), false);
  EXPECT_EQ(Tree(Data() / "copy"), (std::set<std::string>{"deep/", "deep/two.bin=2", "empty/", "one=1"}));
  Write(src / "one", "changed");
  EXPECT_THROW(Util::CopyFolder(src.string(), (Data() / "copy").string(), false), std::exception);
  EXPECT_EQ(Read(Data() / "copy/one"), "1");
  Util::CopyFolder(src.string(), (Data() / "copy").string(), true);
  EXPECT_EQ(Read(Data() / "copy/one"), "changed");
  // Shipped files copy from the streaming assets into the data folder.
  Write(fs::path(platform::Application::streamingAssetsPath) / "lua/x.lua", "code");
  Util::CopyFolder(platform::Application::streamingAssetsPath + "/lua", (Data() / "lua").string(), true);
  EXPECT_EQ(Read(Data() / "lua/x.lua"), "code");
}

TEST_F(UtilTest, DeleteFilesKeepsListedFilesAndEntersListedFolders) {
  const std::string dir = (Data() / "res").generic_string();
  Write(dir + "/keep.txt", "k");
  Write(dir + "/drop.txt", "d");
  Write(dir + "/lua/keep.lua", "k");
  Write(dir + "/lua/drop.lua", "d");
  Write(dir + "/old/x", "x");
  Util::DeleteFiles(dir, std::vector<std::string>{dir + "/keep.txt", dir + "/lua", dir + "/lua/keep.lua"});
  EXPECT_EQ(Tree(dir), (std::set<std::string>{"keep.txt=k", "lua/", "lua/keep.lua=k"}));
  Util::DeleteFiles(dir, std::nullopt);
  EXPECT_TRUE(Tree(dir).empty());
  EXPECT_TRUE(fs::exists(dir)) << "the folder itself stays";
}

TEST_F(UtilTest, NothingIsWrittenOrDeletedOutsideTheDataFolder) {
  const fs::path outside = fs::path(root.path()) / "outside";
  Write(outside / "precious.txt", "p");
  fs::create_directories(Data());
  fs::create_symlink(outside, Data() / "link");
  struct Case {
    const char* name;
    std::function<void()> op;
  } cases[] = {
      {"delete outside", [&] { Util::DeleteFiles(outside.string(), std::nullopt); }},
      {"delete through ..", [&] { Util::DeleteFiles((Data() / ".." / ".." / "outside").string(), std::nullopt); }},
      {"delete through a link", [&] { Util::DeleteFiles((Data() / "link").string(), std::nullopt); }},
      {"copy into the outside", [&] { Util::CopyFiles((Data()).string(), outside.string(), ""); }},
      {"copy from the outside", [&] { Util::CopyFolder(outside.string(), (Data() / "stolen").string(), true); }},
      {"copy into a link",
       [&] { Util::CopyFiles(platform::Application::streamingAssetsPath, (Data() / "link").string(), ""); }},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(c.op(), std::invalid_argument) << c.name;
    EXPECT_EQ(Tree(outside), (std::set<std::string>{"precious.txt=p"})) << c.name;
  }
  EXPECT_TRUE(log.Contains("lies outside the client's data folder; refused"));
  EXPECT_FALSE(fs::exists(Data() / "stolen"));

  // Deleting the data folder's own entries takes a link away, never what it leads to.
  Util::DeleteFiles(Data().string(), std::nullopt);
  EXPECT_FALSE(fs::exists(fs::symlink_status(Data() / "link")));
  EXPECT_EQ(Tree(outside), (std::set<std::string>{"precious.txt=p"}));
}

TEST_F(UtilTest, ChatLogsAreFilesOfPlainNamesInTheDataFolder) {
  Util::WritePrivateChatLog("friend_7", "你好\nline 2");
  EXPECT_EQ(Read(Util::DataPath() + "/friend_7.txt"), "你好\nline 2");
  EXPECT_EQ(Util::ReadPrivateChatLog("friend_7"), "你好\nline 2");
  Write(Util::DataPath() + "/bom.txt", "\xEF\xBB\xBFtext");
  EXPECT_EQ(Util::ReadPrivateChatLog("bom"), "text") << "a byte-order mark is honoured";
  Util::WritePrivateChatLog("friend_7", "");
  EXPECT_FALSE(fs::exists(Util::DataPath() + "/friend_7.txt")) << "an empty text deletes the file";
  EXPECT_EQ(Util::ReadPrivateChatLog("friend_7"), "");
  Util::WritePrivateChatLog("friend_8", std::nullopt);
  EXPECT_FALSE(fs::exists(Util::DataPath() + "/friend_8.txt"));
  for (const char* bad : {"../escape", "a/b", "a\\b", "..", ""}) {
    log.Clear();
    Util::WritePrivateChatLog(bad, "x");
    EXPECT_EQ(Util::ReadPrivateChatLog(bad), "") << bad;
    EXPECT_TRUE(log.Contains("is no plain file name")) << bad;
  }
  EXPECT_FALSE(fs::exists(fs::path(Util::DataPath()) / ".." / "escape.txt"));
}

TEST_F(UtilTest, TheLocalVersionFileGrowsByALineAndReadsItsFirst) {
  EXPECT_THROW(Util::GetLocalVersion(), std::runtime_error) << "no file yet";
  fs::create_directories(GameConsts::StreamingAssetsUrl());
  EXPECT_TRUE(Util::SetLocalVersion(3));
  EXPECT_TRUE(Util::SetLocalVersion(4));
  const std::string file = platform::Application::ResolveFilePath(Util::localVersionFile());
  EXPECT_EQ(Read(file), "3\n4\n");
  EXPECT_EQ(Util::GetLocalVersion(), 3);
  Write(file, "\n9\n");
  EXPECT_EQ(Util::GetLocalVersion(), 0) << "an empty first line";
  Write(file, "v3\n");
  EXPECT_THROW(Util::GetLocalVersion(), std::invalid_argument);
  Util::localVersionFile() = (fs::path(root.path()) / "elsewhere.txt").string();
  EXPECT_THROW(Util::SetLocalVersion(1), std::invalid_argument) << "Lua moved it out of the client's folders";
  EXPECT_TRUE(Util::IsFileExit(file));
  EXPECT_FALSE(Util::IsFileExit(root.path())) << "a folder is no file";
}

TEST_F(UtilTest, DataAndContentPathsByPlatform) {
  using platform::Application;
  using platform::RuntimePlatform;
  EXPECT_EQ(Util::AppContentPath(), "jar:file://" + Application::dataPath + "!/assets/");
  Application::platform = RuntimePlatform::IPhonePlayer;
  EXPECT_EQ(Util::AppContentPath(), Application::dataPath + "/Raw/");
  EXPECT_EQ(Util::DataPath(), Application::persistentDataPath + "/Android/hdlq/");
  Application::platform = RuntimePlatform::LinuxPlayer;
  EXPECT_EQ(Util::AppContentPath(), Application::dataPath + "/StreamingAssets/");
  Application::platform = RuntimePlatform::Android;
}

// ---- Scene objects.

TEST_F(UtilTest, SceneObjectOperations) {
  platform::toolkit::RegisterComponents();
  GameObject* root_ = GameObject::Create("root");
  GameObject* a = root_->CreateChild("a");
  GameObject* b = a->CreateChild("b");
  GameObject* hidden = a->CreateChild("hidden");
  hidden->SetActive(false);
  EXPECT_EQ(Util::Child(root_, "a/b"), b);
  EXPECT_EQ(Util::Child(root_->transform(), "a/hidden"), hidden);
  EXPECT_EQ(Util::Child(root_, "nope"), nullptr);
  EXPECT_EQ(Util::Peer(b, "hidden"), hidden);
  EXPECT_EQ(Util::Peer(b->transform(), "b"), b);
  EXPECT_EQ(Util::Peer(root_, "a"), nullptr) << "a root has no parent";
  EXPECT_THROW(Util::Child(static_cast<GameObject*>(nullptr), "a"), std::invalid_argument);

  // Gray: the red of active sprites, the flag of active labels.
  auto* sprite = b->AddComponent<platform::toolkit::Sprite>();
  auto* label = b->AddComponent<platform::toolkit::Label>();
  auto* hiddenSprite = hidden->AddComponent<platform::toolkit::Sprite>();
  sprite->color = {0.5f, 0.6f, 0.7f, 0.8f};
  Util::SetGray(root_, true);
  EXPECT_EQ(sprite->color, (platform::Color{0, 0.6f, 0.7f, 0.8f}));
  EXPECT_TRUE(label->isGray);
  EXPECT_EQ(hiddenSprite->color.r, 1.0f) << "inactive widgets are left alone";
  Util::SetGray(root_, false);
  EXPECT_EQ(sprite->color.r, 1.0f);
  EXPECT_FALSE(label->isGray);
  Util::SetGray(nullptr, true);

  auto* box = b->AddComponent<platform::physics::BoxCollider>();
  auto* hiddenBox = hidden->AddComponent<platform::physics::BoxCollider>();
  Util::SetBoxCollider(root_, false);
  EXPECT_FALSE(box->enabled());
  EXPECT_TRUE(hiddenBox->enabled());

  ASSERT_TRUE(platform::LayerMask::SetLayerName(8, "Grid"));
  Util::SetLayer(a, "Grid");
  EXPECT_EQ(a->layer(), 8);
  EXPECT_EQ(hidden->layer(), 8) << "inactive ones too";
  EXPECT_EQ(root_->layer(), 0);
  Util::SetLayer(a, "NoSuchLayer");
  EXPECT_EQ(a->layer(), 8);

  // Components by name, existing or added; Add replaces.
  platform::Component* added = Util::AddComponent(a, "Label");
  EXPECT_EQ(Util::AddComponent(a, "Label"), added) << "the existing one";
  EXPECT_NE(Util::AddComponent(a, "platform", "Label"), added) << "the three-argument form adds";
  EXPECT_THROW(Util::AddComponent(a, "NoSuchType"), std::invalid_argument);
  auto* fresh = Util::Add<platform::toolkit::Label>(a);
  EXPECT_EQ(a->GetComponents<platform::toolkit::Label>(), std::vector<platform::toolkit::Label*>{fresh});
  EXPECT_EQ(Util::Get<platform::toolkit::Sprite>(root_, "a/b"), sprite);
  EXPECT_EQ(Util::Get<platform::toolkit::Sprite>(static_cast<GameObject*>(nullptr), "a/b"), nullptr);

  Util::ClearChild(a->transform());
  driver->Step();
  EXPECT_EQ(a->transform()->childCount(), 0);
  Util::ClearChild(nullptr);

  // Prefabs from the built-in resources.
  platform::Resources::Add("UI/Tip", GameObject::CreateDetached("Tip"));
  EXPECT_EQ(Util::LoadPrefab("UI/Tip")->name(), "Tip");
  EXPECT_EQ(Util::LoadPrefab("UI/None"), nullptr);

  StartLua();
  Run("Clicks = 0\nfunction OnClick(...) Clicks = Clicks + 1 + select('#', ...) end");
  Util::AddClick(root_, Lua()->lua->GetFunction("OnClick"));
  Util::AddClick(root_, Lua()->lua->GetFunction("OnClick"));
  platform::toolkit::EventListener::Get(root_)->Click();
  EXPECT_EQ(Number("Clicks"), 2) << "both handlers, with no arguments";
}

TEST_F(UtilTest, RenderersAndEffectMaterials) {
  using platform::render::Material;
  auto fx = Material::Create("hull_effect", {}, {"_TintColor", "_Color"});
  auto plainFx = Material::Create("glow_effect", {}, {"_Color"});
  auto other = Material::Create("hull", {}, {"_Color"});
  GameObject* model = GameObject::Create("mech");
  GameObject* part = model->CreateChild("arm_effect");
  part->SetActive(false);
  auto* r = part->AddComponent<platform::render::SkinnedMeshRenderer>();
  r->set_sharedMaterials({fx.get(), plainFx.get(), other.get()});
  auto* plainPart = model->CreateChild("leg")->AddComponent<platform::render::SkinnedMeshRenderer>();
  plainPart->set_sharedMaterials({fx.get()});

  const platform::Color red(1, 0, 0, 1);
  Util::ChangeEffectColor(model, red);
  auto own = r->materials();
  EXPECT_EQ(own[0]->GetColor("_TintColor"), red) << "the tint first";
  EXPECT_EQ(own[0]->GetColor("_Color"), platform::Color::white());
  EXPECT_EQ(own[1]->GetColor("_Color"), red) << "else the colour";
  EXPECT_EQ(own[2]->GetColor("_Color"), platform::Color::white()) << "not an effect material";
  EXPECT_EQ(fx->GetColor("_TintColor"), platform::Color::white()) << "the renderer's own copies change";
  EXPECT_EQ(plainPart->sharedMaterials()[0], fx.get()) << "an object not named _effect is left alone";

  EXPECT_EQ(Util::GetSkinMeshRenderer(model), plainPart) << "the first active one";
  Util::SetMaterial(plainPart, other.get(), 0);
  EXPECT_EQ(plainPart->sharedMaterials()[0], other.get());
  Util::SetMaterial(plainPart, fx.get(), 1);
  EXPECT_EQ(plainPart->sharedMaterials().size(), 1u) << "an index equal to the number of slots changes nothing";
  Util::SetMaterial(nullptr, fx.get(), 0);

  auto item = std::make_shared<com::engine::massload::LoaderItem>();
  EXPECT_EQ(Util::GetMatForAB(item), nullptr);
  item->asset = fx.get();
  EXPECT_EQ(Util::GetMatForAB(item), fx.get());
  item->asset = model;
  EXPECT_EQ(Util::GetMatForAB(item), nullptr);
  EXPECT_EQ(Util::GetMatForAB(nullptr), nullptr);
}

// ---- Flags and the app.

TEST_F(UtilTest, FlagsFollowTheBuildTheServerAndTheSDK) {
  Corvane::HostLinks links;
  links.appVersion = [] { return std::string("1.2.3"); };
  links.languageFix = [] { return std::string("en"); };
  links.isReview = [] { return std::string("1"); };
  links.isGooglePlayReview = [] { return std::string("0"); };
  Corvane::HostLinks::Install(links);
  EXPECT_EQ(Util::GetVersion(), "1.2.3");
  EXPECT_EQ(Util::GetLanguageFix(), "en");
  EXPECT_TRUE(Util::GetIOSReview());
  EXPECT_FALSE(Util::GetGooglePlayReview());

  struct Case {
    GameDefine::AppType app;
    bool overSea;
    bool googlePlay;
    bool jp;
  } cases[] = {
      {GameDefine::AppType::Inner, false, false, false},
      {GameDefine::AppType::OverSea_EN_Android, true, true, false},
      {GameDefine::AppType::OverSea_JP_Android, true, true, true},
  };
  for (const auto& c : cases) {
    GameDefine::appType = c.app;
    EXPECT_EQ(Util::GetCurrAppType(), static_cast<int32_t>(c.app));
    EXPECT_EQ(Util::IsOverSea(), c.overSea);
    EXPECT_EQ(Util::IsGooglePlayPackage(), c.googlePlay);
    EXPECT_EQ(Util::IsJpAgent(), c.jp);
    EXPECT_FALSE(Util::IsPackage_HK_IOS()) << "an Android build";
  }

  SDK::Instance = nullptr;
  EXPECT_EQ(Util::GetLoginMark(), "pxsdk_login");
  EXPECT_FALSE(Util::IsInitSdkSuccess());
  SDK::Instance = std::make_shared<SDK>();
  platform::android::Interop::Reset();
  platform::android::Interop::Answer(std::string(SDKSuper::BridgeClassName), "GetLoginMark", std::string("px2"));
  SDK::Instance->Init();
  SDK::Instance->isInitSdkSuccess = true;
  EXPECT_EQ(Util::GetLoginMark(), "px2");
  EXPECT_TRUE(Util::IsInitSdkSuccess());
  platform::android::Interop::Reset();
  Util::RestartGame();
  EXPECT_EQ(platform::android::Interop::Calls(),
            (std::vector<platform::android::Call>{
                {std::string(SDKSuper::BridgeClassName), "OnCommonFuc", {std::string("Restart")}}}));
  SDK::Instance = std::make_shared<SDK>();
  platform::android::Interop::Reset();

  Util::SystemCopyBuffer("invite code 9");
  EXPECT_EQ(platform::gui::GUIUtility::systemCopyBuffer(), "invite code 9");

  // The device's own address: a real lookup, whatever the machine's is.
  const std::string ip = Util::GetIpAddress();
  EXPECT_EQ(Util::IsIpv6(), ip.find(':') != std::string::npos) << ip;
}

TEST_F(UtilTest, SwithLanguageTwiceReturnsEverythingToWhereItWas) {
  std::vector<int> saved;
  Corvane::HostLinks links;
  links.saveUserLanguage = [&](int t) { saved.push_back(t); };
  Corvane::HostLinks::Install(links);
  GameDefine::appType = GameDefine::AppType::OverSea_EN_Android;
  platform::PlayerPrefs::SetString(GameDefine::PrefsLanguageKey, "2102");
  Util::SwithLanguage();
  EXPECT_EQ(GameDefine::appType, GameDefine::AppType::OverSea_JP_Android);
  EXPECT_EQ(platform::PlayerPrefs::GetString(GameDefine::PrefsLanguageKey, ""), "2201");
  EXPECT_TRUE(log.Contains("日文"));
  Util::SwithLanguage();
  EXPECT_EQ(GameDefine::appType, GameDefine::AppType::OverSea_EN_Android);
  EXPECT_EQ(platform::PlayerPrefs::GetString(GameDefine::PrefsLanguageKey, ""), "2102");
  EXPECT_EQ(saved, (std::vector<int>{5, 3}));
  GameDefine::appType = GameDefine::AppType::Inner;
  Util::SwithLanguage();
  EXPECT_EQ(GameDefine::appType, GameDefine::AppType::Inner) << "other editions stay";
  EXPECT_EQ(saved.size(), 2u);
}

TEST_F(UtilTest, ExitGameAsksLuaAsTheBackKeyDoes) {
  StartLua();
  Run("Escaped = 0\nInputEvent = { EscapeKey = function() Escaped = Escaped + 1 end }");
  Util::ExitGame();
  EXPECT_EQ(Number("Escaped"), 1);
}

// ---- The texture download, against a real server.

class DownloadTest : public UtilTest {
 protected:
  void SetUp() override {
    UtilTest::SetUp();
    driver = std::make_unique<platform::FixedStepDriver>(0.01);
    server.server().Get(R"(/res/images/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mutex);
      paths.push_back(req.path);
      const int status = answers.empty() ? 200 : answers.front();
      if (!answers.empty()) answers.erase(answers.begin());
      res.status = status;
      res.set_content(status == 200 ? "PNG-bytes" : "no", "application/octet-stream");
    });
    server.Start();
    resource = server.Url("/res/");
    Corvane::HostLinks links;
    links.resourceUrl = [this] { return resource; };
    links.routineHost = [this]() -> platform::MonoBehaviour* { return host.get(); };
    Corvane::HostLinks::Install(links);
    host = GameObject::Create("Engine")->AddComponent<Host>();
  }
  void TearDown() override {
    server.Stop();
    UtilTest::TearDown();
  }

  struct Host : platform::MonoBehaviour {};

  // Starts a download and runs frames until its callback; the records it got.
  std::vector<com::engine::massload::LoaderItemPtr> Download(const std::string& url) {
    std::vector<com::engine::massload::LoaderItemPtr> got;
    Util::DownloadTexture(url, [&](const com::engine::massload::LoaderItemPtr& item) { got.push_back(item); });
    platform::testing::RunFramesUntil(
        *driver, [&] { return !got.empty(); }, 20000);
    driver->Step(5);
    return got;
  }
  size_t Count(const std::string& text) {
    size_t n = 0;
    for (const auto& t : log.texts()) n += t == text;
    return n;
  }

  platform::testing::TestHttpServer server;
  std::mutex mutex;
  std::vector<int> answers;
  std::vector<std::string> paths;
  std::string resource;
  platform::Ref<Host> host;
};

TEST_F(DownloadTest, AnAddressThatAnswers404FiveTimesGivesOneRecordWithoutBytes) {
  answers = {404, 404, 404, 404, 404, 404};
  const double start = platform::Time::time();
  auto got = Download("heads/pilot_3.png");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0]->path, "heads/pilot_3.png") << "the url as given, not the whole address";
  EXPECT_TRUE(got[0]->bytes.empty());
  EXPECT_EQ(paths.size(), 5u);
  EXPECT_EQ(paths.front(), "/res/images/heads/pilot_3.png");
  EXPECT_EQ(Count("地址不存在"), 5u);
  EXPECT_EQ(Count("重新下载"), 4u);
  EXPECT_GE(platform::Time::time() - start, 4.0) << "four one-second waits";
  EXPECT_TRUE(log.Contains("_download start url = heads/pilot_3.png"));
}

TEST_F(DownloadTest, OnlyA2xxAnswerSucceeds) {
  answers = {500, 201};
  auto got = Download("a.png");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(paths.size(), 2u) << "the 500 is retried";
  EXPECT_TRUE(log.Contains("the answer 500 is no picture"));
  EXPECT_EQ(got[0]->bytes, "no") << "the 201's body";

  paths.clear();
  got = Download("b.png");
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0]->bytes, "PNG-bytes");
  EXPECT_EQ(paths.size(), 1u);
}

TEST_F(DownloadTest, AddressesThatAreNotWebAddressesAreNotFetched) {
  for (const std::string base : {"file:///etc/", "", "ftp://host/"}) {
    resource = base;
    log.Clear();
    auto got = Download("x.png");
    ASSERT_EQ(got.size(), 1u) << base;
    EXPECT_TRUE(got[0]->bytes.empty());
    EXPECT_TRUE(log.Contains("only http and https addresses are fetched")) << base;
  }
  EXPECT_TRUE(paths.empty());
}

TEST_F(UtilTest, LuaSeesTheLibrary) {
  ASSERT_TRUE(BuildSettings::Load(root.Write("settings.json", std::string(R"({"protoTagKey":")") + kKey + "\"}")));
  Util::ResetStatics();
  StartLua();
  Run(R"LUA(
    local U = Corvane.Util
    IntOf = U.Int(3.5) + U.Int("2")
    Date = U.GetTime(0) .. " " .. U.GetHHMMSSTime(0, true) .. " " .. U.GetTime(0, true)
    Now = U.GetTime() > 0
    local tagged = U.AppendMd5Code("payload")
    RoundTrip = U.IsValidProto(tagged, tagged)
    Broken = U.IsValidProto("x" .. tagged:sub(2), tagged) == nil
    Dic = U.ToDictionary({"a|1", "b| 2 "}).b
    KeyLen = #U.key
    U.md5CodeLen = 16
    Flags = tostring(U.IsAssetBundleLoad()) .. tostring(U.IsSmallGameMode()) .. tostring(U.HasFileExitFuc())
    Url = U.IsUrl("https://example.com/a") and not U.IsUrl(nil)
    Uid = U.Uid("s_9")
  )LUA");
  EXPECT_EQ(Number("IntOf"), 6);
  EXPECT_EQ(Text("Date"), "1970-01-01 08时00分00秒 1970年01月01日");
  EXPECT_EQ(Text("Now"), "true");
  EXPECT_EQ(Text("RoundTrip"), "payload");
  EXPECT_EQ(Text("Broken"), "true");
  EXPECT_EQ(Text("Dic"), "2");
  EXPECT_EQ(Number("KeyLen"), 32);
  EXPECT_EQ(Text("Flags"), "truefalsetrue");
  EXPECT_EQ(Text("Url"), "true");
  EXPECT_EQ(Text("Uid"), "9");
  EXPECT_NE(ErrorOf("Corvane.Util.Int(true)").find("a number or a text holding one is needed"), std::string::npos);
  EXPECT_NE(ErrorOf("Corvane.Util.Random(1, 2, 3)"), "<no error>");
}

}  // namespace
