/*
 * Exercises the UI bindings from the script side: each test puts C++ objects into Lua globals,
 * runs a chunk, and compares the results in Lua or on the objects themselves. The fixture
 * registers components and bindings and then opens a fresh Lua state. Tests that depend on time
 * step a fixed-rate driver, since tweens and followers advance with frames.
 */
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
    // Created last, because the bindings reach just those states that are opened after their
    // registration.
    lua = std::make_unique<lua::LuaState>();
  }
  void TearDown() override {
    // The Lua state goes first, while the objects its globals refer to still exist.
    lua.reset();
    GlobalState::Reset();
  }
  std::unique_ptr<lua::LuaState> lua;
};

TEST_F(UiLuaTest, ScriptsDriveAValueTweenWithALuaCallback) {
  FixedStepDriver driver(0.5);
  // Gives the clock a frame of 0.5 before the tween opens, as the first report uses the time of
  // the latest frame.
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
  // Four values from three steps, because the routine reports once while it is being started. With
  // a duration of 1 and frames of 0.5 the forward pass gives 0.5 and 1; the reversed pass gives 1
  // - 0.5 and 1 - 1.
  EXPECT_EQ(Text(*lua, "table.concat(seen, ',')"), "0.5,1,0.5,0");
  lua->DoString("ROvazo.ValueTweener.KillValueTweener(tr)");
  // One more frame, so that the removal has taken effect before the components are counted.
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
  // One copy for the plain "a" and one for the bold "b"; with no line break and enough width
  // neither is split.
  EXPECT_EQ(html->copies().size(), 2u);
  // The part before the colon becomes the link's argument and the part after it the visible text,
  // wrapped in underline and colour codes. The script sets neither option, so this is the default
  // look.
  EXPECT_EQ(tpl->text(), "[u][05da7e]y[-][/u]");
  ASSERT_EQ(link->linkInfos.size(), 1u);
  EXPECT_EQ(link->linkInfos[0].arg, "x");
}

TEST_F(UiLuaTest, ScriptsParseMarkedUpTextsIntoRuns) {
  lua->DoString(R"(
    P = com.engine.ParaseHtml
    runs = P.Parase('<p>a<strong><u>b</u></strong></p><p><span style="color:#ff0000;font-size:30px;">c</span></p>')
    function show(list)
      local out = {}
      for _, r in ipairs(list) do
        out[#out + 1] = string.format("%s|%s%s%s|%d|%s", r.content, r.isBold and "B" or "", r.isUnderline and "U" or "",
                                      r.isItalic and "I" or "", r.fontSize, r.fontColor)
      end
      return table.concat(out, ";")
    end
  )");
  // Each run prints as content, style letters, font size and colour. A size of -1 means the markup
  // gave none, and the paragraph break is a run of its own holding "\r\n".
  EXPECT_EQ(Text(*lua, "show(runs)"), "a||-1|;b|BU|-1|;\r\n||-1|;c||30|ff0000");
  EXPECT_EQ(Text(*lua, "table.concat(P.GetHtmlParts('<p> x </p>tail'), ',')"), "x,tail");
  EXPECT_EQ(Text(*lua, "P.Part_Start_Mark .. P.Span_Start_Mark .. P.Italic_End_Mark"), "<p><span style=</em>");
  // Two numbers joined as text, 4 for Span and 0 for None, not the number forty.
  EXPECT_EQ(Text(*lua, "P.CutType.Span .. P.CutType.None"), "40");
  // Again two results side by side: 1 for the text with the tag pair and -1 for the text without
  // it.
  EXPECT_EQ(
      Text(*lua, "P.CheckContainsCombine('x<u>y</u>', '<u>', '</u>') .. P.CheckContainsCombine('', '<u>', '</u>')"),
      "1-1");

  // The steps append to the script's own list and inherit the style handed in.
  lua->DoString(R"(
    local italic = com.engine.HtmlData.New()
    italic.isItalic = true
    italic.fontSize = 12
    list = {"kept"}
    P.ParaseStep1('p<strong>q</strong>', list, italic)
    P.ParaseStep2(P.CutType.None, 'r<br/>s', list)
    table.remove(list, 1)
    copy = italic:Clone()
    copy.content = "changed"
    style = com.engine.HtmlData.New()
    ok = P.CheckParaseStep2Content('<span style="font-size:20px;">t</span>', P.Span_Start_Mark, P.Span_End_Mark, style)
  )");
  // "kept" was removed from the front first, since show expects records. The first two runs
  // inherit italic and size 12; the last was parsed without a style, so it has size -1, and its
  // <br/> has become a newline.
  EXPECT_EQ(Text(*lua, "show(list)"), "p|I|12|;q|BI|12|;r\ns||-1|");
  // The clone keeps the italic style and size 12 under its new content. The empty part yields no
  // runs, hence the trailing space.
  EXPECT_EQ(Text(*lua, "show({copy}) .. ' ' .. show(P.GetHtmlDataFromPart(''))"), "changed|I|12| ");
  EXPECT_EQ(Text(*lua, "tostring(ok) .. style.fontSize"), "true20") << "the size lands on the script's record";
  EXPECT_EQ(Text(*lua, "tostring(P.CheckParaseStep1Content(P.CutType.Bold, '<strong>x</strong>'))"), "true");
  EXPECT_NE(platform::lua::testing::ErrorOf(*lua, "P.ParaseStep1('x', nil)").find("_list must be a table"),
            std::string::npos);
}

TEST_F(UiLuaTest, SetMonoObjectActiveChangesOnlyWhatDiffers) {
  GameObject* go = GameObject::Create("shown");
  go->SetActive(true);
  auto* tpl = go->AddComponent<toolkit::Label>();
  lua->Globals().Set("tpl", tpl);
  lua->DoString("LumoHtmlLabel.SetMonoObjectActive(tpl, false)");
  EXPECT_FALSE(go->activeSelf());
  lua->DoString("LumoHtmlLabel.SetMonoObjectActive(tpl, true) LumoHtmlLabel.SetMonoObjectActive(nil, false)");
  EXPECT_TRUE(go->activeSelf()) << "a missing component is nothing to do";
  // The Lua global still refers to the destroyed label, so the next call must notice this and
  // leave the object active.
  Object::DestroyImmediate(tpl);
  lua->DoString("LumoHtmlLabel.SetMonoObjectActive(tpl, false)");
  EXPECT_TRUE(go->activeSelf());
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
  // The UI camera was nil in that call, so following must not have begun.
  EXPECT_FALSE(world->isStart) << "a missing camera is ignored";
  lua->DoString(
      "world:StartFollow(target, cam, cam, 5, 6) "
      "input:ClearPatterns('') input:AddPatterns('[x]')");
  driver.Step();
  // The callback ran once, with false, for a target at z = -10.
  EXPECT_EQ(Text(*lua, "table.concat(seen, ',')"), "false");
  EXPECT_EQ(Text(*lua, "tostring(follow.isVisible)"), "false");
  EXPECT_TRUE(world->isStart);
  EXPECT_EQ(world->mOffset, (Vector2{5, 6}));
  EXPECT_EQ(input->patterns, (std::vector<std::string>{"[x]"}));
  input->Insert("axb");
  // The pattern [x] names what is filtered out, so "axb" loses its x.
  EXPECT_EQ(input->value(), "ab");
}

}  // namespace
