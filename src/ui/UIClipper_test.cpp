/*
 * Runs UIClipper under a fixed 0.1 s frame and reads the results back from the effects' materials.
 * The fixture builds a root and a soft-clipping panel; each test adds effects through Effect
 * before the clipper, then steps the driver so that Start and the timer run as in play.
 */
#include "ui/UIClipper.h"

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Invoke.h"
#include "platform/core/LogCapture.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/toolkit/Panel.h"
#include "platform/toolkit/UIRoot.h"
#include "ui/UiComponents.h"

using namespace platform;
using platform::render::Shader;
using platform::toolkit::Panel;

namespace {

// The root stands at (10, 0) and is laid out for 540 units (k = 2 / 540);
// the panel stands 1 right and 2 up of it and clips 540 x 270.
class UIClipperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalState::Reset();
    driver = std::make_unique<FixedStepDriver>(0.1);
    InstallUiShaders();
    GameObject* rootGo = GameObject::Create("UIRoot");
    // A root away from the origin makes the area come out wrong if its position were not
    // subtracted.
    rootGo->transform()->set_position({10, 0, 0});
    rootGo->AddComponent<toolkit::UIRoot>()->manualHeight = 540;
    panelGo = GameObject::Create("fx");
    panelGo->transform()->set_position({11, 2, 0});
    panel = panelGo->AddComponent<Panel>();
    panel->clipping = Panel::Clipping::SoftClip;
    panel->baseClipSize = {540, 270};
  }
  void TearDown() override { GlobalState::Reset(); }

  // Builds a child of the panel with its own material, so a shader swap on one effect cannot show
  // up on another.
  render::Material* Effect(const std::string& name, const char* shader, bool active = true) {
    GameObject* go = panelGo->CreateChild(name);
    go->SetActive(active);
    materials.push_back(render::Material::Create(name, Shader::Find(shader)));
    go->AddComponent<render::MeshRenderer>()->set_sharedMaterials({materials.back().get()});
    return materials.back().get();
  }

  GameObject* panelGo = nullptr;
  Panel* panel = nullptr;
  // Holds a share of each material, which keeps the raw pointers returned by Effect valid for the
  // whole test.
  std::vector<std::shared_ptr<render::Material>> materials;
  std::unique_ptr<FixedStepDriver> driver;
};

TEST_F(UIClipperTest, TheStockParticleShadersAreSwappedAndEveryMaterialTakesTheArea) {
  render::Material* additive = Effect("glow", "Particles/Additive");
  render::Material* blend = Effect("smoke", "Particles/Blend");
  // This one already has the clip shader: no swap applies, yet it must still receive the area.
  render::Material* clipped = Effect("done", "Clip/Particles Blend");
  render::Material* plain = Effect("plain", "Standard");
  render::Material* hidden = Effect("hidden", "Particles/Additive", false);
  LogCapture log;
  panelGo->AddComponent<UIClipper>();
  driver->Step(2);  // started in the first frame, stepped early in the next
  EXPECT_EQ(additive->shader(), Shader::Find("Clip/Particles Additive"));
  EXPECT_EQ(blend->shader(), Shader::Find("Clip/Particles Blend"));
  // With k = 2 / 540 the half sizes are 270k = 1 and 135k = 0.5. Around the panel's place (1, 2)
  // that gives x from 0 to 2 and y from 1.5 to 2.5, stored as both minimums, then both maximums.
  const Vector4 area(0, 1.5f, 2, 2.5f);
  for (render::Material* m : {additive, blend, clipped}) {
    const Vector4 a = m->GetVector("_Area");
    EXPECT_NEAR(a.x, area.x, 1e-4f) << m->name();
    EXPECT_NEAR(a.y, area.y, 1e-4f) << m->name();
    EXPECT_NEAR(a.z, area.z, 1e-4f) << m->name();
    EXPECT_NEAR(a.w, area.w, 1e-4f) << m->name();
  }
  EXPECT_EQ(plain->shader(), Shader::Find("Standard"));
  EXPECT_FALSE(plain->HasProperty("_Area"));
  EXPECT_EQ(hidden->shader(), Shader::Find("Particles/Additive")) << "only active effects";
  EXPECT_FALSE(log.Contains(LogType::Warning, "_Area")) << "a material without the area takes nothing, quietly";
}

TEST_F(UIClipperTest, TheStepRunsAtOnceThenEveryHalfSecondUntilDestroyed) {
  render::Material* fx = Effect("glow", "Particles/Additive");
  auto* clipper = panelGo->AddComponent<UIClipper>();
  // The panel moves one unit a frame; each step writes the place it saw.
  std::vector<int> stepFrames;
  // Lies far from any left edge the panel reaches, so the first written area counts as a change.
  float last = -1000;
  for (int frame = 1; frame <= 12; ++frame) {
    // Frame 2 puts the panel at x = 13, 3 right of the root, so the left edge written is 2; frame
    // 7 gives 7.
    panelGo->transform()->set_position({11.0f + static_cast<float>(frame), 2, 0});
    driver->Step();
    const float x = fx->GetVector("_Area").x;
    // The stock shader lacks the property, so frames before the first swap are not counted.
    if (fx->HasProperty("_Area") && x != last) stepFrames.push_back(frame);
    last = x;
  }
  EXPECT_EQ(stepFrames, (std::vector<int>{2, 7, 12})) << "the frame after the start, then every 0.5 s (5 frames)";
  EXPECT_TRUE(Invoker::IsInvoking(clipper));
  Object::Destroy(clipper);
  // The step lets the destruction go through, so OnDestroy has cancelled the timer before the
  // check.
  driver->Step();
  EXPECT_FALSE(Invoker::IsInvoking(clipper));
}

TEST_F(UIClipperTest, APanelThatDoesNotClipStopsItWithAnError) {
  render::Material* fx = Effect("glow", "Particles/Additive");
  panel->clipping = Panel::Clipping::None;
  LogCapture log;
  auto* clipper = panelGo->AddComponent<UIClipper>();
  // Six frames make 0.6 s, longer than one period, so a timer started despite the error would have
  // swapped the shader by now.
  driver->Step(6);
  EXPECT_TRUE(log.Contains(LogType::Error, "Don't need to clip"));
  EXPECT_FALSE(Invoker::IsInvoking(clipper));
  EXPECT_EQ(fx->shader(), Shader::Find("Particles/Additive"));
}

}  // namespace
