/*
 * Runs Lua scripts against live toolkit components and checks that C++ and Lua see the same state.
 * The fixture adds a Lua state to a UI stage; each test creates objects in C++, publishes them as
 * Lua globals and runs script code that sets fields, hands over callbacks or calls methods. Where
 * the effect takes time, the stage's driver is stepped before the checks. Results are read from
 * the C++ components or as the text of a Lua expression. Lua lists count from 1 and C++ vectors
 * from 0, so one entry has a different index on each side.
 */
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
#include "platform/toolkit/UIFold.h"
#include "platform/toolkit/testing/UIStage.h"

using namespace platform;
using namespace platform::toolkit;
using platform::lua::testing::ErrorOf;
using platform::lua::testing::Text;

namespace {

// Each test gets its own fixture and Lua state, so globals such as got, e or fold cannot leak from
// one test into the next.
class ToolkitLuaTest : public uitest::UIStage {
 protected:
  void SetUp() override {
    // The stage comes up first, then the bindings are registered, and the state is created last;
    // the scripts rely on bound names such as EventArgs and UIFold.
    UIStage::SetUp();
    RegisterToolkitLua();
    lua = std::make_unique<lua::LuaState>();
  }
  void TearDown() override {
    // The state is released while the stage still stands, since scripts leave callbacks and
    // references to stage objects in it.
    lua.reset();
    UIStage::TearDown();
  }
  std::unique_ptr<lua::LuaState> lua;
};

// A box from x 0 to 200 and y -50 to 0, anchored to its parent's origin.
Widget* Box(GameObject* parent, const char* name) {
  GameObject* go = parent->CreateChild(name);
  go->SetActive(true);
  auto* w = go->AddComponent<Widget>();
  w->pivot = Widget::Pivot::TopLeft;
  w->leftAnchor.absolute = 0;
  w->rightAnchor.absolute = 200;
  w->bottomAnchor.absolute = -50;
  w->topAnchor.absolute = 0;
  // Applies the four offsets set above. The box is then 200 wide and 0 - (-50) = 50 high, the
  // starting size the fold tests below build on.
  w->ResetAndUpdateAnchors();
  return w;
}

TEST_F(ToolkitLuaTest, EventArgsIsMadeWithNoneOrFourArguments) {
  GameObject* go = GameObject::Create("btn");
  lua->Globals().Set("go", go);
  // Text takes an expression, so statements are wrapped in a function that is called on the spot.
  // The parts join as 'k', 'a', the object's name 'btn' and the table's first entry 1.
  EXPECT_EQ(Text(*lua,
                 "(function() local e = EventArgs.New('k', 'a', go, {1}) "
                 "return e.evtKey .. e.arg .. e.obj.name .. e.luaTbl[1] end)()"),
            "kabtn1");
  // The empty evtKey adds nothing to the text, so the two nils come from obj and luaTbl.
  EXPECT_EQ(Text(*lua,
                 "(function() local e = EventArgs.New() "
                 "return tostring(e.evtKey) .. tostring(e.obj) .. tostring(e.luaTbl) end)()"),
            "nilnil")
      << "all fields none (the texts read empty)";
  // Covers one, two, three and five arguments. An explicit nil counts as an argument, which makes
  // the last call one of five.
  for (const char* call : {"EventArgs.New('k')", "EventArgs.New('k', 'a')", "EventArgs.New('k', 'a', go)",
                           "EventArgs.New('k', 'a', go, nil, 5)"}) {
    EXPECT_NE(ErrorOf(*lua, call).find("invalid arguments to ctor method: EventArgs.New"), std::string::npos) << call;
  }
  lua->DoString("e = EventArgs.New() e.evtKey = 'set' e.arg = 'x'");
  EXPECT_EQ(Text(*lua, "e.evtKey .. e.arg"), "setx");
}

TEST_F(ToolkitLuaTest, ScriptsReachTheWidgetsMembers) {
  // The element sits at (960, 540), the point that is touched further down.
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
  // The callbacks share the list got: the button's click fills entry 1 and the rectangle's status
  // entry 2, so the click has to come before the touch.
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
  // Four narrow letters, each half as wide as the text is high: 4 x 10 = 40 by 20.
  EXPECT_EQ(Text(*lua, "size.x .. 'x' .. size.y"), "40x20");
  auto* b = go->GetComponent<ButtonScale>();
  EXPECT_EQ(b->evtKey, "go");
  EXPECT_FALSE(b->isUseScale);
  // Setting isEnabled to false in the script shows up here as a disabled collider.
  EXPECT_FALSE(go->GetComponent<physics::BoxCollider>()->enabled());
  // Calling OnClick directly bypasses the touch input, so the callback runs although the collider
  // is off. It receives the button's arg, "1".
  b->OnClick();
  EXPECT_EQ(Text(*lua, "got[1]"), "1");
  EXPECT_TRUE(go->GetComponent<Label>()->isGray);
  EXPECT_EQ(go->GetComponent<Sprite>()->Radius, 12);
  EXPECT_TRUE(panel->GetComponent<Panel>()->IgoreZ);
  // Enum values reach Lua as plain numbers, here 3 for LongPress.
  EXPECT_EQ(Text(*lua, "tostring(PressStatus.LongPress) .. tostring(rect.isOnClick)"), "3true");
  go->GetComponent<UIRectOnClick>()->ResetStatus();
  // The touch is only queued as input here; the step that follows lets the rectangle notice it and
  // report the status.
  Input::TouchDown(0, {960, 540});
  driver->Step();
  EXPECT_EQ(Text(*lua, "got[2]"), "status 1") << "the Lua callback hears Press";
  EXPECT_EQ(Text(*lua, "sprite.atlasName"), "");
  EXPECT_EQ(Text(*lua, "tostring(label.text)"), "abcd");
}

TEST_F(ToolkitLuaTest, ScriptsDriveTweenersBarsAndAnimations) {
  GameObject* go = root->CreateChild("w");
  auto* tween = go->AddComponent<TweenScale>();
  // With no duration the scale tween can finish within the two steps below.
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
  // A second Get on the same object returns the listener the script wrote to, not a fresh one.
  EXPECT_EQ(EventListener::Get(go)->arg, "kept");
  std::vector<int> tables;
  // Installed before the first step, so that it catches both events of the tween. Each carries the
  // tween's luaTbl, whose entry 1 is 7.
  Services::Installed().eventSender = [&](const EventArgsPtr& e) {
    calls.push_back(e->evtKey);
    tables.push_back(e->luaTbl.Get<int>(1));
  };
  driver->Step(2);
  EXPECT_EQ(calls, (std::vector<std::string>{"delay", "done"}));
  EXPECT_EQ(tables, (std::vector<int>{7, 7}));
  // The order in got shows that the tween's end callback ran before the bar's. The bar had already
  // reached 0.4 when its callback read the value.
  EXPECT_EQ(Text(*lua, "got[1] .. ' ' .. got[2] .. ' ' .. tostring(tween.DelayEnd)"), "over smooth 0.40 false");
  EXPECT_FLOAT_EQ(go->transform()->localScale().x, 2);
  EXPECT_EQ(Text(*lua, "anim.evtKey .. anim.framesPerSecond .. tostring(bar.needSmooth) .. bar.sign"), "last5false-1");
}

TEST_F(ToolkitLuaTest, ScriptsBuildTheFoldsDataLists) {
  GameObject* panel = root->CreateChild("panel");
  auto* fold = panel->AddComponent<UIFold>();
  auto* sort = panel->AddComponent<UIFoldListSort>();
  lua->Globals().Set("fold", fold);
  lua->Globals().Set("sort", sort);
  lua->Globals().Set("a", Box(panel, "a"));
  lua->Globals().Set("b", Box(panel, "b"));
  // The script changes d after storing it in the list, to show that the stored entry keeps (10,
  // -40). InitData has to run on the untouched rectangle, before FoldOpen moves it.
  lua->DoString(R"(
    local d = UIFold.FoldData.New(a, Vector2.New(10, -40))
    fold.datas = {d, UIFold.FoldData.New()}
    d.offset = Vector2.New(99, 99)
    fold:InitData()
    fold:FoldOpen()
    local eased = AnimationCurve.New()
    eased:AddKey(0, 0, 0, 0)
    eased:AddKey(1, 1, 0, 0)
    fold.aniCurve = eased
    sort.data = UIFoldListSort.FoldData.New(b, Vector2.New(0, -30))
    sort.extra_datas = {UIFoldListSort.FoldData.New(a)}
  )");
  ASSERT_EQ(fold->datas.size(), 2u);
  EXPECT_EQ(fold->datas[0].offset, Vector2(10, -40)) << "the list holds copies";
  EXPECT_EQ(fold->datas[1].widget, nullptr) << "an entry without a rectangle is kept (and skipped)";
  // The box's edges shifted by the offset: left 0 + 10, right 200 + 10, top 0 - 40 and bottom -50
  // - 40.
  EXPECT_EQ(Text(*lua, "tostring(fold.datas[1].fold_anchor)"), "(10.0, 210.0, -40.0, -90.0)")
      << "InitData read the rectangle: left, right, top, bottom";
  // Two keys with flat tangents give the curve 3t² - 2t³; at t = 0.25 that is 0.1875 - 0.03125 =
  // 0.15625. A straight line would give 0.25.
  EXPECT_FLOAT_EQ(fold->aniCurve.Evaluate(0.25f), 0.15625f) << "the script's eased curve";
  driver->Step(10);
  // After ten steps the rectangle has arrived at the fold_anchor checked above.
  EXPECT_EQ(fold->datas[0].widget->bottomAnchor.absolute, -90);
  EXPECT_EQ(fold->datas[0].widget->leftAnchor.absolute, 10);
  EXPECT_EQ(sort->data.rect.get(), lua->Globals().Get<Widget*>("b"));
  EXPECT_EQ(sort->data.offset, Vector2(0, -30));
  ASSERT_EQ(sort->extra_datas.size(), 1u);
  // Leaving out the offset argument gives a zero offset.
  EXPECT_EQ(sort->extra_datas[0].offset, Vector2(0, 0));
  EXPECT_EQ(Text(*lua, "tostring(sort.data.rect == b and sort.extra_datas[1].rect == a)"), "true");

  // UIFold and UIFoldListSort each have their own FoldData, and one is refused where the other is
  // expected. The messages name the field or the argument position at fault.
  for (auto [code, error] : std::initializer_list<std::pair<const char*, const char*>>{
           {"sort.data = UIFold.FoldData.New(a)",
            "bad value for 'UIFoldListSort.data' (UIFoldListSort.FoldData expected"},
           {"fold.datas = {UIFold.FoldData.New(), 5}", "bad value for 'UIFold.datas'"},
           {"UIFold.FoldData.New(a, Vector3.New())", "bad argument #2 to 'UIFold.FoldData.New' (Vector2 expected"},
       }) {
    // The second ErrorOf call belongs to the failure message, which gtest evaluates only when the
    // check fails.
    EXPECT_NE(ErrorOf(*lua, code).find(error), std::string::npos) << code << ": " << ErrorOf(*lua, code);
  }
  EXPECT_EQ(fold->datas.size(), 2u) << "a refused list leaves the old one";
}

// OnChoice counts from 0, so the script's OnChoice(1) picks the second cell, which Lua itself
// reaches as acc.datas[2].
TEST_F(ToolkitLuaTest, AnAccordionBuiltFromLuaOpensTheChosenCell) {
  GameObject* view = root->CreateChild("view");
  auto* acc = view->AddComponent<UIScrollViewFold>();
  acc->cellSize = 100;
  acc->cellFoldSize = 60;
  acc->openTime = acc->foldTime = 0.25f;
  lua->Globals().Set("acc", acc);
  for (int i = 0; i < 2; ++i) {
    GameObject* cell = view->CreateChild("cell");
    cell->SetActive(true);
    lua->Globals().Set("cell" + std::to_string(i), cell);
    // The globals are numbered from 0 while ipairs starts at 1, hence the i - 1 in the script.
    lua->Globals().Set("w" + std::to_string(i), Box(cell, "background"));
  }
  lua->DoString(R"(
    local cells = {}
    for i, go in ipairs({cell0, cell1}) do
      local c = UIScrollViewFold.FoldCellData.New(go)
      assert(#c.cellDatas == 0, "a new cell holds no rectangles")
      local list = c.cellDatas
      -- left, right, bottom, top: open 100 high, closed 40
      list[1] = UIScrollViewFold.FoldData.New(_G["w" .. (i - 1)], Vector4.New(0, 200, -100, 0), Vector4.New(0, 200, -40, 0))
      c.cellDatas = list
      cells[i] = c
    end
    acc.datas = cells
    acc:OnChoice(1)
  )");
  driver->Step(10);
  ASSERT_EQ(acc->datas.size(), 2u);
  EXPECT_EQ(acc->datas[1].cellGo, view->transform()->GetChild(1)->gameObject());
  // Both boxes began 50 high, so each height proves a change: 0 - (-100) = 100 for the open
  // anchors and 0 - (-40) = 40 for the closed ones.
  EXPECT_EQ(acc->datas[1].cellDatas[0].widget->height, 100) << "the chosen cell opened";
  EXPECT_EQ(acc->datas[0].cellDatas[0].widget->height, 40);
  // normal_anchor is the first Vector4 given to FoldData.New, the open one.
  EXPECT_EQ(Text(*lua, "acc.choiceIndex .. ' ' .. tostring(acc.datas[2].cellDatas[1].normal_anchor)"),
            "1 (0.0, 200.0, -100.0, 0.0)");
}

}  // namespace
