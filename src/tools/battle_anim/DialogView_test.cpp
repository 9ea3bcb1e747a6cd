#include "tools/battle_anim/DialogView.h"

#include <gtest/gtest.h>

#include "platform/assets/Instantiate.h"
#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Transform.h"
#include "tools/battle_anim/ViewTemplates.h"

using namespace Vexor::BattleAniEditor;
using platform::Color;
using platform::GameObject;
using platform::LogCapture;
using platform::LogType;

namespace {

constexpr Color kRed{1, 0, 0, 1};

// One dialog box made from its template under a UI container, as the player
// makes it.
class DialogViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::GlobalState::Reset();
    RegisterViewComponents();
    container = GameObject::Create("Container_UI");
    GameObject* go = platform::Instantiate(prefab.get(), container->transform());
    ASSERT_NE(go, nullptr);
    view = go->GetComponent<DialogView>();
    ASSERT_NE(view, nullptr);
    mono = view->Mono();
    ASSERT_NE(mono, nullptr);
  }
  void TearDown() override { platform::GlobalState::Reset(); }

  void PlayDemo(int32_t sjType, int32_t arg, bool reversed = false) {
    DialogEvent e;
    e.sjType = sjType;
    e.arg = arg;
    view->Play(e, reversed);
  }
  std::string content() const { return mono->content_lb->text(); }
  std::string name() const { return mono->name_lb->text(); }
  std::string icon() const { return mono->speaker_ico->spriteName; }
  Color tint() const { return mono->speaker_ico->color; }
  platform::Vector3 iconScale() const { return mono->speaker_ico->transform()->localScale(); }

  std::shared_ptr<GameObject> prefab = MakeDialogTemplate();
  GameObject* container = nullptr;
  DialogView* view = nullptr;
  Vexor::DialogViewMono* mono = nullptr;
};

TEST_F(DialogViewTest, TheHolderIsTheCopysOwnAndIsLookedUpAgainOnceDestroyed) {
  EXPECT_EQ(mono->content_lb->transform()->parent(), view->transform())
      << "the copy's references point into the copy, not the template";
  EXPECT_EQ(view->Mono(), mono) << "cached";
  platform::Object::DestroyImmediate(mono);
  auto* fresh = view->gameObject()->AddComponent<Vexor::DialogViewMono>();
  EXPECT_EQ(view->Mono(), fresh);
}

TEST_F(DialogViewTest, AttackLinesComeFromTheSecondCharacterOfATwoCharacterArg) {
  const struct {
    int32_t arg;
    const char* content;
    const char* warning;
  } rows[] = {
      {1, "看招!!", "arg:1,length:1"},
      {11, "攻击对话1", "arg:11,length:2"},
      {13, "攻击对话3", "arg:13,length:2"},
      {15, "攻击对话5", "arg:15,length:2"},
      {-4, "攻击对话4", "arg:-4,length:2"},
      {17, "超出五句台词了，导演！！！要加钱的！！！", "arg:17,length:2"},
      {10, "超出五句台词了，导演！！！要加钱的！！！", "arg:10,length:2"},
      {123, "看招!!", "arg:123,length:3"},
      {-12, "看招!!", "arg:-12,length:3"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.arg);
    LogCapture log;
    PlayDemo(2, row.arg);
    EXPECT_EQ(content(), row.content);
    EXPECT_EQ(name(), "攻击者");
    EXPECT_EQ(icon(), "morvelt_2");
    EXPECT_EQ(tint(), kRed);
    EXPECT_TRUE(log.Contains(LogType::Warning, row.warning));
  }
}

TEST_F(DialogViewTest, TheOtherDemoLinesByKindAndArg) {
  const struct {
    int32_t sjType, arg;
    const char *content, *name, *icon;
    Color tint;
  } rows[] = {
      {1, 0, "展示对话", "攻击者", "morvelt_1", Color::white()},
      {1, 77, "展示对话", "攻击者", "morvelt_1", Color::white()},
      {3, 5, "结算对话", "受击者", "morvelt_3", Color::black()},
      {4, 1, "你也想..", "【原攻击方】xxx", "morvelt_1", {1, 0.92156863f, 0.015686275f, 1}},
      {4, 2, "是的，菜刀已准备好。", "【援功者】主宰者", "morvelt_2", kRed},
      {4, 11, "哎哟~肚子疼..", "【原受击方】xxx", "morvelt_1", {0, 0, 1, 1}},
      {4, 12, "没办法，硬上吧。", "【援防者】小兵001", "morvelt_2", {0.5f, 0.5f, 0.5f, 1}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.sjType << "/" << row.arg);
    PlayDemo(row.sjType, row.arg);
    EXPECT_EQ(content(), row.content);
    EXPECT_EQ(name(), row.name);
    EXPECT_EQ(icon(), row.icon);
    EXPECT_EQ(tint(), row.tint);
  }
}

TEST_F(DialogViewTest, AnUnknownKindOrSupplyArgChangesNothingButStillMirrors) {
  view->Play("甲", "一句话", "morvelt_3", false);
  for (auto [sjType, arg] : {std::pair{4, 3}, std::pair{0, 1}, std::pair{5, 2}}) {
    SCOPED_TRACE(::testing::Message() << sjType << "/" << arg);
    PlayDemo(sjType, arg);
    EXPECT_EQ(content(), "一句话");
    EXPECT_EQ(name(), "甲");
    EXPECT_EQ(icon(), "morvelt_3");
    EXPECT_EQ(tint(), Color::white());
  }
  EXPECT_EQ(iconScale(), (platform::Vector3{1, 1, 1})) << "not reversed: the scale stays";
  PlayDemo(4, 3, true);
  EXPECT_EQ(iconScale(), (platform::Vector3{-1, 1, 1}));
  EXPECT_EQ(content(), "一句话");
  PlayDemo(1, 0, false);
  EXPECT_EQ(iconScale(), (platform::Vector3{-1, 1, 1})) << "a later unreversed line does not turn it back";
}

TEST_F(DialogViewTest, CallersTextsWithStandInsForEmptyOnesAlwaysInWhite) {
  LogCapture log;
  PlayDemo(2, 1);  // red first
  view->Play("", "", "", true);
  EXPECT_EQ(content(), "没有数据传入，资料不详...");
  EXPECT_EQ(name(), "资料不详...");
  EXPECT_EQ(icon(), "morvelt_1");
  EXPECT_EQ(tint(), Color::white());
  EXPECT_EQ(iconScale(), (platform::Vector3{-1, 1, 1}));

  view->Play("驾驶员", "出发！", "pilot_07", false);
  EXPECT_EQ(content(), "出发！");
  EXPECT_EQ(name(), "驾驶员");
  EXPECT_EQ(icon(), "pilot_07");
}

TEST_F(DialogViewTest, IcoSetActiveSwitchesTheIconAndItsFrameOnly) {
  view->IcoSetActive(false);
  EXPECT_FALSE(mono->speaker_ico->gameObject()->activeSelf());
  EXPECT_FALSE(mono->kuang->gameObject()->activeSelf());
  EXPECT_TRUE(mono->content_lb->gameObject()->activeSelf());
  EXPECT_TRUE(view->gameObject()->activeSelf());
  view->IcoSetActive(true);
  EXPECT_TRUE(mono->speaker_ico->gameObject()->activeSelf());
  EXPECT_TRUE(mono->kuang->gameObject()->activeSelf());
}

TEST_F(DialogViewTest, WithoutAHolderOrWidgetsItLogsAndDoesNothing) {
  mono->content_lb = nullptr;
  PlayDemo(3, 0);
  EXPECT_EQ(name(), "受击者") << "a missing widget skips only its own step";

  GameObject* bare = GameObject::Create("bare");
  auto* lone = bare->AddComponent<DialogView>();
  LogCapture log;
  lone->Play("a", "b", "c", true);
  PlayDemo(2, 13);
  lone->IcoSetActive(false);
  EXPECT_EQ(lone->Mono(), nullptr);
  EXPECT_TRUE(log.Contains(LogType::Error, "no Vexor.DialogViewMono on \"bare\""));
}

}  // namespace
