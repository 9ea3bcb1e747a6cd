#include "tools/battle_anim/BattleResultView.h"

#include <gtest/gtest.h>

#include "platform/assets/Instantiate.h"
#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "tools/battle_anim/ViewTemplates.h"

using namespace Vexor::BattleAniEditor;
using platform::GameObject;
using platform::Ref;

namespace {

class BattleResultViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::GlobalState::Reset();
    RegisterViewComponents();
    container = GameObject::Create("Container_UI");
    container->transform()->set_position({100, 50, 7});
    go = platform::Instantiate(prefab.get(), container->transform());
    ASSERT_NE(go, nullptr);
    view = go->GetComponent<BattleResultView>();
    ASSERT_NE(view, nullptr);
    mono = view->Mono();
    ASSERT_NE(mono, nullptr);
  }
  void TearDown() override { platform::GlobalState::Reset(); }

  void Play(int32_t atkResult, int32_t hurtType, float x = 0, float y = 0) {
    data.atk_result = atkResult;
    view->Play(nullptr, data, hurtType, x, y);
  }
  // The name of the one caption shown, "" for none, "several" for more.
  std::string Shown() const {
    std::string shown;
    for (auto* lb : {mono->damage_lb.get(), mono->boom_lb.get(), mono->miss_lb.get(), mono->ghostShadow_lb.get(),
                     mono->particles_lb.get()}) {
      if (!lb->gameObject()->activeSelf()) continue;
      shown = shown.empty() ? lb->gameObject()->name() : "several";
    }
    return shown;
  }

  std::shared_ptr<GameObject> prefab = MakeBattleResultTemplate();
  BattleAniData data;
  GameObject* container = nullptr;
  GameObject* go = nullptr;
  BattleResultView* view = nullptr;
  Vexor::BattleResultViewMono* mono = nullptr;
};

TEST_F(BattleResultViewTest, OneCaptionByResultAndDodge) {
  ASSERT_EQ(Shown(), "several") << "the template shows them all until Play";
  const struct {
    int32_t atkResult, hurtType;
    const char* shown;
  } rows[] = {
      {1, 1, "damage_lb"},
      {5, 1, "damage_lb"},
      {6, 3, "damage_lb"},
      {7, 2, "damage_lb"},
      {8, 1, "damage_lb"},
      {2, 1, "miss_lb"},
      {2, 0, "miss_lb"},
      {2, 2, "ghostShadow_lb"},
      {2, 3, "particles_lb"},
      {2, 4, "miss_lb"},
      {3, 1, "boom_lb"},
      {3, 3, "boom_lb"},
      {4, 1, ""},
      {9, 2, ""},
      {0, 1, ""},
      {10, 1, ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.atkResult << "/" << row.hurtType);
    Play(row.atkResult, row.hurtType);
    EXPECT_EQ(Shown(), row.shown);
  }
}

TEST_F(BattleResultViewTest, TheCaptionGoesToTheWorldPointGiven) {
  Play(1, 1, -3.5f, 2.25f);
  EXPECT_EQ(mono->damageGo->transform()->position(), (platform::Vector3{-3.5f, 2.25f, 0}));
  EXPECT_EQ(go->transform()->localPosition(), (platform::Vector3{0, 0, 0})) << "only damageGo moves";
}

TEST_F(BattleResultViewTest, RemovedInTheFirstFrameItsCountIsAboveTwoSeconds) {
  platform::FixedStepDriver driver(0.5);
  Ref<GameObject> handle = go;
  driver.Step(6);
  ASSERT_TRUE(handle) << "idle until Play";

  Play(4, 1);  // a parry: no caption, and it still goes
  driver.Step(4);
  EXPECT_TRUE(handle) << "exactly 2.0 seconds stays one more frame";
  driver.Step();
  EXPECT_FALSE(handle);
}

TEST_F(BattleResultViewTest, ASecondPlayRestartsTheCountAndTheClockIsGameTime) {
  platform::FixedStepDriver driver(0.5);
  Ref<GameObject> handle = go;
  Play(1, 1);
  driver.Step(3);
  Play(3, 1);
  driver.Step(4);
  EXPECT_TRUE(handle) << "2.0 seconds since the second Play";
  platform::Time::set_timeScale(2);
  driver.Step();
  EXPECT_FALSE(handle);

  // At double speed a new one goes after 1.25 real seconds.
  GameObject* second = platform::Instantiate(prefab.get(), container->transform());
  Ref<GameObject> secondHandle = second;
  second->GetComponent<BattleResultView>()->Play(nullptr, data, 1, 0, 0);
  driver.Step(2);
  EXPECT_TRUE(secondHandle);
  driver.Step();
  EXPECT_FALSE(secondHandle);
}

TEST_F(BattleResultViewTest, AViewWithoutItsHolderStillCountsAndGoes) {
  platform::LogCapture log;
  GameObject* bare = GameObject::Create("bare");
  Ref<GameObject> handle = bare;
  auto* lone = bare->AddComponent<BattleResultView>();
  lone->Play(nullptr, data, 1, 1, 1);
  platform::FixedStepDriver driver(1.5);
  driver.Step(2);
  EXPECT_FALSE(handle);
  EXPECT_TRUE(log.Contains(platform::LogType::Error, "no Vexor.BattleResultViewMono on \"bare\""));
}

}  // namespace
