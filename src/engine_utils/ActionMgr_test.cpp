// The animation driver on the Lua manager's state, as the game drives it:
// act data parsed from Lua, clip states registered, models bound to roles,
// states set and clips played, clip events reaching the driver and Lua.

#include "engine_utils/ActionMgr.h"

#include <gtest/gtest.h>

#include <string>

#include "engine_utils/AnimationEventReceiver.h"
#include "engine_utils/testing/ActData.h"
#include "lua_host/testing/LuaHostFixture.h"
#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/lua/LuaByteBuffer.h"

using platform::GameObject;
using platform::anim::Animation;
using platform::anim::AnimationClip;
namespace t = engine_utils_testing;

namespace {

// Role "mecha": idle -> walk and walk -> run under state 1; run -> run
// under 1 (a rule naming its own clip); attack with an "EventCall" at 10 %
// and a check at 60 % that sends the model back to idle while it attacks.
// Role "loop": walk -> run and run -> walk under state 1, a cycle.
std::string MechaActData() {
  return t::Write({{"EventCall", "PlaySound"},
                   {{"mecha",
                     {{"idle", {}, {{0, 1, "walk"}}},
                      {"walk", {}, {{0, 1, "run"}}},
                      {"run", {}, {{0, 1, "run"}}},
                      {"attack", {{10000, 0, 0, "OnHit,left,3"}, {60000, 0, 0, "", t::Rule{0, 4, "idle"}}}, {}}}},
                    {"loop", {{"walk", {}, {{0, 1, "run"}}}, {"run", {}, {{0, 1, "walk"}}}}}}});
}

class ActionMgrTest : public lua_host_test::LuaHostFixture {
 protected:
  void SetUp() override {
    LuaHostFixture::SetUp();
    ActionMgr::RegisterComponents();
    StartLua();
    const std::pair<const char*, int> states[] = {{"idle", 0}, {"walk", 2}, {"run", 3}, {"attack", 4}};
    for (const auto& [clip, state] : states) ActionMgr::AddClipState(clip, state);
    clips = {AnimationClip::Create("idle", 1, platform::anim::WrapMode::Loop), AnimationClip::Create("walk", 1),
             AnimationClip::Create("run", 1), AnimationClip::Create("attack", 2)};
    SetGlobal("act", platform::lua::LuaByteBuffer{MechaActData()});
    Run("ActionMgr.ParseACTData(act)");
  }

  // A model with the four clips and, last, the driver (and a receiver);
  // made inactive when asked, so the driver has not started yet.
  ActionMgr* Model(const char* name, bool active = true) {
    GameObject* go = GameObject::Create(name);
    if (!active) go->SetActive(false);
    auto* ani = go->AddComponent<Animation>();
    for (const auto& c : clips) ani->AddClip(c, c->name());
    go->AddComponent<AnimationEventReceiver>();
    return go->AddComponent<ActionMgr>();
  }
  bool IsTrue(const char* expr) { return platform::lua::testing::IsTrue(*Lua()->lua, expr); }
  static std::string Playing(const ActionMgr* m) {
    std::string out;
    for (const auto* s : m->animation()->states())
      if (s->enabled) out += (out.empty() ? "" : ",") + s->name();
    return out;
  }

  std::vector<std::shared_ptr<AnimationClip>> clips;
};

}  // namespace

TEST_F(ActionMgrTest, LuaParsesActDataAndABadBlobLeavesTheRolesInForce) {
  ASSERT_EQ(ActionMgr::roleList.count("mecha"), 1u);
  EXPECT_NE(ErrorOf("ActionMgr.ParseACTData('\\0\\1\\0')").find("act data: function name: readString"),
            std::string::npos);
  EXPECT_EQ(ActionMgr::roleList.count("mecha"), 1u) << "the previous role table stays";

  ActionMgr* m = Model("m");
  ASSERT_TRUE(m->InitAnimation("mecha"));
  SetGlobal("blob", platform::lua::LuaByteBuffer{t::Write({{}, {{"pilot", {}}}})});
  Run("ActionMgr.ParseACTData(blob)");
  EXPECT_EQ(ActionMgr::roleList.count("mecha"), 0u);
  EXPECT_EQ(m->aRole->id, "mecha") << "a model keeps the role it was bound to";
  EXPECT_FALSE(m->InitAnimation("mecha"));

  // Clip states: the first registration stays; Clear keeps the roles.
  Run("ActionMgr.AddClipState('idle', 9); ActionMgr.AddClipState('jump', 7)");
  EXPECT_EQ(ActionMgr::ClipState.byName.at("idle"), 0);
  EXPECT_EQ(ActionMgr::ClipState.order.back().first, "jump");
  Run("ActionMgr.Clear()");
  EXPECT_TRUE(ActionMgr::ClipState.order.empty());
  EXPECT_EQ(ActionMgr::roleList.count("pilot"), 1u);
}

TEST_F(ActionMgrTest, AModelPlaysIdleAtOnceAndItsFirstClipOnceBound) {
  ActionMgr* m = Model("m");
  EXPECT_TRUE(m->started());
  EXPECT_EQ(Playing(m), "idle") << "started active: idle plays directly before any role is known";
  EXPECT_FALSE(m->animation()->playAutomatically);
  EXPECT_EQ(m->animation()->cullingType, platform::anim::AnimationCullingType::AlwaysAnimate);

  SetGlobal("mgr", m);
  Run("mgr:PlayAnimation('walk')");
  EXPECT_EQ(Playing(m), "idle") << "without a role the name is only recorded";
  EXPECT_EQ(m->curClipName(), "walk");
  EXPECT_FALSE(m->InitAnimation("nobody"));
  Run("bound = mgr:InitAnimation('mecha')");
  EXPECT_TRUE(IsTrue("bound"));
  EXPECT_EQ(Playing(m), "walk") << "the recorded clip plays directly (the player's play stops idle)";
  EXPECT_EQ(Number("mgr.CurClip"), 2);

  GameObject* bare = GameObject::Create("bare");
  auto* never = bare->AddComponent<ActionMgr>();
  EXPECT_FALSE(never->started()) << "without a clip player it never starts";
  EXPECT_TRUE(never->SetState(3));
  never->PlayAnimation("run");
  EXPECT_EQ(never->curClipName(), "run");
}

TEST_F(ActionMgrTest, ChangeRulesRedirectToTheLastClipOfTheChain) {
  ActionMgr* m = Model("m");
  ASSERT_TRUE(m->InitAnimation("mecha"));
  SetGlobal("mgr", m);
  Run("changed = mgr:SetState(1)");
  EXPECT_TRUE(IsTrue("changed"));
  EXPECT_EQ(Playing(m), "run") << "idle -> walk -> run; only run plays";
  EXPECT_EQ(m->curClipName(), "run");

  Run("mgr:PlayAnimation('idle')");
  EXPECT_EQ(Playing(m), "run");
  Run("mgr:PlayAnimation('run')");
  EXPECT_EQ(Playing(m), "run") << "a rule naming the requested clip plays it";

  // A cycle in the data ends at the clip before the repeat, with a warning.
  ActionMgr* l = Model("l");
  ASSERT_TRUE(l->InitAnimation("loop"));
  ASSERT_TRUE(l->SetState(1));
  l->PlayAnimation("walk");
  EXPECT_EQ(Playing(l), "run");
  EXPECT_EQ(l->curClipName(), "run");
  EXPECT_TRUE(log.Contains("loop back to walk from run"));
}

TEST_F(ActionMgrTest, SetStateRefusesTheCurrentStateAndInactiveModelsAndWaitsForTheStart) {
  ActionMgr* m = Model("m");
  ASSERT_TRUE(m->InitAnimation("mecha"));
  SetGlobal("mgr", m);
  Run("same = mgr:SetState(0)");
  EXPECT_FALSE(IsTrue("same")) << "idle's own state number";
  m->gameObject()->SetActive(false);
  EXPECT_FALSE(m->SetState(1));
  m->gameObject()->SetActive(true);
  EXPECT_EQ(Playing(m), "idle") << "enabled again: the current clip plays directly";

  // A clip Lua never registered has no state number: nothing equals it.
  m->animation()->AddClip(AnimationClip::Create("dance", 1), "dance");
  m->PlayAnimation("dance");
  EXPECT_FALSE(m->CurClip().has_value());
  EXPECT_TRUE(IsTrue("mgr.CurClip == nil"));
  EXPECT_TRUE(m->SetState(0));

  // Before the start: recorded, true, applied when the model starts.
  ActionMgr* later = Model("later", false);
  ASSERT_TRUE(later->InitAnimation("mecha"));
  EXPECT_TRUE(later->SetState(1));
  later->gameObject()->SetActive(true);
  EXPECT_EQ(Playing(later), "run");
  EXPECT_EQ(later->CurClip(), 3);
}

TEST_F(ActionMgrTest, ClipEventsAreAttachedOnceAndReachTheDriverAndLua) {
  // A clip that came with an event of its own gets none from the act data.
  clips[1]->AddEvent({0.5f, "PlaySound", "own"});
  ActionMgr* a = Model("a");
  ActionMgr* b = Model("b");
  ASSERT_TRUE(a->InitAnimation("mecha"));
  ASSERT_TRUE(b->InitAnimation("mecha"));
  ASSERT_EQ(clips[3]->events().size(), 2u) << "the second model shares the clip and adds nothing";
  EXPECT_FLOAT_EQ(clips[3]->events()[0].time, 0.2f) << "10 % of a 2-second clip";
  EXPECT_EQ(clips[3]->events()[0].functionName, "EventCall");
  EXPECT_EQ(clips[3]->events()[1].functionName, "CheckStateString");
  EXPECT_EQ(clips[3]->events()[1].stringParameter, "Equals,4,idle");
  EXPECT_EQ(clips[1]->events().size(), 1u);

  Run(R"(
    calls = {}
    left = {}
    function left.OnHit(self, side, n) calls[#calls + 1] = tostring(self == left) .. ":" .. side .. ":" .. n end
  )");
  auto* recv = a->gameObject()->GetComponent<AnimationEventReceiver>();
  SetGlobal("recv", recv);
  Run("recv:SetLuaData(left, 'left')");
  a->SetImmediately("attack");
  EXPECT_EQ(Playing(a), "attack");
  driver->Step(4);  // 0.4 s: past the EventCall at 0.2 s
  EXPECT_EQ(Text("calls[1]"), "true:left:3");
  driver->Step(9);  // past the check at 1.2 s: attack (state 4) sends the model to idle
  EXPECT_EQ(Playing(a), "idle");
  EXPECT_EQ(a->curClipName(), "idle");
  EXPECT_EQ(Number("#calls"), 1);
  EXPECT_FALSE(log.Contains("has no receiver"));
}

TEST_F(ActionMgrTest, EventCallSplitsItsTextIntoTheFunctionItsTableAndItsArguments) {
  auto* recv = GameObject::Create("r")->AddComponent<AnimationEventReceiver>();
  SetGlobal("recv", recv);
  recv->EventCall("OnHit");  // no table yet: nothing
  Run(R"(
    got = {}
    local function record(name)
      return function(self, ...)
        got[#got + 1] = name .. "(" .. select("#", ...) .. "):" .. table.concat({...}, "|")
      end
    end
    main = {OnHit = record("main")}
    keyed = {OnHit = record("keyed")}
    recv:SetLuaData(main)
    recv:SetLuaData(keyed, "left")
    recv:SetLuaData(main, "left")
  )");
  struct Case {
    const char* arg;
    const char* got;  // nullptr: nothing called
  } cases[] = {
      {"OnHit", "main(0):"},
      {"OnHit,left,3", "keyed(2):left|3"},
      {"OnHit,,x", "main(2):|x"},
      {"OnHit,a,b,c,d,e,f", "main(6):a|b|c|d|e|f"},
      {"OnHit,a,b,c,d,e,f,g", nullptr},
  };
  for (const auto& c : cases) {
    Run("got = {}");
    SetGlobal("arg", std::string(c.arg));
    Run("recv:EventCall(arg)");
    if (c.got == nullptr) {
      EXPECT_EQ(Number("#got"), 0) << c.arg;
    } else {
      EXPECT_EQ(Text("got[1]"), c.got) << c.arg;
    }
  }
  EXPECT_NE(ErrorOf("recv:EventCall('Nope,left')").find("the Lua table has no function 'Nope'"), std::string::npos);

  // From a clip event the error goes to the engine's log.
  recv->gameObject()->AddComponent<Animation>()->AddClip(AnimationClip::Create("c", 1), "c");
  auto* ani = recv->gameObject()->GetComponent<Animation>();
  ani->GetClip("c")->AddEvent({0, "EventCall", "Missing"});
  ani->Play("c");
  driver->Step();
  EXPECT_TRUE(log.Contains("Message 'EventCall' failed: EventCall: the Lua table has no function 'Missing'"));
}

TEST_F(ActionMgrTest, LengthsSpeedsAndChecks) {
  ActionMgr* m = Model("m");
  SetGlobal("mgr", m);
  EXPECT_EQ(Number("mgr:getAnimationLength('attack')"), 2);
  EXPECT_EQ(Number("mgr:getAnimationLength('')"), 0);
  EXPECT_EQ(Number("mgr:getAnimationLength('fly')"), 0);
  EXPECT_EQ(Number("mgr:getAnimationLength(4)"), 2) << "the first clip registered with state 4";
  EXPECT_EQ(Number("mgr:getAnimationLength(99)"), 1) << "no clip has that state";
  EXPECT_TRUE(IsTrue("mgr:HasAnimation('run') and mgr:HasAnimation(3) and not mgr:HasAnimation(99)"));
  driver->Step(3);
  EXPECT_NEAR(Number("mgr:CurrAnimationTime()"), 0.3, 1e-5);
  EXPECT_EQ(Number("mgr:CurrAnimationLength()"), 1);

  Run("mgr.speed = 2; mgr.speedAll = 2");
  EXPECT_EQ(m->animation()->GetState("run")->speed, 1) << "speedAll equal to speed changes nothing";
  Run("mgr.speedAll = 0.5; mgr:SetActionSpeed('run', 3); mgr:SetCullingType(2)");
  EXPECT_EQ(m->animation()->GetState("idle")->speed, 0.5f);
  EXPECT_EQ(m->animation()->GetState("run")->speed, 3.0f);
  EXPECT_EQ(Number("mgr.speed"), 0.5);
  EXPECT_EQ(m->animation()->cullingType, platform::anim::AnimationCullingType::BasedOnClipBounds);
  EXPECT_NE(ErrorOf("return mgr.speedAll").find("write-only"), std::string::npos);

  // Checks: the comparison by name or number, against the state or the clip.
  ASSERT_TRUE(m->InitAnimation("mecha"));
  m->CheckStateString("Less,0,walk");
  EXPECT_EQ(Playing(m), "idle") << "neither state 0 nor idle's 0 is below 0";
  m->CheckStateString("0,0,walk");
  EXPECT_EQ(Playing(m), "walk") << "no redirect is followed from a check";
  m->CheckStateString("Equals,2,dance");
  EXPECT_EQ(Playing(m), "") << "a clip the model lacks: everything stopped, nothing plays";
  EXPECT_EQ(m->curClipName(), "dance");
  for (const char* bad : {"Equals,1", "equals,1,run", "Equals,one,run", ""})
    EXPECT_THROW(m->CheckStateString(bad), std::invalid_argument) << bad;
  EXPECT_EQ(m->curClipName(), "dance");
}
