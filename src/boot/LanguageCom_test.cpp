/*
 * Runs both language components on real widgets and checks which bundle's art arrives. The fixture
 * serves a Chinese and a Japanese version of the same texture and atlas under different asset
 * names, so the name found on a widget tells which one was loaded. Each test picks the language,
 * adds the component, steps frames until the loads land and then reads the widgets, and the last
 * one drives the same path from Lua.
 */
#include "boot/LanguageCom.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boot/BootLua.h"
#include "boot/testing/WidgetFixture.h"
#include "platform/lua/Bind.h"
#include "platform/toolkit/Atlas.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/Material.h"
#include "platform/toolkit/Sprite.h"
#include "platform/toolkit/Texture.h"

namespace {

using platform::GameObject;
using platform::testing::AtlasBundle;
using platform::testing::TextureBundle;
using platform::toolkit::Atlas;
using platform::toolkit::Label;
using platform::toolkit::Material;
using platform::toolkit::Sprite;
using platform::toolkit::Texture;

class LanguageComTest : public boot_test::WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    // The bundle paths are in lower case, while the components ask for names such as "Word/logo".
    Put("ui/art/texture/word/logo.ab", TextureBundle("logo_cn", 2, 2));
    Put("ui/art/texture/word_jp/logo.ab", TextureBundle("logo_jp", 2, 2));
    Put("ui/art/atlas/atlas_word(new).ab", AtlasBundle("atlas_word(New)"));
    Put("ui/art/atlas/atlas_word_jp.ab", AtlasBundle("atlas_word_jp"));
    // Has the default atlas's name but is not the bundle's object. A sprite that still points at
    // it was not reloaded, even when the atlas name is the same.
    savedAtlas = GameObject::CreateDetached("atlas_word(New)");
    savedAtlas->AddComponent<Atlas>();
  }

  // A widget object as a view holds it: a texture, a sprite with the
  // default word atlas and a label whose text was set while Chinese.
  GameObject* Widgets() {
    // Chinese is chosen first so that the label keeps its source text. Under another language it
    // could be translated before the case begins.
    Choose(L::CN);
    GameObject* go = GameObject::Create("title");
    go->AddComponent<Texture>();
    go->AddComponent<Sprite>()->set_atlas(savedAtlas->GetComponent<Atlas>());
    go->AddComponent<Label>()->set_text("进入游戏");
    return go;
  }

  static std::string TextureOf(const GameObject* go) {
    auto* t = go->GetComponent<Texture>()->mainTexture();
    return t ? t->name() : "";
  }

  // Owns the detached object for the whole test, so the atlas pointer that sprites are compared
  // with stays valid.
  std::shared_ptr<GameObject> savedAtlas;
};

TEST_F(LanguageComTest, WordArtIsSwappedForOtherLanguagesOnly) {
  struct Case {
    const char* name;
    L language;
    bool languageCom;  // else LanguageImage
    std::string texture, atlas, text, material;
    // Told by the atlas object, not its name. For LanguageImage in Chinese the name stays
    // "atlas_word(New)", yet setting it again replaces savedAtlas with the bundle's atlas.
    bool atlasReloaded;
  };
  const std::vector<Case> cases = {
      {"LanguageCom, Japanese", L::JP, true, "logo_jp", "atlas_word_jp", "ゲーム開始", "logo_jp", true},
      {"LanguageCom, Chinese", L::CN, true, "", "atlas_word(New)", "进入游戏", "", false},
      // The label translates its own text when it starts.
      {"LanguageImage, Japanese", L::JP, false, "logo_jp", "atlas_word_jp", "ゲーム開始", "", true},
      {"LanguageImage, Chinese", L::CN, false, "logo_cn", "atlas_word(New)", "进入游戏", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* go = Widgets();
    // Created for every case, but handed only to LanguageCom. In the LanguageImage rows it must
    // therefore stay without a texture.
    auto mat = Material::Create("word", {"_MainTex"});
    Choose(c.language);
    if (c.languageCom) {
      auto* com = go->AddComponent<LanguageCom>();
      // Setting the fields after AddComponent is early enough, because Start runs in the frames
      // stepped below.
      com->wordImageName = "logo";
      com->changeMainTextureMat = mat.get();
    } else {
      go->AddComponent<LanguageImage>()->imageName = "Word/logo";
    }
    Frames(10);  // Start, then the bundles
    auto* sprite = go->GetComponent<Sprite>();
    // The Chinese LanguageCom case already meets this condition before anything runs. The ten
    // frames before it give a wrong swap time to show up.
    ASSERT_TRUE(Settle([&] {
      return TextureOf(go) == c.texture && sprite->atlasName() == c.atlas &&
             (sprite->atlas() != savedAtlas->GetComponent<Atlas>()) == c.atlasReloaded;
    })) << "texture '"
        << TextureOf(go) << "', atlas '" << sprite->atlasName() << "'";
    EXPECT_EQ(go->GetComponent<Label>()->text(), c.text);
    auto* bound = mat->GetTexture("_MainTex");
    EXPECT_EQ(bound ? bound->name() : "", c.material);
    platform::Object::DestroyImmediate(go);
  }
}

TEST_F(LanguageComTest, AMaterialWithoutMainTexAndEmptyNamesAreLeftAlone) {
  GameObject* go = Widgets();
  // Without an atlas the sprite's atlas name is empty, which is the case ReloadAtlas skips.
  go->GetComponent<Sprite>()->set_atlas(nullptr);
  auto mat = Material::Create("flat", {"_MaskTex"});
  Choose(L::JP);
  auto* com = go->AddComponent<LanguageCom>();
  com->changeMainTextureMat = mat.get();
  Frames(10);
  EXPECT_EQ(TextureOf(go), "") << "no word image name: the texture is left alone";
  EXPECT_EQ(go->GetComponent<Sprite>()->atlasName(), "");
  EXPECT_EQ(go->GetComponent<Label>()->text(), "ゲーム開始");

  // Start has already run by now, so the new name takes effect only through a direct call. The
  // widget gets the texture while the material, which has no "_MainTex", is passed over.
  com->wordImageName = "logo";
  com->CheckImage();
  ASSERT_TRUE(Settle([&] { return TextureOf(go) == "logo_jp"; }));
  EXPECT_EQ(mat->GetTexture("_MaskTex"), nullptr);
  EXPECT_FALSE(log.Contains("has no texture property")) << "nothing is asked of a material without _MainTex";
}

TEST_F(LanguageComTest, LuaReachesTheControllerAndLanguageCom) {
  RegisterBootLua();
  RegisterBootLua();  // a second call binds nothing twice
  platform::lua::LuaState lua;
  Choose(L::CN);
  GameObject* go = Widgets();
  auto* com = go->AddComponent<LanguageCom>();
  auto mat = Material::Create("word", {"_MainTex"});
  lua.Globals().Set("Com", com);
  lua.Globals().Set("Mat", mat.get());

  // Language numbers count from 0 and Lua lists from 1, so JP is 5 but marks[6] is "jp". Likewise
  // textureList[2] is "logo" because switching to Japanese has already put one name at [1]. The
  // broken row raises an error only because SaveUserLanguage cleared isInit; a filled table would
  // return early.
  lua.DoString(R"lua(
    local lc = Vexor.Singleton_LanguageContrl.Instance
    assert(lc == Vexor.Singleton_LanguageContrl.Instance, "one instance")
    assert(lc.Mark == "cn" and lc.DefaultMark == "cn" and LanguageContrl.DefaultMark == "cn")
    lc:SaveUserLanguage(LanguageContrl.LanguageType.JP)
    assert(lc.Mark == "jp", lc.Mark)
    assert(lc.languageType == LanguageContrl.LanguageType.JP)
    assert(lc:GetUserLanguage() == 5 and LanguageContrl.GetUserLanguage() == 5)
    assert(lc:GetContent("进入游戏") == "ゲーム開始")
    assert(lc:GetRealText("进入游戏") == "ゲーム開始")
    assert(lc:GetWordAlats() == "atlas_word_jp")
    assert(lc:GetWordTextureName("logo") == "Word_JP/logo")
    assert(lc:CheckWordSprite("atlas_word(New)") and not lc:CheckWordTexture("logo"))
    lc:AddDealWordTexture("logo")
    assert(lc:CheckWordTexture("logo") and lc.textureList[2] == "logo")
    assert(lc:IsLimitContent("ui/Word_EN/logo", "Word_", false) == false)
    local marks = lc:GetAllMark()
    assert(#marks == 6 and marks[6] == "jp" and #LanguageContrl.GetAllMark() == 6)
    lc:InitByLuaTableJp({ { content = "新的", translate_content = "新しい" } }, 1)
    assert(lc.isInitJp and lc:GetContent("新的") == "新しい")
    local ok, err = pcall(lc.InitByLuaTable, lc, { "broken" }, 1)
    assert(not ok and err:find("row 1 is not a table", 1, true), err)

    assert(Com.wordImageName == "" and Com.changeMainTextureMat == nil)
    Com.wordImageName = "logo"
    Com.changeMainTextureMat = Mat
    assert(Com.changeMainTextureMat == Mat and Mat.name == "word" and Mat:HasProperty("_MainTex"))
    Com:CheckImage()
  )lua");
  // The material's texture arrives through the load callback, so it has to be waited for.
  ASSERT_TRUE(Settle([&] { return mat->GetTexture("_MainTex") != nullptr; }));
  EXPECT_EQ(mat->GetTexture("_MainTex")->name(), "logo_jp");
  EXPECT_EQ(TextureOf(go), "logo_jp");
  EXPECT_EQ(go->GetComponent<Label>()->text(), "ゲーム開始");
}

}  // namespace
