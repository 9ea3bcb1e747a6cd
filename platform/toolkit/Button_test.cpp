/*
 * Checks what clicks, presses and hovers on Button, ButtonScale and Toggle send and show. Lua
 * calls made through the method getter land in a Lua table read by LuaCalls, while handlers,
 * callbacks, sounds and the stage's events land in the list that Take returns. Some tests call the
 * handlers directly, others send touches through the stage's driver. ButtonScale needs one step
 * after it is added, so that Start runs, before a test relies on SourceSp.
 */
#include "platform/toolkit/Button.h"

#include <gtest/gtest.h>

#include "platform/lua/LuaState.h"
#include "platform/physics/Collider2D.h"
#include "platform/toolkit/ButtonScale.h"
#include "platform/toolkit/Sprite.h"
#include "platform/toolkit/Toggle.h"
#include "platform/toolkit/testing/UIStage.h"

using namespace platform;
using namespace platform::toolkit;

namespace {

using V = std::vector<std::string>;

// Adds a real Lua state to the stage, with a stub EventHandle.Call that writes down each event it
// gets.
class ButtonTest : public uitest::UIStage {
 protected:
  void SetUp() override {
    UIStage::SetUp();
    RegisterToolkitLua();
    lua = std::make_unique<lua::LuaState>();
    // Each event becomes one string, such as "lua buy 3 ok_btn" for evtKey buy, arg 3 and the
    // object ok_btn, so a test can compare plain text.
    lua->DoString(R"(
      calls = {}
      EventHandle = { Call = function(e) calls[#calls + 1] = "lua " .. e.evtKey .. " " .. e.arg .. " " .. e.obj.name end }
    )");
    Services& s = Services::Installed();
    // Resolves a module and a function to "module.func" in the test's state. The counter tells a
    // test how often the code under test asks, which the recorded calls alone would not show.
    s.methodGetter = [this](std::string_view module, std::string_view func) {
      ++lookups;
      return lua->GetFunction(std::string(module) + "." + std::string(func));
    };
  }
  void TearDown() override {
    lua.reset();
    UIStage::TearDown();
  }
  // Empties the table after reading it, so each expectation sees only the calls made since the
  // last one.
  V LuaCalls() {
    V out;
    auto t = lua->Globals().Get<lua::LuaTable>("calls");
    for (auto& c : t.Array<std::string>()) out.push_back(c);
    lua->DoString("calls = {}");
    return out;
  }

  std::unique_ptr<lua::LuaState> lua;
  int lookups = 0;
};

// Lua calls and the other effects are compared as two lists, so the order between them is not
// checked here, only the order of handler and sound.
TEST_F(ButtonTest, ButtonClickMatrix) {
  struct Case {
    const char* name;
    bool enabled;
    std::string evtKey;
    int32_t soundType;
    V lua;
    V calls;  // handlers and sounds
  };
  // The sound text is the type, then soundArg: "sound 2 4" is kSoundClick with the 4 set below.
  // The row with type 8 shows that a type other than the default is passed on unchanged.
  const std::vector<Case> cases = {
      {"enabled, key, sound", true, "buy", kSoundClick, {"lua buy 3 ok_btn"}, {"handler", "sound 2 4"}},
      {"enabled, key, no sound", true, "buy", kSoundNone, {"lua buy 3 ok_btn"}, {"handler"}},
      {"enabled, no key, sound", true, "", 8, {}, {"handler", "sound 8 4"}},
      {"disabled, key, sound: only the sound", false, "buy", kSoundClick, {}, {"sound 2 4"}},
      {"disabled, key, no sound: nothing", false, "buy", kSoundNone, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* go = Element("ok_btn", {960, 540}, {200, 100});
    auto* b = go->AddComponent<Button>();
    b->evtKey = c.evtKey;
    b->arg = "3";
    b->soundType = c.soundType;
    b->soundArg = 4;
    b->onClick.push_back([this] { calls.push_back("handler"); });
    // Switches the collider and leaves the component enabled: for Button a disabled collider is
    // enough to stop the event and the handler, but not the sound.
    go->GetComponent<physics::BoxCollider>()->set_enabled(c.enabled);
    b->OnClick();
    EXPECT_EQ(LuaCalls(), c.lua);
    EXPECT_EQ(Take(), c.calls);
    // Each case builds its own button, so the old one must go at once and not stay at the same
    // place under the new one.
    Object::DestroyImmediate(go);
  }
}

// The count of 1 covers both direct clicks and the later tap, so the function found by the first
// click must be kept. The arg is empty here, which leaves two spaces in a row in the expected
// text.
TEST_F(ButtonTest, TheButtonLooksEventHandleCallUpOnceForAllItsClicks) {
  GameObject* go = Element("ok_btn", {960, 540}, {200, 100});
  auto* b = go->AddComponent<Button>();
  b->evtKey = "buy";
  b->OnClick();
  b->OnClick();
  EXPECT_EQ(lookups, 1);
  EXPECT_EQ(LuaCalls(), (V{"lua buy  ok_btn", "lua buy  ok_btn"}));

  // A tap reaches the same path through the UI camera.
  Input::TouchDown(0, {960, 540});
  // Press and release each get their own step, so the camera sees the touch held in one frame and
  // gone in the next.
  driver->Step();
  Input::TouchUp(0);
  driver->Step();
  EXPECT_EQ(LuaCalls(), (V{"lua buy  ok_btn"}));
  EXPECT_EQ(lookups, 1);
}

TEST_F(ButtonTest, ButtonScaleTweensOnlyWithIsUseScaleAndSwapsThePressedSprite) {
  for (bool useScale : {true, false}) {
    SCOPED_TRACE(useScale);
    GameObject* go = Element("scale_btn", {960, 540}, {200, 100});
    auto* sprite = go->AddComponent<Sprite>();
    // Has to be set before the first step, since Start copies this name into SourceSp and the
    // release restores it.
    sprite->spriteName = "btn_up";
    auto* b = go->AddComponent<ButtonScale>();
    b->isUseScale = useScale;
    b->ClickSp = "btn_down";
    driver->Step();  // Start takes SourceSp
    EXPECT_EQ(b->SourceSp, "btn_up");
    Input::TouchDown(0, {960, 540});
    driver->Step();
    EXPECT_EQ(sprite->spriteName, "btn_down");
    // Longer than the default duration of 0.2 s, so the tween has ended and the exact goal can be
    // compared: 1 * 0.9 with scaling, the untouched 1 without.
    driver->RunFor(0.3);
    const Vector3 held = go->transform()->localScale();
    EXPECT_NEAR(held.x, useScale ? 0.9f : 1.0f, 1e-5);
    Input::TouchUp(0);
    driver->Step();
    EXPECT_EQ(sprite->spriteName, "btn_up");
    driver->RunFor(0.3);
    EXPECT_NEAR(go->transform()->localScale().x, 1.0f, 1e-5) << "back to rest: released off every highlight";
    Object::DestroyImmediate(go);
  }
}

TEST_F(ButtonTest, ButtonScaleTweenEasesInAndOutOverItsDuration) {
  GameObject* go = Element("scale_btn", {960, 540}, {200, 100});
  auto* b = go->AddComponent<ButtonScale>();
  driver->Step();
  // Called directly, so the tween starts from an elapsed time of zero and the steps below can be
  // counted exactly.
  b->OnPress(true);
  driver->Step();  // 0.05 of 0.2 s: a quarter of the time, less of the way
  const float quarter = go->transform()->localScale().x;
  EXPECT_LT(quarter, 1.0f);
  // A linear tween would be at 0.975 here. The ease has covered about 0.091 of the way, which
  // gives about 0.991.
  EXPECT_GT(quarter, 1.0f - 0.1f * 0.25f) << "eased in";
  driver->Step();  // half way in time is half way in scale
  EXPECT_NEAR(go->transform()->localScale().x, 0.95f, 1e-5);
  // Two more steps bring the elapsed time to 0.2 s, the full duration, which also ends the tween.
  driver->Step(2);
  EXPECT_NEAR(go->transform()->localScale().x, 0.9f, 1e-5);
  EXPECT_FALSE(b->tweening());

  b->isScaleHover = true;
  // The goal is 1.1 times the rest scale of 1, although the tween starts from the pressed 0.9.
  b->OnHover(true);
  driver->Step(4);
  EXPECT_NEAR(go->transform()->localScale().x, 1.1f, 1e-5);
  b->isScaleHover = false;
  b->OnHover(true);
  driver->Step(4);
  EXPECT_NEAR(go->transform()->localScale().x, 1.0f, 1e-5) << "hover without isScaleHover rests";
}

TEST_F(ButtonTest, ButtonScaleClickReportsWhenEnabledAndAlwaysCallsBackAndSounds) {
  GameObject* go = Element("scale_btn", {960, 540}, {200, 100});
  auto* b = go->AddComponent<ButtonScale>();
  b->evtKey = "go";
  b->arg = "a";
  // Writes into the list that also receives the event and the sound, so one comparison checks the
  // order of all three.
  b->clickCallBack = [this](const std::string& a) { calls.push_back("callback " + a); };
  b->OnClick();
  EXPECT_EQ(Take(), (V{"event go a scale_btn", "callback a", "sound 2 0"}));
  // Disables the component itself, which is what OnClick asks before it sends the event; the
  // callback and the sound do not depend on it.
  b->set_enabled(false);
  b->OnClick();
  EXPECT_EQ(Take(), (V{"callback a", "sound 2 0"}));
}

TEST_F(ButtonTest, ButtonScaleIsEnabledFollowsItsCollider) {
  struct Case {
    const char* name;
    int collider;  // 0 none, 1 box, 2 2D
  } cases[] = {{"a box collider", 1}, {"a 2D collider", 2}, {"no collider", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* go = root->CreateChild("b");
    Behaviour* collider = nullptr;
    if (c.collider == 1) collider = go->AddComponent<physics::BoxCollider>();
    if (c.collider == 2) collider = go->AddComponent<physics::BoxCollider2D>();
    auto* b = go->AddComponent<ButtonScale>();
    // Read before anything is written: a new collider counts as enabled, and an object without one
    // reads false from the start.
    EXPECT_EQ(b->isEnabled(), c.collider != 0);
    b->set_isEnabled(false);
    EXPECT_FALSE(b->isEnabled());
    if (collider) {
      EXPECT_FALSE(collider->enabled()) << "writing switches the collider";
      EXPECT_TRUE(b->enabled());
      b->set_isEnabled(true);
      EXPECT_TRUE(collider->enabled());
      b->set_enabled(false);
      EXPECT_FALSE(b->isEnabled()) << "a disabled component is never enabled";
    } else {
      EXPECT_TRUE(b->enabled()) << "already false: nothing to write";
      b->set_enabled(false);
      b->set_isEnabled(true);
      EXPECT_TRUE(b->enabled()) << "with no collider the component itself is switched";
      EXPECT_FALSE(b->isEnabled()) << "and reads false still: it has no collider";
    }
  }
}

TEST_F(ButtonTest, AToggleFlipsThenReportsAndAlwaysSounds) {
  GameObject* go = Element("tab", {960, 540}, {200, 100});
  auto* t = go->AddComponent<Toggle>();
  t->evtKey = "tab";
  t->arg = "1";
  // Reads the value inside the handler, which proves that the flip comes before the report.
  t->onChange.push_back([this](Toggle& tg) { calls.push_back(tg.value() ? "on" : "off"); });
  t->OnClick();
  EXPECT_EQ(Take(), (V{"on", "event tab 1 tab", "sound 5 0"})) << "Lua hears of the new value";
  go->GetComponent<physics::BoxCollider>()->set_enabled(false);
  t->OnClick();
  EXPECT_EQ(Take(), (V{"sound 5 0"})) << "a refused click still sounds (Tab by default)";
  // Still on from the first click: the refused one did not flip it.
  EXPECT_TRUE(t->value());
}

}  // namespace
