#include "boot/ToolkitServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boot/BootLua.h"
#include "boot/testing/WidgetFixture.h"
#include "lua_host/LuaManager.h"
#include "platform/lua/Bind.h"
#include "platform/physics/BoxCollider.h"
#include "platform/toolkit/ButtonScale.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/Sprite.h"
#include "platform/toolkit/Texture.h"

namespace {

using boot_test::kEnApp;
using boot_test::kJpApp;
using com::engine::massload::ResourcePool;
using platform::GameObject;
using platform::Vector3;
using platform::physics::BoxCollider;
using platform::testing::AtlasBundle;
using platform::testing::TextBundle;
using platform::testing::TextureBundle;
using platform::toolkit::ButtonScale;
using platform::toolkit::Label;
using platform::toolkit::Sprite;
using platform::toolkit::Texture;

class ToolkitServicesTest : public boot_test::WidgetTest {
 protected:
  int Reads(const std::string& key) const {
    int n = 0;
    for (const auto& t : log.texts()) n += t.rfind("BaseLoader Load:", 0) == 0 && t.find(key) != std::string::npos;
    return n;
  }
};

TEST_F(ToolkitServicesTest, LabelTextGoesThroughTheLanguageController) {
  struct Case {
    const char* name;
    L language;
    int32_t app;
    std::string before;
    std::string value;
    std::string text;
    bool changed;
  };
  const std::vector<Case> cases = {
      {"translated", L::EN, kEnApp, "", "进入游戏", "Entering game", true},
      {"the same source again", L::EN, kEnApp, "进入游戏", "进入游戏", "Entering game", false},
      {"the shown translation itself", L::EN, kEnApp, "进入游戏", "Entering game", "Entering game", false},
      {"blanks around the source", L::EN, kEnApp, "", " 进入游戏\n", " Entering game ", true},
      {"no translation known", L::EN, kEnApp, "进入游戏", "未知的文本", "未知的文本", true},
      {"empty clears", L::JP, kJpApp, "进入游戏", "", "", true},
      {"empty on empty", L::JP, kJpApp, "", "", "", false},
      {"Chinese keeps the source", L::CN, kJpApp, "", "进入游戏", "进入游戏", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Choose(c.language, c.app);
    GameObject* go = GameObject::Create("tip");
    auto* box = go->AddComponent<BoxCollider>();
    box->size = {1, 1, 2};
    box->center = {5, 5, 3};
    auto* label = go->AddComponent<Label>();
    label->autoResizeBoxCollider = true;
    label->fontSize = 10;
    label->set_text(c.before);
    const int32_t marks = label->changeCount();
    const Vector3 sizeBefore = box->size;

    label->set_text(c.value);
    EXPECT_EQ(label->text(), c.text);
    EXPECT_EQ(label->changeCount() - marks, c.changed ? 1 : 0);
    auto printed = Label::Measure(c.text, 10);
    EXPECT_EQ(label->printedSize(), printed);
    if (c.changed) {
      EXPECT_EQ(box->size, Vector3(printed.x, printed.y, 2));
      EXPECT_EQ(box->center, Vector3(0, 0, 3));
    } else {
      EXPECT_EQ(box->size, sizeBefore) << "no change, no resize";
    }
  }

  // Without the flag the collider keeps its size.
  Choose(L::EN, kEnApp);
  GameObject* go = GameObject::Create("plain");
  auto* box = go->AddComponent<BoxCollider>();
  auto* label = go->AddComponent<Label>();
  label->set_text("进入游戏");
  EXPECT_EQ(label->text(), "Entering game");
  EXPECT_EQ(box->size, Vector3::one());
}

// The real Lua host with scripts that record what reaches them.
class ButtonTest : public ToolkitServicesTest {
 protected:
  void SetUp() override {
    ToolkitServicesTest::SetUp();
    RegisterBootLua();
    // Scene objects cross to Lua once the engine's classes are bound; bind
    // the bare class for this test if nothing else has.
    platform::lua::Registry::AddOnce({[](platform::lua::LuaState& s) {
      if (platform::lua::detail::ClassOf<GameObject>(s.L()) == nullptr)
        platform::lua::Class<GameObject>(s, "GameObject");
    }});
    AppFacade::Instance()->AddManager<Corvane::LuaManager>(ManagerName::Lua);
    Lua().DoString(R"(
      Calls = {}
      local function record(s) Calls[#Calls + 1] = s end
      EventHandle = { Call = function(e)
        if e.evtKey == "boom" then error("the event handler broke") end
        record("event " .. e.evtKey .. " " .. e.arg .. " " .. tostring(e.obj == Pressed))
      end }
      AudioMgr = { PlayUICommonSound = function(t, a) record("sound " .. t .. " " .. a) end }
      function OnPicked(a) record("callback " .. a) end
      function Dump() local s = table.concat(Calls, "; "); Calls = {}; return s end
    )");
  }

  platform::lua::LuaState& Lua() {
    return *AppFacade::Instance()->GetManager<Corvane::LuaManager>(ManagerName::Lua)->lua;
  }
  std::string Dump() { return std::get<std::string>(Lua().GetFunction("Dump").CallResult()); }
  void SetPressed(GameObject* go) { Lua().Globals().Set("Pressed", go); }
};

TEST_F(ButtonTest, ClickSendsEventThenCallbackThenSoundInOrder) {
  struct Case {
    const char* name;
    std::string evtKey;
    bool enabled;
    bool callback;
    int32_t soundType;
    std::string calls;
  };
  const std::vector<Case> cases = {
      {"every step", "buy", true, true, 2, "event buy 3 true; callback 3; sound 2 7"},
      {"no evtKey", "", true, true, 2, "callback 3; sound 2 7"},
      {"disabled: no event, the rest still runs", "buy", false, true, 2, "callback 3; sound 2 7"},
      {"sound type None", "buy", true, true, ButtonScale::kSoundNone, "event buy 3 true; callback 3"},
      {"no callback", "buy", true, false, 8, "event buy 3 true; sound 8 7"},
      {"a Lua error in the event", "boom", true, true, 2, "callback 3; sound 2 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* go = GameObject::Create("ok_btn");
    SetPressed(go);
    auto* button = go->AddComponent<ButtonScale>();
    button->evtKey = c.evtKey;
    button->arg = "3";
    button->soundType = c.soundType;
    button->soundArg = 7;
    button->set_enabled(c.enabled);
    if (c.callback)
      button->clickCallBack = platform::lua::MakeDelegate<void(const std::string&)>(Lua().GetFunction("OnPicked"));
    button->Click();
    EXPECT_EQ(Dump(), c.calls);
  }
  EXPECT_TRUE(log.Contains("the event handler broke"));

  // Without a Lua host the button still runs its callback.
  AppFacade::Instance()->RemoveManager(ManagerName::Lua);
  GameObject* go = GameObject::Create("ok_btn");
  auto* button = go->AddComponent<ButtonScale>();
  button->evtKey = "buy";
  std::vector<std::string> got;
  button->arg = "5";
  button->clickCallBack = [&](const std::string& a) { got.push_back(a); };
  button->OnClick();
  EXPECT_EQ(got, std::vector<std::string>{"5"});
}

TEST_F(ToolkitServicesTest, SpriteAtlasNameLoadsTheNamedAtlasEveryTime) {
  Put("ui/art/atlas/atlas_common(new).ab", AtlasBundle("atlas_common(New)"));
  GameObject* go = GameObject::Create("icon");
  auto* sprite = go->AddComponent<Sprite>();
  EXPECT_EQ(sprite->atlasName(), "");

  sprite->set_atlasName("atlas_common(New)");
  ASSERT_TRUE(Settle([&] { return sprite->atlas() != nullptr; }));
  EXPECT_EQ(sprite->atlasName(), "atlas_common(New)");
  EXPECT_EQ(ResourcePool::Instance()->GetCache("ui/art/atlas/atlas_common(new).ab"), nullptr)
      << "atlases are not pooled";

  // The same name again is read again and gives the new bundle's atlas.
  auto* first = sprite->atlas();
  sprite->set_atlasName("atlas_common(New)");
  ASSERT_TRUE(Settle([&] { return sprite->atlas() != first; }));
  EXPECT_EQ(Reads("atlas_common(new)"), 2);

  // A bundle that is not there changes nothing.
  auto* second = sprite->atlas();
  sprite->set_atlasName("atlas_missing");
  ASSERT_TRUE(Settle([&] { return log.Contains("download error"); }));
  Frames(3);
  EXPECT_EQ(sprite->atlas(), second);

  // The default word atlas is the current language's.
  Choose(L::JP);
  Put("ui/art/atlas/atlas_word_jp.ab", AtlasBundle("atlas_word_jp"));
  sprite->set_atlasName("atlas_word(New)");
  ASSERT_TRUE(Settle([&] { return sprite->atlasName() == "atlas_word_jp"; }));
}

TEST_F(ToolkitServicesTest, SetTextureByNameShowsTexturesFromPooledBundles) {
  Put("ui/art/texture/bg.ab", TextureBundle("bg", 4, 2));
  Put("ui/art/texture/notes.ab", TextBundle({{"notes", "not a picture"}}));
  GameObject* go = GameObject::Create("bg");
  auto* texture = go->AddComponent<Texture>();

  texture->SetTextureByName("bg", false);
  ASSERT_TRUE(Settle([&] { return texture->mainTexture() != nullptr; }));
  EXPECT_EQ(texture->mainTexture()->name(), "bg");
  EXPECT_EQ(texture->width, 100) << "the size stays without isUpdateSize";
  EXPECT_NE(ResourcePool::Instance()->GetCache("ui/art/texture/bg.ab"), nullptr) << "textures are pooled";

  // Pooled: the texture and its size arrive inside the call.
  texture->SetTextureByName("bg", true);
  EXPECT_EQ(texture->width, 4);
  EXPECT_EQ(texture->height, 2);

  texture->set_TextureName("notes");
  ASSERT_TRUE(Settle([&] { return log.Contains("holds no texture"); }));
  EXPECT_EQ(texture->mainTexture(), nullptr) << "a bundle without a texture clears the shown one";

  texture->SetTextureByName("", true);
  EXPECT_EQ(texture->mainTexture(), nullptr);

  // Word textures are the current language's.
  Choose(L::JP);
  Put("ui/art/texture/word_jp/logo.ab", TextureBundle("logo_jp", 2, 2));
  texture->set_TextureName("Word/logo");
  ASSERT_TRUE(Settle([&] { return texture->mainTexture() != nullptr; }));
  EXPECT_EQ(texture->mainTexture()->name(), "logo_jp");
}

}  // namespace
