#include "tools/battle_anim/FeatureView.h"

#include <gtest/gtest.h>

#include "platform/assets/Instantiate.h"
#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Transform.h"
#include "platform/toolkit/UIFold.h"
#include "tools/battle_anim/ViewTemplates.h"

using namespace Vexor::BattleAniEditor;
using platform::GameObject;
using platform::Ref;
using platform::toolkit::UIFold;

namespace {

class FeatureViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::GlobalState::Reset();
    RegisterViewComponents();
    container = GameObject::Create("Container_UI");
    go = platform::Instantiate(prefab.get(), container->transform());
    ASSERT_NE(go, nullptr);
    view = go->GetComponent<FeatureView>();
    ASSERT_NE(view, nullptr);
    mono = view->Mono();
    ASSERT_NE(mono, nullptr);
  }
  void TearDown() override { platform::GlobalState::Reset(); }

  void Play(const std::string& arg) {
    OtherEvent e;
    e.oType = 1;
    e.arg = arg;
    view->Play(e);
  }
  std::string Shown() const {
    const bool left = mono->leftNodeGo->activeSelf(), right = mono->rightNodeGo->activeSelf();
    return left && right ? "both" : left ? "left" : right ? "right" : "none";
  }

  std::shared_ptr<GameObject> prefab = MakeFeatureTemplate();
  GameObject* container = nullptr;
  GameObject* go = nullptr;
  FeatureView* view = nullptr;
  Vexor::FeatureViewMono* mono = nullptr;
};

TEST_F(FeatureViewTest, TheTrimmedArgOneIsTheLeftSideAnythingElseTheRight) {
  const struct {
    const char* arg;
    const char* shown;
  } rows[] = {
      {"1", "left"},
      {" 1 ", "left"},
      {"\t1\r\n", "left"},
      {"\xE3\x80\x80"
       "1",
       "left"},
      {"2", "right"},
      {"left", "right"},
      {"", "right"},
      {"11", "right"},
      {"1 1", "right"},
      {"01", "right"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::Message() << '"' << row.arg << '"');
    mono->leftNodeGo->SetActive(true);
    mono->rightNodeGo->SetActive(true);
    Play(row.arg);
    EXPECT_EQ(Shown(), row.shown) << "the other side is hidden first";
  }
}

TEST_F(FeatureViewTest, PlayByDirOpensTheBannersFoldAtOnceAndLetsItFoldAway) {
  auto* fold = mono->rightNodeGo->GetComponent<UIFold>();
  ASSERT_NE(fold, nullptr);
  view->PlayByDir(false);
  EXPECT_EQ(Shown(), "right");
  EXPECT_FLOAT_EQ(fold->proportion, 1);
  EXPECT_FLOAT_EQ(fold->target_proportion, 0);
  EXPECT_TRUE(fold->isPlay);
  EXPECT_FALSE(mono->leftNodeGo->GetComponent<UIFold>()->isPlay);

  view->PlayByDir(true);
  EXPECT_EQ(Shown(), "both") << "PlayByDir alone hides nothing";

  platform::Object::DestroyImmediate(mono->leftNodeGo->GetComponent<UIFold>());
  mono->leftNodeGo->SetActive(false);
  view->PlayByDir(true);
  EXPECT_TRUE(mono->leftNodeGo->activeSelf()) << "a banner without a fold is just shown";
}

TEST_F(FeatureViewTest, TheBannerGoesAfterTwoSecondsCountedFromTheLastPlay) {
  platform::FixedStepDriver driver(0.25);
  Ref<GameObject> handle = go;
  driver.Step(12);
  ASSERT_TRUE(handle) << "idle until Play";
  Play("1");
  driver.Step(6);
  Play("2");
  driver.Step(8);
  EXPECT_TRUE(handle) << "2.0 seconds since the second Play";
  driver.Step();
  EXPECT_FALSE(handle);
}

}  // namespace
