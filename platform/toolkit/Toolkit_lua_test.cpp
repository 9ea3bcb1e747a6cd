#include <gtest/gtest.h>

#include "platform/lua/testing/LuaProbe.h"
#include "platform/toolkit/Button.h"
#include "platform/toolkit/ButtonScale.h"
#include "platform/toolkit/EventArgs.h"
#include "platform/toolkit/EventListener.h"
#include "platform/toolkit/Label.h"
#include "platform/toolkit/MakerComponents.h"
#include "platform/toolkit/Panel.h"
#include "platform/toolkit/ProgressBar.h"
#include "platform/toolkit/Sprite.h"
#include "platform/toolkit/SpriteAnimation.h"
#include "platform/toolkit/Texture.h"
#include "platform/toolkit/Tweener.h"
#include "platform/toolkit/testing/UIStage.h"

using namespace platform;
using namespace platform::toolkit;
using platform::lua::testing::ErrorOf;
using platform::lua::testing::Text;

namespace {

class ToolkitLuaTest : public uitest::UIStage {
 protected:
  void SetUp() override {
    UIStage::SetUp();
    RegisterToolkitLua();
    lua = std::make_unique<lua::LuaState>();
  }
  void TearDown() override {
    lua.reset();
    UIStage::TearDown();
  }
  std::unique_ptr<lua::LuaState> lua;
};

TEST_F(ToolkitLuaTest, EventArgsIsMadeWithNoneOrFourArguments) {
  GameObject* go = GameObject::Create("btn");
  lua->Globals().Set("go", go);
  EXPECT_EQ(Text(*lua,
                 "(function() local e = EventArgs.New('k', 'a', go, {1}) "
                 "return e.evtKey .. e.arg .. e.obj.name .. e.luaTbl[1] end)()"),
            "kabtn1");
  EXPECT_EQ(Text(*lua,
                 "(function() local e = EventArgs.New() "
                 "return tostring(e.evtKey) .. tostring(e.obj) .. tostring(e.luaTbl) end)()"),
            "nilnil")
      << "all fields none (the texts read empty)";
  for (const char* call : {"EventArgs.New('k')", "EventArgs.New('k', 'a')", "EventArgs.New('k', 'a', go)",
                           "EventArgs.New('k', 'a', go, nil, 5)"}) {
    EXPECT_NE(ErrorOf(*lua, call).find("invalid arguments to ctor method: EventArgs.New"), std::string::npos) << call;
  }
  lua->DoString("e = EventArgs.New() e.evtKey = 'set' e.arg = 'x'");
  EXPECT_EQ(Text(*lua, "e.evtKey .. e.arg"), "setx");
}

TEST_F(ToolkitLuaTest, ScriptsReachTheWidgetsMembers) {
  GameObject* go = Element("w", {960, 540}, {100, 40});
  go->AddComponent<Label>();
  go->AddComponent<ButtonScale>();
  go->AddComponent<Sprite>();
  go->AddComponent<UIRectOnClick>();
  GameObject* panel = GameObject::Create("p");
  panel->AddComponent<Panel>();
  lua->Globals().Set("label", go->GetComponent<Label>());
  lua->Globals().Set("button", go->GetComponent<ButtonScale>());
  lua->Globals().Set("sprite", go->GetComponent<Sprite>());
  lua->Globals().Set("rect", go->GetComponent<UIRectOnClick>());
  lua->Globals().Set("panel", panel->GetComponent<Panel>());
  lua->DoString(R"(
    label.text = "abcd"
    label.isGray = true
    size = label:GetTextSize("abcd", true)
    button.evtKey = "go"; button.arg = "1"; button.soundType = 1; button.isUseScale = false
    got = {}
    button.clickCallBack = function(a) got[#got + 1] = a end
    button.isEnabled = false
    sprite.Radius = 12
    panel.IgoreZ = true
    rect:Init(UIRectOnClick.OnSwitchStatus(function(s) got[#got + 1] = "status " .. s end), nil, Vector2.New(50, 20))
  )");
  EXPECT_EQ(Text(*lua, "size.x .. 'x' .. size.y"), "40x20");
  auto* b = go->GetComponent<ButtonScale>();
  EXPECT_EQ(b->evtKey, "go");
  EXPECT_FALSE(b->isUseScale);
  EXPECT_FALSE(go->GetComponent<physics::BoxCollider>()->enabled());
  b->OnClick();
  EXPECT_EQ(Text(*lua, "got[1]"), "1");
  EXPECT_TRUE(go->GetComponent<Label>()->isGray);
  EXPECT_EQ(go->GetComponent<Sprite>()->Radius, 12);
  EXPECT_TRUE(panel->GetComponent<Panel>()->IgoreZ);
  EXPECT_EQ(Text(*lua, "tostring(PressStatus.LongPress) .. tostring(rect.isOnClick)"), "3true");
  go->GetComponent<UIRectOnClick>()->ResetStatus();
  Input::TouchDown(0, {960, 540});
  driver->Step();
  EXPECT_EQ(Text(*lua, "got[2]"), "status 1") << "the Lua callback hears Press";
  EXPECT_EQ(Text(*lua, "sprite.atlasName"), "");
  EXPECT_EQ(Text(*lua, "tostring(label.text)"), "abcd");
}

TEST_F(ToolkitLuaTest, ScriptsDriveTweenersBarsAndAnimations) {
  GameObject* go = root->CreateChild("w");
  auto* tween = go->AddComponent<TweenScale>();
  tween->duration = 0;
  auto* bar = go->AddComponent<ProgressBar>();
  go->AddComponent<SpriteAnimation>();
  lua->Globals().Set("tween", tween);
  lua->Globals().Set("bar", bar);
  lua->Globals().Set("anim", go->GetComponent<SpriteAnimation>());
  lua->Globals().Set("listener", EventListener::Get(go));
  lua->DoString(R"(
    got = {}
    tween.evtKey = "done"; tween.DelayEnd_evtKey = "delay"; tween.luaTbl = {7}
    tween.over_callBack = function() got[#got + 1] = "over" end
    tween.to = Vector3.New(2, 2, 2)
    bar.smoothSpeed = 500
    bar:SetValueSmooth2(0.4, function() got[#got + 1] = string.format("smooth %.2f", bar.value) end)
    anim.evtKey = "last"; anim.framesPerSecond = 5
    listener.arg = "kept"
  )");
  EXPECT_EQ(EventListener::Get(go)->arg, "kept");
  std::vector<int> tables;
  Services::Installed().eventSender = [&](const EventArgsPtr& e) {
    calls.push_back(e->evtKey);
    tables.push_back(e->luaTbl.Get<int>(1));
  };
  driver->Step(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"delay", "done"}));
  EXPECT_EQ(tables, (std::vector<int>{7, 7}));
  EXPECT_EQ(Text(*lua, "got[1] .. ' ' .. got[2] .. ' ' .. tostring(tween.DelayEnd)"), "over smooth 0.40 false");
  EXPECT_FLOAT_EQ(go->transform()->localScale().x, 2);
  EXPECT_EQ(Text(*lua, "anim.evtKey .. anim.framesPerSecond .. tostring(bar.needSmooth) .. bar.sign"), "last5false-1");
}

}  // namespace
