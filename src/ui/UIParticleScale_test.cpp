/*
 * Compares the scales written at start with the recorded ones on two wide screens, a 4:3 one and
 * one without height.
 */
#include "ui/UIParticleScale.h"

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Screen.h"
#include "platform/render/ParticleSystem.h"

using namespace platform;

namespace {

TEST(UIParticleScaleTest, NarrowScreensShrinkTheRecordedScalesAndWideOnesKeepThem) {
  struct Case {
    int width, height;
    float factor;
  } cases[] = {{1920, 1080, 1}, {2560, 1080, 1}, {1024, 768, 1.333333f / 1.775f}, {100, 0, 1}};
  // 100 / 0 in floats is infinity, which is not below kWideRatio, so that screen expects factor 1.
  for (const Case& c : cases) {
    GlobalState::Reset();
    Screen::width = c.width;
    Screen::height = c.height;
    GameObject* root = GameObject::Create("effect");
    GameObject* spark = root->CreateChild("spark");
    spark->transform()->set_localScale({2, 2, 2});
    spark->AddComponent<render::ParticleSystem>();
    GameObject* hidden = root->CreateChild("hidden");
    hidden->SetActive(false);
    hidden->AddComponent<render::ParticleSystem>();
    // Destroyed after Awake recorded it, so Start meets an empty reference and must go on past it.
    GameObject* gone = root->CreateChild("gone");
    gone->AddComponent<render::ParticleSystem>();
    auto* scale = root->AddComponent<UIParticleScale>();
    // Awake has already run inside AddComponent, so the records can be read before the first step.
    ASSERT_EQ(scale->scaleDatas.size(), 3u) << "inactive ones included";
    EXPECT_EQ(scale->scaleDatas[0].beginScale, Vector3(2, 2, 2));
    spark->transform()->set_localScale({5, 5, 5});  // recorded when made, not at start
    Object::DestroyImmediate(gone);
    FixedStepDriver driver(0.02);
    driver.Step();
    const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
    // On 1024 x 768 the recorded 2 becomes 2 x 0.751 = 1.502.
    EXPECT_NEAR(spark->transform()->localScale().x, 2 * c.factor, 1e-4f) << what;
    EXPECT_NEAR(hidden->transform()->localScale().y, c.factor, 1e-4f) << what;
  }
  EXPECT_NEAR(1.333333f / 1.775f, 0.751f, 1e-3f);
  GlobalState::Reset();
}

}  // namespace
