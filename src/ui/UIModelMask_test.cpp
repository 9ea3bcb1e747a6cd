/*
 * Tests both model masks by stepping frames and reading "_Area" and "_IsUIMask" back from the
 * renderers' materials. MaskTest builds a UI root and a clipping panel, and its Model helper hangs
 * a renderer with a chosen shader below an object; MultiMaskTest adds an outer target panel and an
 * inner one. A mask's panel and root have to be in place before the first step, because the masks
 * look them up or check them in Start.
 */
#include "ui/UIModelMask.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "lua_host/PanelManager.h"
#include "platform/assets/Instantiate.h"
#include "platform/assets/Template.h"
#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Transform.h"
#include "platform/json/Json.h"
#include "platform/render/Components.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/testing/Files.h"
#include "platform/toolkit/Panel.h"
#include "platform/toolkit/Polygon.h"
#include "platform/toolkit/UIRoot.h"
#include "ui/Radar.h"
#include "ui/RenderModelTools.h"
#include "ui/UIModelMultiMask.h"
#include "ui/UIParticleScale.h"
#include "ui/UiComponents.h"

using namespace platform;
using platform::toolkit::Panel;

namespace {

// Compares within 1e-4, since the rectangles come out of float arithmetic.
void ExpectArea(Vector4 a, Vector4 b, const std::string& what = "") {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
  EXPECT_NEAR(a.w, b.w, 1e-4f) << what;
}

// A UI root laid out for 1080 units and a soft-clipping panel holding three
// models: one with the model shader, one inactive with it, one plain.
class MaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalState::Reset();
    driver = std::make_unique<FixedStepDriver>(0.02);
    // The shaders have to be installed before Model asks Shader::Find for them.
    InstallUiShaders();
    rootGo = GameObject::Create("UIRoot");
    root = rootGo->AddComponent<toolkit::UIRoot>();
    // Only the multi mask reads this scale; UIModelMask scales by the root's manual height
    // instead.
    rootGo->transform()->set_localScale({0.5f, 0.5f, 1});
    panelGo = GameObject::Create("clip");
    panelGo->transform()->set_position({0.5f, -0.25f, 0});
    panel = panelGo->AddComponent<Panel>();
    panel->clipping = Panel::Clipping::SoftClip;
    panel->baseClipCenter = {10, 20};
    panel->baseClipSize = {400, 300};
  }
  void TearDown() override { GlobalState::Reset(); }

  render::Renderer* Model(GameObject* parent, const std::string& name, const char* shader) {
    auto* r = parent->CreateChild(name)->AddComponent<render::MeshRenderer>();
    // The vector keeps a shared owner of each material, as the renderer is given a raw pointer.
    materials.push_back(render::Material::Create(name, render::Shader::Find(shader)));
    r->set_sharedMaterials({materials.back().get()});
    return r;
  }
  static const render::Material* Own(render::Renderer* r) { return r->material(); }

  GameObject* rootGo = nullptr;
  toolkit::UIRoot* root = nullptr;
  GameObject* panelGo = nullptr;
  Panel* panel = nullptr;
  std::vector<std::shared_ptr<render::Material>> materials;
  std::unique_ptr<FixedStepDriver> driver;
};

// Spelled out apart from UIModelMask::kModelShader, so a change to only one of the two makes the
// tests fail.
constexpr const char* kModel = "Beffio/Upgrade Clear Coat/Mecha - Metallic";

TEST_F(MaskTest, TheModelMaskGivesItsModelsThePanelsClipRectangleInWorldUnits) {
  render::Renderer* model = Model(panelGo, "mecha", kModel);
  render::Renderer* hidden = Model(panelGo, "hidden", kModel);
  hidden->gameObject()->SetActive(false);
  render::Renderer* plain = Model(panelGo, "plain", "Standard");
  auto* mask = panelGo->AddComponent<UIModelMask>();
  driver->Step();
  // The fixture does not set manualHeight, so these numbers rely on the root's default being 1080.
  const float k = 2.0f / 1080;
  // Centre (10, 20) and size 400 x 300 give the edges -190, -130, 210 and 170 before scaling.
  const Vector4 expected(0.5f + (10 - 200) * k, -0.25f + (20 - 150) * k, 0.5f + (10 + 200) * k,
                         -0.25f + (20 + 150) * k);
  for (render::Renderer* r : {model, hidden}) {
    ExpectArea(r->material()->GetVector("_Area"), expected, r->name());
    EXPECT_EQ(r->material()->GetFloat("_IsUIMask"), 1) << r->name();
  }
  EXPECT_NE(model->material(), materials[0].get()) << "each renderer's own copy";
  EXPECT_EQ(materials[0]->GetFloat("_IsUIMask"), 0) << "the shared material is left alone";
  EXPECT_FALSE(plain->material()->HasProperty("_Area"));
  // The two are "mecha" and "hidden"; the shader of "plain" is not among the names searched for.
  EXPECT_EQ(mask->m_mats.size(), 2u);
  EXPECT_EQ(mask->m_uiRoot.get(), root);

  // An offset of 54 moves xMin by 54 * 2 / 1080 = 0.1.
  panel->clipOffset = {54, 0};  // a scroll moves the region
  driver->Step();
  EXPECT_NEAR(model->material()->GetVector("_Area").x, expected.x + 54 * k, 1e-4f) << "every frame";
}

TEST_F(MaskTest, AViewFromItsTemplateMasksItsModelWithTheSavedClipRegion) {
  // The view of testdata/model_view.json: a soft-clipping panel with a mask,
  // a model, a stand, a chart, a radar and a model camera.
  RegisterUiComponents();
  render::RegisterComponents();
  render::MaterialLibrary::Add(render::Material::Create("mecha_body", render::Shader::Find(kModel)));
  auto doc = ParseJson(platform::testing::ReadFile(std::filesystem::path(TESTDATA_DIR) / "model_view.json"));
  ASSERT_TRUE(doc.ok());
  ASSERT_TRUE(CheckTemplateJson(*doc));
  auto tpl = BuildTemplate(*doc, "hero_view", "test");
  GameObject* view = Instantiate(tpl.get());
  ASSERT_NE(view, nullptr);
  // The view is moved before its first frame, so the rectangle is already worked out around (-1,
  // 1).
  view->transform()->set_position({-1, 1, 0});
  driver->Step();
  const float k = 2.0f / 1080;
  // The region's centre is (10, -10) here, which gives the edges -190, -160, 210 and 140 before
  // scaling.
  const Vector4 expected(-1 + (10 - 200) * k, 1 + (-10 - 150) * k, -1 + (10 + 200) * k, 1 + (-10 + 150) * k);
  auto* mecha = view->transform()->Find("mecha")->gameObject()->GetComponent<render::MeshRenderer>();
  ExpectArea(mecha->material()->GetVector("_Area"), expected, "the clip offset moves the saved region");
  EXPECT_EQ(mecha->material()->GetFloat("_IsUIMask"), 1);
  auto* stand = view->transform()->Find("stand")->gameObject()->GetComponent<render::MeshRenderer>();
  EXPECT_FALSE(stand->material()->HasProperty("_Area")) << "a plain material is left alone";

  auto* chart = view->transform()->Find("chart")->gameObject()->GetComponent<toolkit::Polygon>();
  ASSERT_NE(chart, nullptr);
  EXPECT_FLOAT_EQ(chart->muti, 2);
  EXPECT_NEAR(chart->LinePos[0].y, 86.60254f * 0.5f * 0.5f * 2, 1e-3f) << "hp 0.5 at muti 2";
  EXPECT_EQ(chart->meshMaterial()->renderQueue(), 3050);
  EXPECT_FLOAT_EQ(view->transform()->Find("radar")->gameObject()->GetComponent<Radar>()->scale, 2);
  auto* camera = view->transform()->Find("camera")->gameObject()->GetComponent<RenderModelTools>();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->texWidth, 512);
  EXPECT_EQ(camera->texHeight, 256);
  EXPECT_TRUE(camera->cache);
  EXPECT_EQ(camera->loaderFile, "heroTexture");
  EXPECT_NE(view->transform()->Find("fx")->gameObject()->GetComponent<UIParticleScale>(), nullptr);
}

TEST_F(MaskTest, ThePanelManagersRootComesFirstAndAHeightOfZeroWritesNothing) {
  GameObject* other = GameObject::Create("otherRoot");
  auto* managerRoot = other->AddComponent<toolkit::UIRoot>();
  managerRoot->manualHeight = 540;
  LogCapture quiet;
  auto* manager = GameObject::Create("Engine")->AddComponent<Corvane::PanelManager>();
  // The root must be set before the step, because Start asks MaskUIRoot once and keeps the answer.
  manager->mUIRoot = managerRoot;
  render::Renderer* model = Model(panelGo, "mecha", kModel);
  panelGo->AddComponent<UIModelMask>();
  driver->Step();
  // The manager's root adds 210 * 2 / 540, about 0.78, to the panel's x; the scene's "UIRoot" at
  // 1080 would add only half of that.
  EXPECT_NEAR(model->material()->GetVector("_Area").z, 0.5f + 210 * (2.0f / 540), 1e-4f);

  // The height is read every frame, so the change counts in the next step without a new Start.
  managerRoot->manualHeight = 0;
  // The rectangle written by the first step is wiped, so that any write in the next one would
  // show.
  model->material()->SetVector("_Area", {});
  driver->Step();
  ExpectArea(model->material()->GetVector("_Area"), {}, "no scale from a root of no height");
}

TEST_F(MaskTest, AMaskWithoutAClippingPanelOrARootStopsAtStart) {
  struct Case {
    const char* name;
    bool panel, softClip, root;
    const char* error;
  } cases[] = {
      {"no panel", false, false, true, "Cann't find the right UIPanel"},
      {"no clipping", true, false, true, "Don't need to clip"},
      {"no root", true, true, false, nullptr},
  };
  for (const Case& c : cases) {
    // Each case needs an empty scene: in the one without a root, the fixture's "UIRoot" would
    // otherwise be found by name.
    GlobalState::Reset();
    driver = std::make_unique<FixedStepDriver>(0.02);
    InstallUiShaders();
    if (c.root) GameObject::Create("UIRoot")->AddComponent<toolkit::UIRoot>();
    GameObject* go = GameObject::Create("view");
    if (c.panel) go->AddComponent<Panel>()->clipping = c.softClip ? Panel::Clipping::SoftClip : Panel::Clipping::None;
    render::Renderer* model = Model(go, "mecha", kModel);
    // The capture begins after the scene is built, so the silent case counts only messages from
    // adding the mask and stepping it.
    LogCapture log;
    go->AddComponent<UIModelMask>();
    // The second step checks that Update still writes nothing in a frame after the failed start.
    driver->Step(2);
    if (c.error != nullptr)
      EXPECT_TRUE(log.Contains(LogType::Error, c.error)) << c.name;
    else
      EXPECT_EQ(log.size(), 0u) << c.name << ": nothing said";
    EXPECT_EQ(model->material()->GetFloat("_IsUIMask"), 0) << c.name;
  }
}

// The target panel at (3, 4) clips 400 x 400 around its origin; the model's
// own panel sits inside it and clips 300 x 100. The root's x scale is 0.5.
class MultiMaskTest : public MaskTest {
 protected:
  void SetUp() override {
    // The base set-up comes first because it resets the global state; objects made before it would
    // not outlast the reset.
    MaskTest::SetUp();
    targetGo = GameObject::Create("outer");
    targetGo->transform()->set_position({3, 4, 0});
    target = targetGo->AddComponent<Panel>();
    target->clipping = Panel::Clipping::SoftClip;
    target->baseClipSize = {400, 400};
    innerGo = targetGo->CreateChild("inner");
    auto* own = innerGo->AddComponent<Panel>();
    own->clipping = Panel::Clipping::SoftClip;
    own->baseClipSize = {300, 100};
  }
  GameObject* targetGo = nullptr;
  Panel* target = nullptr;
  GameObject* innerGo = nullptr;
};

TEST_F(MultiMaskTest, TheRectangleIsTheOverlapOfBothRegionsScaledAndPlacedAtTheTarget) {
  // At x = 100 the inner region reaches past the target's right edge, 250 against 200, while its
  // other three edges stay inside.
  innerGo->transform()->set_localPosition({100, 0, 0});
  render::Renderer* mecha = Model(innerGo, "mecha", kModel);
  render::Renderer* mask = Model(innerGo, "mask", "Mobile/Color Mask");
  render::Renderer* plain = Model(innerGo, "plain", "Standard");
  auto* multi = innerGo->AddComponent<UIModelMultiMask>();
  // Assigned after the component is added but before the step in which Start checks it.
  multi->m_targetPanel = target;
  driver->Step();
  // Own region x -50..250, y -50..50; the target's -200..200 both ways.
  const Vector4 expected(-50 * 0.5f + 3, -50 * 0.5f + 4, 200 * 0.5f + 3, 50 * 0.5f + 4);
  ExpectArea(mecha->material()->GetVector("_Area"), expected, "model shader");
  ExpectArea(mask->material()->GetVector("_Area"), expected, "colour mask shader");
  EXPECT_EQ(mask->material()->GetFloat("_IsUIMask"), 1);
  EXPECT_FALSE(plain->material()->HasProperty("_IsUIMask"));
  EXPECT_EQ(multi->m_SelfPanel.get(), innerGo->GetComponent<Panel>());
}

TEST_F(MultiMaskTest, AnOwnPanelOutsideTheTargetGivesAnEmptyRectangle) {
  // The inner region now spans x 350..650, wholly to the right of the target's edge at 200.
  innerGo->transform()->set_localPosition({500, 0, 0});
  render::Renderer* mecha = Model(innerGo, "mecha", kModel);
  innerGo->AddComponent<UIModelMultiMask>()->m_targetPanel = target;
  driver->Step();
  const Vector4 area = mecha->material()->GetVector("_Area");
  // The crossed edges are handed on as they are, 178 for xMin and 103 for xMax, rather than being
  // clamped or left out.
  EXPECT_GT(area.x, area.z) << "xMin beyond xMax: nothing shows";
  EXPECT_FLOAT_EQ(area.x, 350 * 0.5f + 3);
  EXPECT_FLOAT_EQ(area.z, 200 * 0.5f + 3);
}

TEST_F(MultiMaskTest, WithoutATargetOrWithOneThatDoesNotClipItStops) {
  render::Renderer* mecha = Model(innerGo, "mecha", kModel);
  LogCapture log;
  // No target is assigned here, so the check for a missing panel fails although the object has a
  // panel of its own.
  innerGo->AddComponent<UIModelMultiMask>();
  // Switched off before the step, so that the second mask's Start finds a target that does not
  // clip and gives the other message.
  target->clipping = Panel::Clipping::None;
  GameObject* second = targetGo->CreateChild("second");
  second->AddComponent<Panel>();
  second->AddComponent<UIModelMultiMask>()->m_targetPanel = target;
  driver->Step();
  EXPECT_TRUE(log.Contains(LogType::Error, "Cann't find the right UIPanel"));
  EXPECT_TRUE(log.Contains(LogType::Error, "Don't need to clip"));
  EXPECT_EQ(mecha->material()->GetFloat("_IsUIMask"), 0);
}

}  // namespace
