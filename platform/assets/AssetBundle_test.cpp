/*
 * Checks bundles from bytes to live objects: loading from memory and files, ownership after each
 * way of unloading, templates, scenes and the refusal of damaged input. Valid bundles come from
 * BundleWriter through two helpers, one for assets and one for a scene; Raw assembles bytes by
 * hand where the writer would refuse. Ref handles show whether an object is still alive after its
 * bundle has gone, and a LogCapture placed around a failing call counts the errors it writes.
 * Widget components record their lifecycle calls, which gives the order in which copies and scenes
 * wake up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "platform/assets/AssetBundle.h"
#include "platform/assets/Assets.h"
#include "platform/assets/BundleFormat.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/testing/Bundles.h"
#include "platform/assets/testing/TestComponents.h"
#include "platform/assets/testing/WidgetFixture.h"
#include "platform/core/Application.h"
#include "platform/core/LogCapture.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Scene.h"
#include "platform/testing/TempDir.h"

using namespace platform;
using namespace platform::testing;
namespace fs = std::filesystem;

namespace {

class AssetBundleTest : public WidgetTest {};

// Dereferences the parse result unchecked, so it is only for literals known to be valid JSON.
JsonData Json(const char* text) { return *ParseJson(text); }

// The button gives no count, so the Awake trace further down shows the component's own default, 1,
// for it. Its three-number rotation is read as Euler degrees, where a four-number one is a
// quaternion.
const char* const kPanel = R"({"name": "Panel", "layer": 5, "components": [
    {"type": "Widget", "fields": {"label": "panel", "count": 3, "offset": [1, 2, 3]}}],
  "children": [{"name": "button", "position": [0, -1, 0], "rotation": [0, 90, 0],
                "components": [{"type": "Widget", "fields": {"label": "button"}}]},
               {"name": "hidden", "active": false}]})";

// The length is passed because the text has a zero byte inside; without it the string would end
// after "a".
const std::string kZeroes("a\0b", 3);
// Two pixels of four bytes each. The explicit length keeps the zero bytes, and the last byte,
// 0x80, is the alpha of 128 / 255 checked at pixel (1, 0).
const std::string kTwoPixels("\xff\x00\x00\xff\x00\x00\xff\x80", 8);

// docs/ReadMe.txt (text with a zero byte), ui/Icon (2 x 1 texture), ui/Panel (template)
std::string SampleBundle() {
  BundleWriter w;
  Added(w.AddText("Docs/ReadMe.txt", kZeroes));
  Added(w.AddTexture("ui/Icon", 2, 1, kTwoPixels));
  Added(w.AddTemplate("ui/Panel", Json(kPanel)));
  return w.Finish();
}

// The path is a parameter so that a test can make a second bundle whose scene has the same short
// name under another folder. The two roots let a test see whether both are in the scene when the
// first Awake runs.
std::string SceneBundle(const char* path = "maps/1001.unity") {
  BundleWriter w;
  Added(w.AddScene(path, Json(R"({"roots": [
      {"name": "1001", "components": [{"type": "Widget", "fields": {"label": "map"}}],
       "children": [{"name": "mapdata", "children": [{"name": "grid"}]}]},
      {"name": "Light", "tag": "Sun"}]})")));
  return w.Finish();
}

TEST_F(AssetBundleTest, EveryKindRoundTripsThroughMemory) {
  // The string passed in is a temporary that is gone after this statement. The loads below still
  // have to work, so the bundle must keep its own copy of the data.
  AssetBundle* ab = AssetBundle::LoadFromMemory(SampleBundle());
  ASSERT_NE(ab, nullptr);
  EXPECT_EQ(ab->GetAllAssetNames(), (std::vector<std::string>{"docs/readme.txt", "ui/icon", "ui/panel"}));
  EXPECT_FALSE(ab->isStreamedSceneAssetBundle());
  EXPECT_TRUE(ab->GetAllScenePaths().empty());
  EXPECT_EQ(AssetBundle::GetAllLoadedAssetBundles(), std::vector<AssetBundle*>{ab});

  auto* text = ab->LoadAsset<TextAsset>("DOCS/readme.TXT");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->bytes(), kZeroes);
  EXPECT_EQ(text->text().size(), 3u);
  EXPECT_EQ(text->name(), "ReadMe");
  // The name is written differently here than in the first load, so this also shows that the cache
  // goes by the lower-case name.
  EXPECT_EQ(ab->LoadAsset("docs/readme.txt"), text) << "the same object on every load";

  auto* icon = ab->LoadAsset<Texture2D>("ui/icon");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->width(), 2);
  EXPECT_EQ(icon->height(), 1);
  EXPECT_EQ(icon->pixels(), std::vector<uint8_t>(kTwoPixels.begin(), kTwoPixels.end()));
  EXPECT_EQ(icon->GetPixel(1, 0).a, 128 / 255.0f);

  auto* panel = ab->LoadAsset<GameObject>("UI/PANEL");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(ab->LoadAsset<GameObject>("ui/panel"), panel);
  EXPECT_TRUE(panel->isTemplate());
  EXPECT_EQ(panel->name(), "Panel");
  EXPECT_EQ(panel->layer(), 5);
  Widget* w = panel->GetComponent<Widget>();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->count, 3);
  EXPECT_EQ(w->offset, (Vector3{1, 2, 3}));
  Transform* button = panel->transform()->Find("button");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->localPosition(), (Vector3{0, -1, 0}));
  EXPECT_NEAR((button->localRotation() * Vector3{1, 0, 0}).z, -1, 1e-5) << "Euler degrees about Y";
  EXPECT_FALSE(panel->transform()->Find("hidden")->gameObject()->activeSelf());

  // The panel itself loads, but the cast to the requested type fails, which a caller can't tell
  // from a missing name.
  EXPECT_EQ(ab->LoadAsset<Texture2D>("ui/panel"), nullptr) << "another kind reads as missing";
  EXPECT_EQ(ab->LoadAsset("ui/missing"), nullptr);
}

TEST_F(AssetBundleTest, FilesLoadByPlainAndPackagePaths) {
  const TempDir root;
  Application::UseFolders(root.path());
  const fs::path file = fs::path(Application::streamingAssetsPath) / "ui" / "sample.ab";
  WriteFile(file, SampleBundle());

  // The part after "!assets/" is looked up in the streaming assets folder, where the file was
  // written above. The bundle takes its name from the last path segment.
  AssetBundle* packaged = AssetBundle::LoadFromFile(Application::dataPath + "!assets/ui/sample.ab");
  ASSERT_NE(packaged, nullptr);
  EXPECT_EQ(packaged->name(), "sample.ab");
  EXPECT_EQ(packaged->LoadAsset<TextAsset>("docs/readme.txt")->bytes(), kZeroes);

  // The same file may be loaded twice and gives two separate bundles, because only scene names are
  // checked for clashes between bundles.
  AssetBundle* plain = AssetBundle::LoadFromFile(file.string());
  ASSERT_NE(plain, nullptr);
  EXPECT_NE(plain, packaged);
  EXPECT_EQ(AssetBundle::GetAllLoadedAssetBundles().size(), 2u);

  LogCapture log;
  EXPECT_EQ(AssetBundle::LoadFromFile(Application::dataPath + "!assets/ui/missing.ab"), nullptr);
  EXPECT_TRUE(log.Contains("missing.ab"));
  EXPECT_EQ(AssetBundle::LoadFromFile(Application::streamingAssetsPath), nullptr) << "a folder";
  // Overwrites the file with four bytes that hold the format's opening mark and nothing after it,
  // so the refusal comes from the missing rest.
  WriteFile(file, "VXAB");
  EXPECT_EQ(AssetBundle::LoadFromFile(file.string()), nullptr);
  // The missing file, the folder and the cut-off file must each write exactly one error.
  EXPECT_EQ(log.size(), 3u);
}

TEST_F(AssetBundleTest, UnloadKeepsOrDestroysWhatWasLoaded) {
  struct Case {
    const char* how;
    std::function<void(AssetBundle*)> unload;
    bool objectsLive;
  };
  // Destroying the bundle object goes through DestroyNow to Unload(false), so that row expects the
  // objects to live. A reset unloads with objects, like the two rows that pass true.
  const Case cases[] = {
      {"Unload(false)", [](AssetBundle* ab) { ab->Unload(false); }, true},
      {"Unload(true)", [](AssetBundle* ab) { ab->Unload(true); }, false},
      {"Object::DestroyImmediate", [](AssetBundle* ab) { Object::DestroyImmediate(ab); }, true},
      {"UnloadAllAssetBundles(true)", [](AssetBundle*) { AssetBundle::UnloadAllAssetBundles(true); }, false},
      {"PlayerLoop::Reset", [](AssetBundle*) { PlayerLoop::Reset(); }, false},
  };
  for (const Case& c : cases) {
    AssetBundle* ab = AssetBundle::LoadFromMemory(SampleBundle());
    ASSERT_NE(ab, nullptr);
    // These handles turn false once their object is destroyed, so they can be tested after the
    // unload, when the raw pointer must no longer be used.
    Ref<AssetBundle> bundle(ab);
    Ref<GameObject> panel(ab->LoadAsset<GameObject>("ui/panel"));
    Ref<TextAsset> text(ab->LoadAsset<TextAsset>("docs/readme.txt"));
    c.unload(ab);
    EXPECT_FALSE(bundle) << c.how;
    EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty()) << c.how;
    EXPECT_EQ(bool(panel), c.objectsLive) << c.how;
    EXPECT_EQ(bool(text), c.objectsLive) << c.how;
    if (c.objectsLive) {
      // Copying the panel after its bundle has gone shows that a released template is still
      // complete, not just marked alive.
      GameObject* copy = Instantiate(panel.get());
      ASSERT_NE(copy, nullptr) << c.how;
      EXPECT_EQ(copy->GetComponent<Widget>()->count, 3);
      DestroyReleasedAssets();
      EXPECT_FALSE(panel) << c.how;
      EXPECT_FALSE(text) << c.how;
      EXPECT_TRUE(Ref<GameObject>(copy)) << "instances are the scene's, not the bundle's";
    }
  }
}

// The released store drops objects their users destroyed now and then, not
// on every unload; a sweep must never drop one that is still alive.
TEST_F(AssetBundleTest, ReleasedObjectsOfManyUnloadsStayAliveUntilDestroyedReleasedAssets) {
  // Starting from an empty store, the first sweep comes at i = 64, when 22 of the 64 stored
  // objects have been destroyed and 42 stay. The next needs 2 * 42 + 64 = 148 stored and comes at
  // i = 170, so both happen within the 300 rounds.
  constexpr int kBundles = 300;  // several sweeps' worth
  std::vector<Ref<TextAsset>> texts;
  for (int i = 0; i < kBundles; ++i) {
    BundleWriter w;
    const Status added = w.AddText("t" + std::to_string(i) + ".txt", "text " + std::to_string(i));
    ASSERT_TRUE(added) << added.error();
    AssetBundle* ab = AssetBundle::LoadFromMemory(w.Finish());
    ASSERT_NE(ab, nullptr);
    texts.emplace_back(ab->LoadAsset<TextAsset>("t" + std::to_string(i) + ".txt"));
    // The text moves to the released store here, before its user may destroy it, so the store
    // really does hold dead objects for a sweep to drop.
    ab->Unload(false);
    // Every third object is destroyed by its user once its bundle is gone.
    if (i % 3 == 0) Object::DestroyImmediate(texts.back().get());
  }
  for (int i = 0; i < kBundles; ++i) {
    if (i % 3 == 0) {
      EXPECT_FALSE(texts[i]) << i;
      continue;
    }
    ASSERT_TRUE(texts[i]) << i;
    // Comparing the text as well shows that the sweeps kept the right objects, each with its own
    // content.
    EXPECT_EQ(texts[i]->text(), "text " + std::to_string(i));
  }
  DestroyReleasedAssets();
  for (int i = 0; i < kBundles; ++i) EXPECT_FALSE(texts[i]) << i;
}

TEST_F(AssetBundleTest, DeferredDestroyOfABundleUnloadsItAtFrameEnd) {
  FixedStepDriver driver(0.02);
  AssetBundle* ab = AssetBundle::LoadFromMemory(SampleBundle());
  Ref<AssetBundle> bundle(ab);
  Ref<GameObject> panel(ab->LoadAsset<GameObject>("ui/panel"));
  // Destroy only marks the bundle for the end of the frame, so the handle stays true until the
  // step below.
  Object::Destroy(ab);
  EXPECT_TRUE(bundle);
  driver.Step();
  EXPECT_FALSE(bundle);
  EXPECT_TRUE(panel);
}

TEST_F(AssetBundleTest, TemplatesStayInertAndInstancesAwakeOnce) {
  FixedStepDriver driver(0.02);
  AssetBundle* ab = AssetBundle::LoadFromMemory(SampleBundle());
  GameObject* panel = ab->LoadAsset<GameObject>("ui/panel");
  // Two frames pass without a single call to the template's widgets, and a search by name doesn't
  // find it, since a template isn't part of the scene.
  driver.Step(2);
  EXPECT_TRUE(Widget::Calls().empty());
  EXPECT_EQ(GameObject::Find("Panel"), nullptr);

  GameObject* copy = Instantiate(panel);
  EXPECT_EQ(GameObject::Find("Panel(Clone)/button"), copy->transform()->Find("button")->gameObject());
  // Awake runs within Instantiate, parent before child, with the fields from the bundle already
  // set, as count=3 shows. Start and the first Update wait for the next frame.
  EXPECT_EQ(Widget::Calls(), (std::vector<std::string>{"panel.Awake count=3 siblings=2 roots=1",
                                                       "button.Awake count=1 siblings=2 roots=1"}));
  Widget::Calls().clear();
  driver.Step();
  EXPECT_EQ(Widget::Calls(),
            (std::vector<std::string>{"panel.Start", "button.Start", "panel.Update", "button.Update"}));
}

TEST_F(AssetBundleTest, UnregisteredComponentInATemplateIsSkippedWithALogLine) {
  BundleWriter w;
  // The first component's type isn't registered, the second's is. The root has no name either,
  // which covers the fallback to the asset name.
  Added(w.AddTemplate("t", Json(R"({"components": [{"type": "Gone"}, {"type": "Note", "fields": {"note": "n"}}]})")));
  AssetBundle* ab = AssetBundle::LoadFromMemory(w.Finish());
  ASSERT_NE(ab, nullptr) << "classes resolve when the template is built, not when the bundle loads";
  // The capture starts after the bundle has loaded, so the single line counted below comes from
  // building the template.
  LogCapture log;
  GameObject* t = ab->LoadAsset<GameObject>("t");
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->name(), "t") << "a root without a name takes the asset's";
  EXPECT_EQ(t->GetComponent<Note>()->note, "n");
  EXPECT_EQ(log.size(), 1u);
  EXPECT_TRUE(log.Contains("Template 't'"));
  EXPECT_TRUE(log.Contains("Gone"));
}

TEST_F(AssetBundleTest, SceneBundleScenesLoadThroughSceneManagerUntilUnloaded) {
  FixedStepDriver driver(0.02);
  AssetBundle* ab = AssetBundle::LoadFromMemory(SceneBundle());
  ASSERT_NE(ab, nullptr);
  EXPECT_TRUE(ab->isStreamedSceneAssetBundle());
  EXPECT_TRUE(ab->GetAllAssetNames().empty());
  EXPECT_EQ(ab->GetAllScenePaths(), std::vector<std::string>{"maps/1001.unity"});
  EXPECT_TRUE(SceneManager::CanLoad("1001"));
  EXPECT_TRUE(SceneManager::CanLoad("maps/1001.unity"));
  {
    LogCapture log;
    EXPECT_EQ(ab->LoadAsset("maps/1001.unity"), nullptr);
    EXPECT_EQ(log.size(), 1u);
  }

  ASSERT_TRUE(SceneManager::LoadScene("1001"));
  // The loaded scene is looked at after one frame has run.
  driver.Step();
  Scene scene = SceneManager::GetActiveScene();
  EXPECT_EQ(scene.name, "1001");
  ASSERT_EQ(scene.GetRootGameObjects().size(), 2u);
  EXPECT_EQ(scene.GetRootGameObjects()[1]->tag(), "Sun");
  EXPECT_NE(GameObject::Find("1001/mapdata/grid"), nullptr);
  EXPECT_EQ(Widget::Calls(), std::vector<std::string>{"map.Awake count=1 siblings=1 roots=2"})
      << "both roots were in the scene before the first Awake";

  {
    LogCapture log;
    // The stored path differs from that of the first bundle, but both scenes answer to the short
    // name "1001", and one shared key is enough for a refusal.
    EXPECT_EQ(AssetBundle::LoadFromMemory(SceneBundle("other/1001.unity")), nullptr);
    EXPECT_TRUE(log.Contains("'1001' is already provided"));
  }

  // Passing false or true makes no difference to the scene's objects, as a scene bundle caches
  // none: its builder made them and placed them in the scene.
  ab->Unload(false);
  EXPECT_FALSE(SceneManager::CanLoad("1001"));
  EXPECT_FALSE(SceneManager::CanLoad("maps/1001.unity"));
  EXPECT_NE(GameObject::Find("1001"), nullptr) << "a loaded scene stays";
  EXPECT_NE(AssetBundle::LoadFromMemory(SceneBundle("other/1001.unity")), nullptr) << "the name is free again";
}

// Hand-made bytes, for inputs the writer refuses to make.
struct Raw {
  // The layout is the four-character mark, version and entry count, then for each entry the name
  // length, name, one kind byte, payload length and payload.
  std::string bytes;
  static std::string U32(uint32_t v) {
    std::string s;
    // Writes the low byte first, so 1 becomes 01 00 00 00 whatever the byte order of the machine.
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
  }
  // The count is written as given and isn't raised by Entry, so a case can claim more or fewer
  // entries than follow.
  static Raw Header(uint32_t count, uint32_t version = 1, std::string magic = "VXAB") {
    return Raw{magic + U32(version) + U32(count)};
  }
  // Both lengths are taken from the data and thus correct. A case that needs a wrong length builds
  // the entry piece by piece with Add.
  Raw& Entry(std::string_view name, uint8_t kind, std::string_view payload) {
    bytes += U32(static_cast<uint32_t>(name.size()));
    bytes += name;
    bytes += static_cast<char>(kind);
    bytes += U32(static_cast<uint32_t>(payload.size()));
    bytes += payload;
    return *this;
  }
  Raw& Add(std::string_view more) {
    bytes += more;
    return *this;
  }
};

// The number of pixel bytes is independent of the sizes: a 2 x 2 texture needs 2 * 2 * 4 = 16, and
// passing 15 leaves it one short.
std::string Texture(uint32_t w, uint32_t h, size_t pixelBytes) {
  return Raw::U32(w) + Raw::U32(h) + std::string(pixelBytes, '\x7f');
}

TEST_F(AssetBundleTest, EveryTruncationOfAValidBundleIsRefused) {
  const std::string valid = SampleBundle();
  ASSERT_NE(AssetBundle::LoadFromMemory(valid), nullptr);
  // The complete bundle is unloaded first, so the empty list at the end proves that no shortened
  // input left a bundle behind.
  AssetBundle::UnloadAllAssetBundles(true);
  // Cuts at every length from 0 to one byte short of the whole, which covers each boundary between
  // fields as well as the middle of every field.
  for (size_t n = 0; n < valid.size(); ++n) {
    LogCapture log;
    EXPECT_EQ(AssetBundle::LoadFromMemory(std::string_view(valid).substr(0, n)), nullptr) << n << " bytes";
    ASSERT_EQ(log.size(), 1u) << n << " bytes";
    EXPECT_EQ(log.records()[0].type, LogType::Error);
    EXPECT_TRUE(log.Contains("not a valid bundle")) << log.texts()[0];
  }
  EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
}

// One refused input, with a label for failure messages and a piece of text that the log line must
// contain.
struct Corrupt {
  const char* what;
  std::string bytes;
  const char* says;
};

TEST_F(AssetBundleTest, DamagedInputsAreRefusedWithWhatIsWrong) {
  // 200 nested arrays are also "not an object", but the expected message is about depth, so the
  // nesting limit has to be noticed before the shape is judged.
  const std::string deep = std::string(200, '[') + std::string(200, ']');
  // The case names show the kinds in use: 2 is a texture, 3 a template and 4 a scene. Lengths and
  // counts beyond the data must be refused by comparing them with the bytes left; 0xFFFFFFF0, for
  // one, is reported as needing 4294967280. In the case with too small a count, the reader stops
  // after one entry and finds the second as leftover bytes.
  const Corrupt cases[] = {
      {"empty", "", "do not start with"},
      {"wrong magic", Raw::Header(0, 1, "VXAC").bytes, "do not start with"},
      {"version 2", Raw::Header(0, 2).bytes, "version 2 is not supported"},
      {"version 0", Raw::Header(0, 0).bytes, "version 0 is not supported"},
      {"count beyond the bytes", Raw::Header(0xFFFFFFFF).Entry("a", 1, "").bytes, "cannot fit"},
      {"name length beyond the bytes", Raw::Header(1).Add(Raw::U32(0xFFFFFFF0)).Add("abcdefgh").bytes,
       "needs 4294967280"},
      {"payload length beyond the bytes",
       Raw::Header(1).Add(Raw::U32(1)).Add("a").Add("\x01").Add(Raw::U32(0x7FFFFFFF)).bytes, "needs 2147483647"},
      {"unknown kind", Raw::Header(1).Entry("a", 9, "").bytes, "unknown kind 9"},
      {"kind 0", Raw::Header(1).Entry("a", 0, "").bytes, "unknown kind 0"},
      {"bytes after the last entry", Raw::Header(1).Entry("a", 1, "x").Add(std::string(1, '\0')).bytes,
       "follow the last entry"},
      {"count too small", Raw::Header(1).Entry("a", 1, "").Entry("b", 1, "").bytes, "follow the last entry"},
      {"empty name", Raw::Header(1).Entry("", 1, "x").bytes, "name is empty"},
      {"NUL in a name", Raw::Header(1).Entry(std::string("a\0b", 3), 1, "").bytes, "NUL"},
      {"overlong name", Raw::Header(1).Entry(std::string(1025, 'n'), 1, "").bytes, "longer than 1024"},
      {"names differing in case", Raw::Header(2).Entry("Lua/A.lua", 1, "").Entry("lua/a.LUA", 1, "").bytes,
       "given twice"},
      {"texture without sizes", Raw::Header(1).Entry("t", 2, "abc").bytes, "two sizes"},
      {"texture short of pixels", Raw::Header(1).Entry("t", 2, Texture(2, 2, 15)).bytes, "not 16"},
      {"texture with extra pixels", Raw::Header(1).Entry("t", 2, Texture(1, 1, 5)).bytes, "not 4"},
      {"texture of width 0", Raw::Header(1).Entry("t", 2, Texture(0, 1, 0)).bytes, "outside 1..16384"},
      {"texture too large", Raw::Header(1).Entry("t", 2, Texture(65536, 65536, 0)).bytes, "outside 1..16384"},
      {"template not JSON", Raw::Header(1).Entry("t", 3, "{\"name\": ").bytes, "does not parse"},
      {"template array", Raw::Header(1).Entry("t", 3, "[]").bytes, "not an object"},
      {"template nesting too deep", Raw::Header(1).Entry("t", 3, deep).bytes, "nests deeper"},
      {"template unknown member", Raw::Header(1).Entry("t", 3, R"({"name": "a", "chidren": []})").bytes,
       "unknown member \"chidren\""},
      {"template layer 40", Raw::Header(1).Entry("t", 3, R"({"layer": 40})").bytes, "0..31"},
      {"template child not a node", Raw::Header(1).Entry("t", 3, R"({"children": [5]})").bytes,
       "root.children[0] is a number"},
      {"component without type", Raw::Header(1).Entry("t", 3, R"({"components": [{"fields": {}}]})").bytes,
       "has no \"type\""},
      {"zero rotation", Raw::Header(1).Entry("t", 3, R"({"rotation": [0, 0, 0, 0]})").bytes, "quaternion"},
      {"position beyond floats", Raw::Header(1).Entry("t", 3, R"({"position": [1e39, 0, 0]})").bytes, "float range"},
      {"scene without roots", Raw::Header(1).Entry("s", 4, "{}").bytes, "no \"roots\""},
      {"scenes mixed with assets", Raw::Header(2).Entry("s", 4, R"({"roots": []})").Entry("a", 1, "").bytes,
       "either scenes or assets"},
      {"two scenes of one name",
       Raw::Header(2).Entry("a/x", 4, R"({"roots": []})").Entry("b/x.unity", 4, R"({"roots": []})").bytes,
       "two scenes are named 'x'"},
  };
  for (const Corrupt& c : cases) {
    // A fresh capture for each case keeps the count at one error per input, so a second message
    // about the same damage would fail the test.
    LogCapture log;
    EXPECT_EQ(AssetBundle::LoadFromMemory(c.bytes), nullptr) << c.what;
    ASSERT_EQ(log.size(), 1u) << c.what;
    EXPECT_TRUE(log.Contains(c.says)) << c.what << ": " << log.texts()[0];
  }
  EXPECT_TRUE(AssetBundle::GetAllLoadedAssetBundles().empty());
}

TEST_F(AssetBundleTest, WriterRefusesWhatTheReaderWouldAndAddsNothing) {
  BundleWriter w;
  Added(w.AddText("a.txt", "x"));
  struct Refusal {
    const char* what;
    // The calls capture the writer by reference, so they all act on the one that already holds
    // "a.txt". The clash in case and the scene beside an asset depend on that entry.
    std::function<Status()> add;
    const char* says;
  };
  const Refusal cases[] = {
      {"same name in other case", [&] { return w.AddText("A.TXT", "y"); }, "given twice"},
      {"scene beside assets", [&] { return w.AddScene("s", Json(R"({"roots": []})")); }, "either scenes or assets"},
      {"pixels short", [&] { return w.AddTexture("t", 2, 2, "abc"); }, "not 16"},
      {"template typo", [&] { return w.AddTemplate("p", Json(R"({"nmae": "x"})")); }, "unknown member"},
      {"empty name", [&] { return w.AddText("", "x"); }, "empty"},
  };
  for (const Refusal& c : cases) {
    const Status added = c.add();
    ASSERT_FALSE(added) << c.what;
    EXPECT_NE(added.error().message().find(c.says), std::string::npos) << c.what << ": " << added.error();
  }
  // Still one entry, so a refused call must check its input before it stores anything.
  EXPECT_EQ(w.size(), 1u);
  EXPECT_TRUE(w.AddText("b.txt", "")) << "the refusals left the names free";
  AssetBundle* ab = AssetBundle::LoadFromMemory(w.Finish());
  ASSERT_NE(ab, nullptr);
  EXPECT_EQ(ab->GetAllAssetNames(), (std::vector<std::string>{"a.txt", "b.txt"}));
  // An empty text is valid and loads as an object with no bytes, unlike a missing name, which
  // gives null.
  EXPECT_EQ(ab->LoadAsset<TextAsset>("b.txt")->bytes(), "");
}

}  // namespace
