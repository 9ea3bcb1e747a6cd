/*
 * Checks toolkit components from C++, from waking out of a saved bundle to text measuring, asset
 * requests, press selection and material bindings. The fixture resets the global state around each
 * test and registers the component classes. Tests that need outside help fill a Services object
 * with small lambdas and install it before they create any widget. Asset requests are held back
 * rather than answered, so a test decides when and in which order each arrival reaches its widget.
 * Captured log output shows whether bad input was reported.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/AssetBundle.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"
#include "platform/core/PlayerLoop.h"
#include "platform/physics/BoxCollider.h"
#include "platform/toolkit/ButtonScale.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/Material.h"
#include "platform/toolkit/ScrollView.h"
#include "platform/toolkit/Services.h"
#include "platform/toolkit/Slider.h"
#include "platform/toolkit/Sprite.h"
#include "platform/toolkit/Texture.h"
#include "platform/toolkit/Toolkit.h"
#include "platform/toolkit/UICamera.h"

using namespace platform;
using namespace platform::toolkit;

namespace {

// Tests share process-wide state such as the installed services, so it is reset both before and
// after each one.
class ToolkitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalState::Reset();
    // Instantiate leaves out components whose class is not registered, so the bundle test depends
    // on this call.
    RegisterComponents();
  }
  void TearDown() override { GlobalState::Reset(); }

  // A loader that keeps its requests, to be answered by the test in any order.
  struct HeldLoads {
    std::vector<std::string> names;
    // Entry i answers the request in names[i]. Entries stay after they are called, so indices keep
    // counting up through a test.
    std::vector<AssetArrived> arrivals;
    // The returned function points back to this object, which therefore has to outlive every
    // request made through it.
    AssetLoader loader() {
      return [this](const std::string& name, AssetArrived arrived) {
        names.push_back(name);
        arrivals.push_back(std::move(arrived));
      };
    }
  };

  LogCapture log;
};

TEST_F(ToolkitTest, ViewTemplateFromABundleWakesWithItsSavedFields) {
  HeldLoads atlases, textures;
  Services s;
  // The angle brackets make filtering visible: a text that skipped the filter would lack them, and
  // one filtered twice would have two pairs.
  s.textFilter = [](std::string_view t) { return "<" + std::string(t) + ">"; };
  s.atlasLoader = atlases.loader();
  s.textureLoader = textures.loader();
  Services::Install(s);

  AssetBundle* bundle = AssetBundle::LoadFromFile(TEST_VIEW_BUNDLE);
  ASSERT_NE(bundle, nullptr);
  auto* tpl = bundle->LoadAsset<GameObject>("ui/view/row");
  ASSERT_NE(tpl, nullptr);
  // Loading the template must not request anything; the copy made by Instantiate is what wakes and
  // asks for its atlas and texture.
  EXPECT_TRUE(atlases.names.empty()) << "a template never wakes";
  GameObject* row = Instantiate(tpl);
  ASSERT_NE(row, nullptr);

  auto* box = row->GetComponent<physics::BoxCollider>();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->size, Vector3(300, 60, 1));
  auto* button = row->GetComponent<ButtonScale>();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->evtKey, "pick");
  EXPECT_EQ(button->arg, "3");
  EXPECT_EQ(button->soundType, ButtonScale::kSoundNone);
  EXPECT_EQ(button->soundArg, 7);
  // Looked up by name, then compared with the object's dynamic type, so a component of another
  // class under that name would fail.
  for (const char* maker : {"Click", "LongPress", "UIFold", "Polygon"}) {
    Component* c = GetComponent(row, maker);
    ASSERT_NE(c, nullptr) << maker << " was not copied: its class is not registered";
    EXPECT_EQ(ShortTypeName(typeid(*c)), maker);
  }

  auto* label = row->transform()->Find("label")->gameObject()->GetComponent<Label>();
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "<English>") << "a saved text is filtered when the label wakes";
  EXPECT_EQ(label->fontSize, 24);
  EXPECT_TRUE(label->isGray);
  EXPECT_EQ(label->DrawnEffectColor(), Color(0.2f, 0.2f, 0.2f, 1));
  auto* labelBox = label->GetComponent<physics::BoxCollider>();
  // The filtered text "<English>" has 9 narrow characters of half the font size, 9 x 12 = 108. The
  // unfiltered 7 would give 84, so the size is taken after filtering.
  EXPECT_EQ(labelBox->size, Vector3(9 * 12, 24, 1)) << "resized to the text on waking";

  EXPECT_EQ(atlases.names, std::vector<std::string>{"atlas_common(New)"});
  EXPECT_EQ(textures.names, std::vector<std::string>{"pbBar"});
  auto* bar = row->transform()->Find("bar")->gameObject();
  auto* texture = bar->GetComponent<Texture>();
  EXPECT_FALSE(texture->enabled());
  EXPECT_EQ(texture->width, 400);
  EXPECT_EQ(texture->height, 12);
  EXPECT_FLOAT_EQ(bar->GetComponent<Slider>()->value(), 0.25f);
  EXPECT_EQ(row->transform()->Find("list")->gameObject()->GetComponent<ScrollView>()->movement,
            ScrollView::Movement::Horizontal);
  // A saved field whose kind does not match is expected to leave "expects" in the log.
  EXPECT_FALSE(log.Contains("expects")) << "every saved field matched its kind";
}

// A narrow character is half the font size wide and a full one the whole size; each line adds one
// font size of height. For "确  定" at 20 that is 2 x 20 + 2 x 10 = 60. In the two-line case the
// lines are 4 x 5 = 20 and 2 x 10 + 2 x 5 = 30 wide, so 30 wins.
TEST_F(ToolkitTest, LabelMeasureTable) {
  // Empty text measures 0 by 0, not one line high. The stray byte is written as its own literal
  // because a hex escape would otherwise take in the following 'a' as another digit.
  struct Case {
    const char* text;
    int32_t fontSize;
    Vector2 size;
  } cases[] = {
      {"", 20, {0, 0}},
      {"OK", 20, {20, 20}},
      {"确  定", 20, {60, 20}},        // two CJK characters and two blanks
      {"Tips\n提  示", 10, {30, 20}},  // the wider line decides
      {"ab\n", 10, {10, 20}},          // a trailing line break adds an empty line
      {"\xFF"
       "a",
       10,
       {15, 10}},                  // a stray byte counts as one full character
      {"\xE4\xBD", 10, {20, 10}},  // so does each byte of a cut sequence
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Label::Measure(c.text, c.fontSize), c.size) << c.text;
  }
}

TEST_F(ToolkitTest, LateArrivalsNeverOverrideTheLastRequest) {
  HeldLoads loads;
  Services s;
  // Atlas and texture requests go into the same list, so the indices below run across both kinds:
  // 0 to 2 are atlases, 3 and 4 textures.
  s.atlasLoader = loads.loader();
  s.textureLoader = loads.loader();
  Services::Install(s);

  // The caller owns the returned object and has to keep it alive while the sprite's atlas is being
  // checked.
  auto atlasObject = [](std::string name) {
    auto root = GameObject::CreateDetached(std::move(name));
    root->AddComponent<Atlas>();
    return root;
  };
  auto first = atlasObject("atlas_a");
  auto second = atlasObject("atlas_b");
  auto noAtlas = GameObject::CreateDetached("plain");

  GameObject* go = GameObject::Create("w");
  auto* sprite = go->AddComponent<Sprite>();
  sprite->set_atlasName("atlas_a");
  sprite->set_atlasName("atlas_b");
  // The newer request is answered first, then the outdated one, which must not replace atlas_b.
  loads.arrivals[1](second.get());
  loads.arrivals[0](first.get());
  EXPECT_EQ(sprite->atlasName(), "atlas_b");
  sprite->set_atlasName("plain");
  loads.arrivals[2](noAtlas.get());
  EXPECT_EQ(sprite->atlasName(), "atlas_b") << "an object without an atlas changes nothing";
  EXPECT_TRUE(log.Contains("holds no atlas"));

  auto tex = Texture2D::Create("bg", 4, 2);
  auto* texture = go->AddComponent<Texture>();
  texture->SetTextureByName("bg", true);
  // An empty name clears the texture without asking the loader, so the next request is number 4.
  texture->SetTextureByName("", true);
  loads.arrivals[3](tex.get());
  EXPECT_EQ(texture->mainTexture(), nullptr) << "clearing drops the request on its way";
  // The dropped 4 x 2 texture has not touched the widget's size either.
  EXPECT_EQ(texture->width, 100);

  texture->SetTextureByName("bg", true);
  // Destroyed at once, with request 4 still open, so the arrival below finds its widget gone.
  Object::DestroyImmediate(go);
  loads.arrivals[4](tex.get());  // arrives for a destroyed widget: nothing to touch
}

TEST_F(ToolkitTest, WordImagesSwapToTheLanguagesOwnWhenTheWidgetStarts) {
  HeldLoads atlases, textures;
  Services s;
  s.atlasLoader = atlases.loader();
  s.textureLoader = textures.loader();
  // The predicates decide which names get swapped, and the other two functions supply the
  // replacement: one fixed atlas name, and for textures the old name behind a folder, as in
  // "Word_JP/wordTex_title".
  s.isWordAtlas = [](const std::string& n) { return n == "atlas_word(New)"; };
  s.wordAtlas = [] { return std::string("atlas_word_jp"); };
  s.isWordTexture = [](const std::string& n) { return n.starts_with("wordTex_"); };
  s.wordTexture = [](const std::string& n) { return "Word_JP/" + n; };
  Services::Install(s);
  FixedStepDriver driver(0.05);

  auto words = GameObject::CreateDetached("atlas_word(New)");
  words->AddComponent<Atlas>();
  auto plain = GameObject::CreateDetached("atlas_common(New)");
  plain->AddComponent<Atlas>();
  auto wordTex = Texture2D::Create("wordTex_title", 2, 2);
  auto bg = Texture2D::Create("bg", 2, 2);

  GameObject* go = GameObject::Create("title");
  // Setting the atlas object directly makes no load request, so a name in atlases.names can only
  // come from the swap.
  go->AddComponent<Sprite>()->set_atlas(words->GetComponent<Atlas>());
  auto* texture = go->AddComponent<Texture>();
  texture->SetTextureByName("wordTex_title", false);
  // The original texture is delivered before the step, so the widget already shows it when it
  // starts.
  textures.arrivals[0](wordTex.get());
  GameObject* other = GameObject::Create("plain");
  other->AddComponent<Sprite>()->set_atlas(plain->GetComponent<Atlas>());
  other->AddComponent<Texture>()->SetTextureByName("bg", false);
  textures.arrivals[1](bg.get());
  // The first step starts the widgets, and that is when the swap requests go out.
  driver.Step();
  EXPECT_EQ(atlases.names, (std::vector<std::string>{"atlas_word_jp"})) << "only the word atlas is swapped";
  // The first two names are the tests' own requests; the swap adds a third for the word texture
  // and none for "bg".
  EXPECT_EQ(textures.names, (std::vector<std::string>{"wordTex_title", "bg", "Word_JP/wordTex_title"}));
}

// Each row sets both the root and the selection, so no row depends on the one before it.
TEST_F(ToolkitTest, IsOnUIIsTrueOnlyForALiveSelectionOtherThanTheRoot) {
  GameObject* root = GameObject::Create("UIRoot");
  GameObject* button = GameObject::Create("button");
  GameObject* gone = GameObject::Create("gone");
  struct Case {
    const char* name;
    GameObject* selected;
    GameObject* uiRoot;
    bool onUI;
  } cases[] = {
      {"nothing pressed", nullptr, root, false},
      {"the root took the press", root, root, false},
      {"a widget took the press", button, root, true},
      {"no root set yet", button, nullptr, true},
      {"the pressed widget was destroyed", gone, root, false},
  };
  for (const auto& c : cases) {
    UICamera::SetUIRoot(c.uiRoot);
    UICamera::set_selectedObject(c.selected);
    // Destroyed after it was selected, so the selection refers to a dead object. Only one row may
    // use gone, as a second would destroy it again.
    if (c.selected == gone) Object::DestroyImmediate(gone);
    EXPECT_EQ(UICamera::IsOnUI(), c.onUI) << c.name;
  }
}

TEST_F(ToolkitTest, MaterialBindsTexturesOnlyToItsShadersProperties) {
  auto mat = Material::Create("word", {"_MainTex"});
  auto tex = Texture2D::Create("logo", 2, 2);
  EXPECT_TRUE(mat->HasProperty("_MainTex"));
  EXPECT_FALSE(mat->HasProperty("_MaskTex"));
  // A name the shader does not declare is logged and dropped, and reading it back gives null.
  mat->SetTexture("_MaskTex", tex.get());
  EXPECT_TRUE(log.Contains("has no texture property '_MaskTex'"));
  EXPECT_EQ(mat->GetTexture("_MaskTex"), nullptr);
  mat->SetTexture("_MainTex", tex.get());
  EXPECT_EQ(mat->GetTexture("_MainTex"), tex.get());
  // The material does not keep its texture alive: once the owner lets go, the binding reads as
  // null rather than as a stale pointer.
  tex.reset();
  EXPECT_EQ(mat->GetTexture("_MainTex"), nullptr) << "a released texture reads as unbound";
}

}  // namespace
