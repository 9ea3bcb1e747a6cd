#include "ui/LuaBindings.h"

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Transform.h"
#include "platform/lua/Bind.h"
#include "platform/lua/testing/LuaProbe.h"
#include "platform/render/Camera.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/Toolkit.h"
#include "ui/LumoHtmlLabel.h"
#include "ui/LumoLinkText.h"
#include "ui/UIFollowTarget.h"
#include "ui/UIFollowWorldObject.h"
#include "ui/UIInputField.h"
#include "ui/UiComponents.h"
#include "ui/ValueTweener.h"

using namespace platform;
using platform::lua::testing::Text;

namespace {

class UiLuaTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalState::Reset();
    RegisterUiComponents();
    RegisterUiLua();
    lua = std::make_unique<lua::LuaState>();
  }
  void TearDown() override {
    lua.reset();
    GlobalState::Reset();
  }
  std::unique_ptr<lua::LuaState> lua;
};

TEST_F(UiLuaTest, ScriptsDriveAValueTweenWithALuaCallback) {
  FixedStepDriver driver(0.5);
  driver.Step();
  GameObject* go = GameObject::Create("tweened");
  lua->Globals().Set("tr", go->transform());
  lua->DoString(
      "seen = {} "
      "local t = ROvazo.ValueTweener.CreateValueTweener(tr, 1, "
      "  ROvazo.ValueTweener.EventValueChange(function(v) seen[#seen + 1] = v end), true) "
      "t.play_mode = ROvazo.EN_TweenerPlayMode.PingPong "
      "t:Open()");
  driver.Step(3);
  EXPECT_EQ(Text(*lua, "table.concat(seen, ',')"), "0.5,1,0.5,0");
  lua->DoString("ROvazo.ValueTweener.KillValueTweener(tr)");
  driver.Step();
  EXPECT_TRUE(go->GetComponents<ROvazo::ValueTweener>().empty());
  EXPECT_EQ(Text(*lua, "ROvazo.ValueTweener.CreateValueTweener(tr, 0, nil, false)"), "nil");
}

TEST_F(UiLuaTest, ScriptsSetAndRefreshRichAndLinkTexts) {
  GameObject* tplGo = GameObject::Create("panel")->CreateChild("tpl");
  tplGo->SetActive(true);
  auto* tpl = tplGo->AddComponent<toolkit::Label>();
  auto* html = GameObject::Create("html")->AddComponent<LumoHtmlLabel>();
  auto* link = tplGo->AddComponent<LumoLinkText>();
  lua->Globals().Set("html", html);
  lua->Globals().Set("link", link);
  lua->Globals().Set("tpl", tpl);
  lua->DoString(
      "html.label = tpl html.text = '<p>a<strong>b</strong></p>' html:Refresh() "
      "link.label = tpl link.clickEvent = 'go' link.text = '[d]x:y[/d]' link:SetLinkText()");
  EXPECT_EQ(html->copies().size(), 2u);
  EXPECT_EQ(tpl->text(), "[u][05da7e]y[-][/u]");
  ASSERT_EQ(link->linkInfos.size(), 1u);
  EXPECT_EQ(link->linkInfos[0].arg, "x");
}

TEST_F(UiLuaTest, ScriptsSetUpFollowersAndInputFilters) {
  FixedStepDriver driver(0.05);
  auto* cam = GameObject::Create("cam")->AddComponent<render::Camera>();
  GameObject* target = GameObject::Create("mech");
  target->transform()->set_position({0, 0, -10});  // behind the camera
  auto* follow = GameObject::Create("hp")->AddComponent<UIFollowTarget>();
  auto* world = GameObject::Create("name")->AddComponent<UIFollowWorldObject>();
  auto* input = GameObject::Create("input")->AddComponent<UIInputField>();
  lua->Globals().Set("follow", follow);
  lua->Globals().Set("world", world);
  lua->Globals().Set("input", input);
  lua->Globals().Set("cam", cam);
  lua->Globals().Set("target", target);
  lua->DoString(
      "seen = {} "
      "follow.target = target.transform follow.gameCamera = cam follow.uiCamera = cam "
      "follow.disableIfInvisible = false follow.destroyWithTarget = false "
      "follow.onChange = UIFollowTarget.OnVisibilityChange(function(v) seen[#seen + 1] = tostring(v) end) "
      "world:StartFollow(target, cam, nil) ");
  EXPECT_FALSE(world->isStart) << "a missing camera is ignored";
  lua->DoString(
      "world:StartFollow(target, cam, cam, 5, 6) "
      "input:ClearPatterns('') input:AddPatterns('[x]')");
  driver.Step();
  EXPECT_EQ(Text(*lua, "table.concat(seen, ',')"), "false");
  EXPECT_EQ(Text(*lua, "tostring(follow.isVisible)"), "false");
  EXPECT_TRUE(world->isStart);
  EXPECT_EQ(world->mOffset, (Vector2{5, 6}));
  EXPECT_EQ(input->patterns, (std::vector<std::string>{"[x]"}));
  input->Insert("axb");
  EXPECT_EQ(input->value(), "ab");
}

}  // namespace
