#include "platform/render/Material.h"

#include <gtest/gtest.h>

#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"
#include "platform/core/PlayerLoop.h"
#include "platform/render/Shader.h"

using namespace platform;
using namespace platform::render;

namespace {

class MaterialTest : public ::testing::Test {
 protected:
  void SetUp() override { GlobalState::Reset(); }
  void TearDown() override { GlobalState::Reset(); }
  LogCapture log;
};

Shader* HalfTrans() {
  return Shader::Add("Custom/Other/HalfTrans", {{"_Color", ShaderPropertyType::Color},
                                                {"_MainTex", ShaderPropertyType::Texture},
                                                {"_Cutoff", ShaderPropertyType::Float}});
}

}  // namespace

TEST_F(MaterialTest, ShadersAreFoundByNameAndGiveMaterialsTheirProperties) {
  EXPECT_EQ(Shader::Find("Custom/Other/HalfTrans"), nullptr);
  Shader* shader = HalfTrans();
  ASSERT_EQ(Shader::Find("Custom/Other/HalfTrans"), shader);
  EXPECT_EQ(shader->name(), "Custom/Other/HalfTrans");

  auto m = Material::Create("glass", shader);
  EXPECT_EQ(m->shader(), shader);
  EXPECT_TRUE(m->HasProperty("_Color") && m->HasProperty("_MainTex") && m->HasProperty("_Cutoff"));
  EXPECT_FALSE(m->HasProperty("_TintColor"));
  EXPECT_EQ(m->color(), Color::white());
  EXPECT_EQ(m->GetFloat("_Cutoff"), 0.0f);

  m->SetColor("_TintColor", Color::black());
  EXPECT_TRUE(log.Contains("glass has no colour property '_TintColor'"));
  EXPECT_EQ(m->GetColor("_TintColor"), Color::black()) << "what a missing property reads as";

  // Declaring the name again: Find gives the new shader, the material keeps its own.
  Shader* again = Shader::Add("Custom/Other/HalfTrans", {});
  EXPECT_EQ(Shader::Find("Custom/Other/HalfTrans"), again);
  EXPECT_EQ(m->shader(), shader);

  GlobalState::Reset();
  EXPECT_EQ(Shader::Find("Custom/Other/HalfTrans"), nullptr);
  ASSERT_NE(Shader::Find("Standard"), nullptr) << "the built-in shader stays";
  EXPECT_NE(Shader::Find("Standard")->FindProperty("_Color"), nullptr);
}

TEST_F(MaterialTest, TryingAWriteTakesOnlyAPropertyOfThatKindAndNeverWarns) {
  auto m = Material::Create("glass", HalfTrans());
  struct Case {
    const char* property;
    bool color;  // else a float write
    bool taken;
  } cases[] = {
      {"_Color", true, true},   {"_Cutoff", false, true}, {"_TintColor", true, false},
      {"_Cutoff", true, false}, {"_Color", false, false}, {"_MainTex", true, false},
  };
  for (const Case& c : cases) {
    const uint64_t before = m->writeCount();
    const bool taken = c.color ? m->TrySetColor(c.property, Color(0.5f, 0, 0, 1)) : m->TrySetFloat(c.property, 0.25f);
    EXPECT_EQ(taken, c.taken) << c.property << (c.color ? " colour" : " float");
    EXPECT_EQ(m->writeCount(), before + (c.taken ? 1 : 0)) << c.property;
  }
  EXPECT_EQ(m->color(), Color(0.5f, 0, 0, 1));
  EXPECT_EQ(m->GetFloat("_Cutoff"), 0.25f);
  EXPECT_FALSE(m->HasProperty("_TintColor")) << "a refused write adds nothing";
  EXPECT_EQ(log.size(), 0u);
}

TEST_F(MaterialTest, ASwitchedShaderKeepsTheValuesItShares) {
  auto wall = Material::Create("wall", Shader::Find("Standard"));
  wall->set_color({0.2f, 0.3f, 0.4f, 1});
  Texture2D* noTexture = nullptr;
  wall->SetTexture("_MainTex", noTexture);

  auto copy = Material::Create(*wall);
  EXPECT_EQ(copy->name(), "wall") << "a plain copy keeps the name";
  copy->set_shader(HalfTrans());
  EXPECT_EQ(copy->color(), (Color{0.2f, 0.3f, 0.4f, 1})) << "kept: both shaders have _Color";
  EXPECT_TRUE(copy->HasProperty("_Cutoff")) << "added at its default";
  EXPECT_EQ(wall->shader(), Shader::Find("Standard")) << "the original is untouched";
  EXPECT_FALSE(wall->HasProperty("_Cutoff"));

  copy->set_color(Color::clear());
  EXPECT_EQ(wall->color(), (Color{0.2f, 0.3f, 0.4f, 1}));

  copy->set_shader(Shader::Add("Unlit/Texture", {{"_MainTex", ShaderPropertyType::Texture}}));
  EXPECT_FALSE(copy->HasProperty("_Color")) << "what the new shader does not declare is dropped";

  copy->set_shader(nullptr);
  EXPECT_TRUE(log.Contains("cannot take a null shader"));
  EXPECT_EQ(copy->shader(), Shader::Find("Unlit/Texture"));

  EXPECT_EQ(Material::Instantiate(*wall)->name(), "wall (Instance)");
}

TEST_F(MaterialTest, TheLibrarySharesMaterialsByNameUntilAReset) {
  Material* a = MaterialLibrary::FindOrCreate("stone");
  EXPECT_EQ(MaterialLibrary::FindOrCreate("stone"), a);
  EXPECT_EQ(a->shader(), Shader::Find("Standard"));
  EXPECT_EQ(MaterialLibrary::Find("brick"), nullptr);

  Material* glass = MaterialLibrary::Add(Material::Create("glass", HalfTrans()));
  EXPECT_EQ(MaterialLibrary::FindOrCreate("glass"), glass) << "an added material is what scenes get";

  Ref<Material> kept(a);
  GlobalState::Reset();
  EXPECT_FALSE(kept);
  EXPECT_EQ(MaterialLibrary::Find("stone"), nullptr);
}
