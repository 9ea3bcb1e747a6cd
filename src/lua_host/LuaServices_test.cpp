/*
 * Runs the Lua-facing helpers against a real state: type lookup and manager access, delegates over
 * Lua functions, the conversions on each route from C++ into Lua, and the script component of a
 * panel. A test usually starts Lua, defines globals with Run, acts from one side and then reads
 * the result back through Text, Number or the log. Scripts record what reached them in globals, so
 * those must exist before the action under test. driver->Step() advances a frame where Start or a
 * deferred destroy has to take place.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "assets/LoaderHelp.h"
#include "assets/MassLoader.h"
#include "assets/ResourcePool.h"
#include "engine_utils/LocalVarManager.h"
#include "lua_host/AppConst.h"
#include "lua_host/ByteBuffer.h"
#include "lua_host/EffectManager.h"
#include "lua_host/GameManager.h"
#include "lua_host/LuaBehaviour.h"
#include "lua_host/LuaHelper.h"
#include "lua_host/NetworkManager.h"
#include "lua_host/PanelManager.h"
#include "lua_host/TimerManager.h"
#include "lua_host/Util.h"
#include "lua_host/testing/LuaHostFixture.h"
#include "platform/gui/Button.h"
#include "platform/lua/Bind.h"
#include "settings/Channel.h"
#include "settings/GameConsts.h"
#include "settings/GameDefine.h"

using namespace Corvane;
using platform::GameObject;
using platform::gui::Button;
using ::testing::HasSubstr;

namespace {

class LuaHelperTest : public lua_host_test::LuaHostFixture {};

TEST_F(LuaHelperTest, GetTypeKnowsTheSystemsClassesByFullName) {
  StartLua();
  Run(R"lua(
    local H = Corvane.LuaHelper
    local item = H.GetType("com.engine.massload.LoaderItem")
    assert(item ~= nil and item == H.GetType("com.engine.massload.LoaderItem"), "one object per name")
    assert(tostring(item) == "com.engine.massload.LoaderItem")
    assert(tostring(H.GetType("Corvane.LuaBehaviour")) == "Corvane.LuaBehaviour")
    assert(H.GetType("LoaderItem") == nil, "the full name only")
    assert(H.GetType("UnityEngine.GameObject") == nil)
  )lua");
  // The C++ entry point answers as well, not just the one bound for scripts.
  auto token = LuaHelper::GetType("GameConsts");
  ASSERT_NE(token, nullptr);
  // A type local to this test, so no binding can have claimed it already.
  struct Later {};
  LuaHelper::RegisterType("test.Later", typeid(Later));
  LuaHelper::RegisterType("test.Later", typeid(Later));  // the same again is fine
  EXPECT_EQ(LuaHelper::GetType("test.Later")->type(), std::type_index(typeid(Later)));
  // A name stays tied to its first type: another type under it is refused, whether the name came
  // from RegisterType or, as with GameConsts, from the system's own classes.
  EXPECT_THROW(LuaHelper::RegisterType("test.Later", typeid(int)), std::logic_error);
  EXPECT_THROW(LuaHelper::RegisterType("GameConsts", typeid(int)), std::logic_error);
}

// Takes the names from the live state rather than a fixed list, so a newly bound class that
// GetType cannot answer for fails here without an edit to the test.
TEST_F(LuaHelperTest, GetTypeAnswersForEveryClassLuaSeesWithItsCppClass) {
  StartLua();
  const std::vector<std::string> bound = platform::lua::BoundClassNames(*Lua()->lua);
  // Guards the loop below, which would pass without checking anything if the list came back empty.
  for (const char* name : {"test.GameObject", "Vector3", "LuaRoutineHost", "Corvane.SystemType"})
    EXPECT_NE(std::find(bound.begin(), bound.end(), name), bound.end()) << name << " is bound";
  for (const std::string& name : bound) {
    auto type = LuaHelper::GetType(name);
    ASSERT_NE(type, nullptr) << name;
    EXPECT_EQ(type->FullName(), name);
  }
  EXPECT_EQ(LuaHelper::GetType("test.GameObject")->type(), std::type_index(typeid(GameObject)))
      << "a binding added by a later layer answers too";

  namespace massload = com::engine::massload;
  // The loop above proves only that a name is answered; this table also ties each name to its
  // exact C++ class, which would catch two names swapped.
  const std::pair<const char*, std::type_index> system[] = {
      {"GameConsts", typeid(GameConsts)},
      {"GameDefine", typeid(GameDefine)},
      {"Channel", typeid(Channel)},
      {"TheChannel", typeid(TheChannel)},
      {"com.engine.massload.LoaderHelp", typeid(massload::LoaderHelp)},
      {"com.engine.massload.LoaderItem", typeid(massload::LoaderItem)},
      {"com.engine.massload.MassLoader", typeid(massload::MassLoader)},
      {"com.engine.massload.ResourcePool", typeid(massload::ResourcePool)},
      {"com.engine.LocalVarManager", typeid(com::engine::LocalVarManager)},
      {"com.engine.LocalVarConst", typeid(com::engine::LocalVarConst)},
      {"Corvane.LuaManager", typeid(LuaManager)},
      {"Corvane.GameManager", typeid(GameManager)},
      {"Corvane.EffectManager", typeid(EffectManager)},
      {"Corvane.PanelManager", typeid(PanelManager)},
      {"Corvane.NetworkManager", typeid(NetworkManager)},
      {"Corvane.ResourceManager", typeid(ResourceManager)},
      {"Corvane.TimerManager", typeid(TimerManager)},
      {"Corvane.TimerInfo", typeid(TimerInfo)},
      {"Corvane.ByteBuffer", typeid(ByteBuffer)},
      {"Corvane.AppConst", typeid(AppConst)},
      {"Corvane.Util", typeid(Util)},
      {"Corvane.LuaHelper", typeid(LuaHelper)},
      {"Corvane.LuaBehaviour", typeid(LuaBehaviour)},
  };
  for (const auto& [name, type] : system) {
    auto found = LuaHelper::GetType(name);
    ASSERT_NE(found, nullptr) << name;
    EXPECT_EQ(found->type(), type) << name;
  }

  // The answers go with the state.
  Lua()->Close();
  // Close has emptied systemTypes and disposed of the state, so an answer given earlier must not
  // linger.
  EXPECT_EQ(LuaHelper::GetType("Corvane.Util"), nullptr) << "no state, no bound classes";
}

TEST_F(LuaHelperTest, ManagersByTheirRegisteredNames) {
  StartLua();
  // Asked before any of these managers is added: the getters give nil rather than raise an error.
  Run("assert(Corvane.LuaHelper.GetPanelManager() == nil and Corvane.LuaHelper.GetNetManager() == nil)");
  // Each manager is also put in a global, so the script can check that the getter returns that
  // very object and not just something non-nil.
  SetGlobal("panels", AppFacade::Instance()->AddManager<PanelManager>(ManagerName::Panel));
  SetGlobal("effects", AppFacade::Instance()->AddManager<EffectManager>(ManagerName::Effect));
  SetGlobal("net", AppFacade::Instance()->AddManager<NetworkManager>(ManagerName::Network));
  SetGlobal("res", AppFacade::Instance()->AddManager<ResourceManager>(ManagerName::Resource));
  Run(R"lua(
    local H = Corvane.LuaHelper
    assert(H.GetPanelManager() == panels and H.GetEffectManager() == effects)
    assert(H.GetNetManager() == net and H.GetResManager() == res)
  )lua");
}

TEST_F(LuaHelperTest, DelegatesOverLuaFunctions) {
  StartLua();
  Run(R"lua(
    Hits, Seen = 0, nil
    function Hit() Hits = Hits + 1 end
    function See(go) Seen = go and go.name or "nil" end
    assert(Corvane.LuaHelper.Action(Hit) == Hit, "a delegate over a Lua function is that function to Lua")
    assert(Corvane.LuaHelper.Action(nil) == nil)
  )lua");
  // The same function now goes through the C++ form; two calls must bring Hits from 0 to 2.
  auto action = LuaHelper::Action(Lua()->GetFunction("Hit"));
  action();
  action();
  EXPECT_EQ(Number("Hits"), 2);
  EXPECT_FALSE(LuaHelper::Action({})) << "no function, no delegate";

  auto listener = LuaHelper::VoidDelegate(Lua()->GetFunction("See"));
  listener(GameObject::Create("Ok"));
  EXPECT_EQ(Text("Seen"), "Ok");
  // A null object must reach the function as nil, which See records as the text "nil"; the earlier
  // "Ok" shows the value really changed.
  listener(nullptr);
  EXPECT_EQ(Text("Seen"), "nil");
}

TEST_F(LuaHelperTest, CallbackHelpersLogTheirWarningsAroundTheCall) {
  StartLua();
  Run(R"lua(
    function Keep(d) Got = d end
    function Fail() error("callback failed") end
    Corvane.LuaHelper.OnCallLuaFunc("a\0b", Keep)
    assert(Got == "a\0b")
    Corvane.LuaHelper.OnJsonCallFunc('{"名":1}', Keep)
    assert(Got == '{"名":1}')
    Corvane.LuaHelper.OnJsonCallFunc("\240\159\152\128", nil)
  )lua");
  // "a\0b" counts 3, so the zero byte neither ends the string nor goes missing on the way.
  EXPECT_TRUE(log.Contains("OnCallLuaFunc length:>>3"));
  // The text has seven characters, each one UTF-16 unit, though the middle one takes three bytes
  // in UTF-8, which would make nine.
  EXPECT_TRUE(log.Contains("OnJsonCallback data:>>{\"名\":1} lenght:>>7")) << "UTF-16 units, not bytes";
  // Four bytes form one character outside the basic plane, a surrogate pair, hence 2. The function
  // was nil in this call, and the warning is still logged.
  EXPECT_TRUE(log.Contains("OnJsonCallback data:>>\xF0\x9F\x98\x80 lenght:>>2"));

  // The order shows when the Lua function fails: OnCallLuaFunc warns after
  // the call, OnJsonCallFunc before it.
  log.Clear();
  // Fail raises inside the callback, so only a warning written before the call can be in the log;
  // it was cleared just above to drop the earlier lines.
  EXPECT_THAT(ErrorOf("Corvane.LuaHelper.OnCallLuaFunc('xy', Fail)"), HasSubstr("callback failed"));
  EXPECT_FALSE(log.Contains("OnCallLuaFunc length:"));
  EXPECT_THAT(ErrorOf("Corvane.LuaHelper.OnJsonCallFunc('{}', Fail)"), HasSubstr("callback failed"));
  EXPECT_TRUE(log.Contains("OnJsonCallback data:>>{} lenght:>>2"));
}

// Every way C++ calls into Lua takes the same road: the binding layer's
// conversions under a stack guard. Each value below goes through each path.
enum class Path { Call, CallResult, CallFast, Delegate, DelegateResult, CallMethod, CallMethodResult };
// One entry for each Path value, with the name shown when a check fails. Expected results are
// sized from this table, so a new path needs an entry here and a case in Through.
constexpr std::pair<Path, const char*> kPaths[] = {{Path::Call, "Call"},
                                                   {Path::CallResult, "CallResult"},
                                                   {Path::CallFast, "CallFast"},
                                                   {Path::Delegate, "Delegate"},
                                                   {Path::DelegateResult, "DelegateResult"},
                                                   {Path::CallMethod, "CallMethod"},
                                                   {Path::CallMethodResult, "CallMethodResult"}};

// Deliberately left without a binding, to provoke a conversion error.
struct NotBound {};

// Sends one value down each route into the same Lua function. Probe.Take counts its calls and
// keeps its argument, so a test can tell what arrived and whether Lua ran at all.
class CallPathTest : public lua_host_test::LuaHostFixture {
 protected:
  void SetUp() override {
    LuaHostFixture::SetUp();
    StartLua();
    Run(R"lua(
      Calls = 0
      Probe = { Take = function(x) Calls = Calls + 1; Seen = x; return x end }
    )lua");
  }

  template <class V>
  void Through(Path path, const V& v) {
    using platform::lua::LuaValue;
    // The first five paths use this handle; the two CallMethod paths look the function up again by
    // table and function name.
    platform::lua::LuaFunction take = Lua()->lua->GetFunction("Probe.Take");
    // Results are dropped: the comparison rests on what Take stored in Seen.
    switch (path) {
      case Path::Call: take.Call(v); break;
      case Path::CallResult: take.CallResult(v); break;
      case Path::CallFast: take.CallFast(v); break;
      case Path::Delegate: platform::lua::MakeDelegate<void(const V&)>(take)(v); break;
      case Path::DelegateResult: platform::lua::MakeDelegate<LuaValue(const V&)>(take)(v); break;
      case Path::CallMethod: Util::CallMethod("Probe", "Take", v); break;
      case Path::CallMethodResult: Util::CallMethodResult("Probe", "Take", v); break;
    }
  }

  // What Lua saw of the value through each path ("<error: ...>" when the call
  // raised before reaching Lua), checking each leaves the stack as it was.
  template <class V>
  std::vector<std::string> SeenThroughEachPath(const V& v) {
    std::vector<std::string> seen;
    for (const auto& [path, name] : kPaths) {
      // Reset for each path, so a value left by the previous one cannot pass for this one's. A
      // call that silently did nothing would show up as "string unset".
      Run("Seen, Calls = 'unset', 0");
      std::string error;
      try {
        Through(path, v);
      } catch (const std::exception& e) {
        error = e.what();
      }
      // Checked after the catch, so a path that threw must have restored the stack too.
      EXPECT_EQ(platform::lua::testing::StackTop(*Lua()->lua), 0) << name;
      // The suffix appears when Take had already run before the error. An expected text without it
      // therefore also proves that the value was refused before Lua was entered.
      if (!error.empty())
        seen.push_back("<error: " + error + ">" + (Number("Calls") == 0 ? "" : " after a call"));
      else
        seen.push_back(
            Text("type(Seen) == 'userdata' and 'Int64 ' .. Int64.ToString(Seen) or "
                 "type(Seen) .. ' ' .. tostring(Seen)"));
    }
    return seen;
  }
};

TEST_F(CallPathTest, EveryPathConvertsTheSameWayAndLeavesTheStackAsItWas) {
  GameObject* gone = GameObject::Create("gone");
  // Holds the memory, so that the pointer to the destroyed object can still be passed and examined
  // below.
  std::shared_ptr<platform::Object> memory = gone->shared_from_this();  // destroyed, not yet freed
  platform::Object::DestroyImmediate(gone);
  // The same text once per path, so a single comparison covers them all and a mismatch shows which
  // position differs.
  const auto each = [](const std::string& s) { return std::vector<std::string>(std::size(kPaths), s); };

  // A double holds whole numbers exactly only up to 2^53, so this value has to travel as an Int64
  // object; as a plain number it would arrive as 9007199254740992.
  EXPECT_EQ(SeenThroughEachPath(int64_t{9007199254740993LL}), each("Int64 9007199254740993")) << "2^53 + 1, no loss";
  EXPECT_EQ(SeenThroughEachPath(int64_t{-9007199254740993LL}), each("Int64 -9007199254740993"));
  // The largest unsigned value must not come out as -1, as it would if its bits were read as
  // signed.
  EXPECT_EQ(SeenThroughEachPath(std::numeric_limits<uint64_t>::max()), each("Int64 18446744073709551615"));
  // One less than the first value and exact as a double, so no object is needed. The text looks
  // rounded only because tostring prints 14 significant digits.
  EXPECT_EQ(SeenThroughEachPath(int64_t{9007199254740992LL}), each("number 9.007199254741e+15")) << "2^53 is a number";
  EXPECT_EQ(SeenThroughEachPath(gone), each("nil nil")) << "a destroyed object arrives as nil";
  // The same dead object through a Ref instead of a raw pointer must give the same nil.
  EXPECT_EQ(SeenThroughEachPath(platform::Ref<GameObject>(gone)), each("nil nil"));
  EXPECT_EQ(SeenThroughEachPath(std::make_shared<NotBound>()), each("<error: no Lua binding for NotBound>"))
      << "refused before Lua runs";
}

// A panel "Panel" with two buttons and a plain child; its script records the
// calls it receives.
class LuaBehaviourTest : public lua_host_test::LuaHostFixture {
 protected:
  // Builds the objects without starting Lua, so that a test can first try a component with no
  // manager present.
  void SetUp() override {
    LuaHostFixture::SetUp();
    ok = GameObject::Create("Ok")->AddComponent<Button>();
    cancel = GameObject::Create("Cancel")->AddComponent<Button>();
    plain = GameObject::Create("Label");
  }
  // Call it before AddPanel if Awake is to be recorded: Awake runs inside AddComponent and looks
  // for the Panel table then. The click handler accepts a missing object and notes "OnClick:" with
  // nothing after the colon.
  void StartScripts() {
    StartLua();
    Run(R"lua(
      Calls = {}
      local function note(s) Calls[#Calls + 1] = s end
      Panel = {
        Awake = function(go) note("Awake:" .. go.name) end,
        Start = function() note("Start") end,
        OnClick = function(go) note("OnClick:" .. (go and go.name or "")) end,
      }
      Clicked = {}
    )lua");
    SetGlobal("ok", ok->gameObject());
    SetGlobal("cancel", cancel->gameObject());
    SetGlobal("plain", plain);
  }
  // The object's name, "Panel", is what ties the component to the Lua table of that name.
  LuaBehaviour* AddPanel() {
    auto* b = GameObject::Create("Panel")->AddComponent<LuaBehaviour>();
    SetGlobal("B", b);
    return b;
  }
  std::string Calls() { return Text("table.concat(Calls, ',')"); }
  std::string Clicked() { return Text("table.concat(Clicked, ',')"); }

  Button* ok = nullptr;
  Button* cancel = nullptr;
  GameObject* plain = nullptr;
};

TEST_F(LuaBehaviourTest, AwakeStartAndClicksReachTheObjectsScript) {
  StartScripts();
  LuaBehaviour* b = AddPanel();
  EXPECT_EQ(Calls(), "Awake:Panel") << "Awake runs as the component is added";
  // Start waits for the next frame, unlike Awake.
  driver->Step();
  EXPECT_EQ(Calls(), "Awake:Panel,Start");
  // No object is passed here, hence the bare "OnClick:" in the list; the next call passes the
  // button's object and its name follows.
  b->OnClick();
  b->OnClickEvent(ok->gameObject());
  EXPECT_EQ(Calls(), "Awake:Panel,Start,OnClick:,OnClick:Ok");
}

TEST_F(LuaBehaviourTest, MissingManagerOrFunctionsDoNothing) {
  // No Lua manager at all.
  auto* early = GameObject::Create("Panel")->AddComponent<LuaBehaviour>();
  // Runs Start as well, so Awake, Start and both click calls are all tried without a manager.
  driver->Step();
  early->OnClick();
  early->OnClickEvent(ok->gameObject());

  // A manager, but no script for the object.
  StartScripts();
  auto* lonely = GameObject::Create("Lonely")->AddComponent<LuaBehaviour>();
  driver->Step();
  lonely->OnClick();
  // Also shows that the early component, although named Panel, does not deliver its missed Awake
  // or Start once the scripts exist.
  EXPECT_EQ(Calls(), "") << "nothing reached Panel's script";
  EXPECT_TRUE(log.Contains("Lonely.Awake")) << "the binding layer reports the miss";
}

TEST_F(LuaBehaviourTest, ClicksAreAddedOncePerNameRemovedAndCleared) {
  StartScripts();
  LuaBehaviour* b = AddPanel();
  Run(R"lua(
    B:AddClick(ok, function(go) Clicked[#Clicked + 1] = go.name end)
    B:AddClick(cancel, function(go) Clicked[#Clicked + 1] = "x" .. go.name end)
    B:AddClick(nil, function() end)
    B:AddClick(ok, nil)
  )lua");
  // Four calls, but only the two with both an object and a function leave an entry.
  EXPECT_EQ(b->buttons.size(), 2u) << "a null object or function adds nothing";
  ok->Click();
  cancel->Click();
  EXPECT_EQ(Clicked(), "Ok,xCancel");

  // Entries are kept by object name, so a second click for "Ok" is refused instead of replacing
  // the first.
  EXPECT_THAT(ErrorOf("B:AddClick(ok, function() Clicked[#Clicked + 1] = 'second' end)"),
              HasSubstr("AddClick: 'Ok' has a click already"));
  EXPECT_THAT(ErrorOf("B:AddClick(plain, function() end)"), HasSubstr("AddClick: 'Label' has no Button"));
  // A click after both refusals adds a single "Ok"; a "second" in the list would mean the listener
  // was attached before the check.
  ok->Click();
  EXPECT_EQ(Clicked(), "Ok,xCancel,Ok") << "the refused click added no listener";
  EXPECT_EQ(b->buttons.size(), 2u);

  // Only ok has an entry to remove. An object that was never added and a nil are accepted without
  // an error.
  Run("B:RemoveClick(ok); B:RemoveClick(plain); B:RemoveClick(nil)");
  EXPECT_EQ(b->buttons.count("Ok"), 0u);
  ok->Click();
  EXPECT_EQ(Clicked(), "Ok,xCancel,Ok") << "a removed click calls nothing";
  // Removal has to free the name as well as detach the listener, otherwise this would raise the
  // duplicate error seen above.
  Run("B:AddClick(ok, function() Clicked[#Clicked + 1] = 'again' end)");
  ok->Click();
  EXPECT_EQ(Clicked(), "Ok,xCancel,Ok,again") << "the name is free again";

  Run("B:ClearClick()");
  EXPECT_TRUE(b->buttons.empty());
  // Both buttons still exist and are clicked again: the list staying the same shows that
  // ClearClick detached the listeners and did not merely empty the map.
  ok->Click();
  cancel->Click();
  EXPECT_EQ(Clicked(), "Ok,xCancel,Ok,again");
}

TEST_F(LuaBehaviourTest, DestroyClearsClicksFreesMemoryAndSaysSo) {
  StartScripts();
  LuaBehaviour* b = AddPanel();
  Run("B:AddClick(ok, function(go) Clicked[#Clicked + 1] = go.name end)");
  // GetFunction caches what it finds, so this call puts an entry into funcs; without it the check
  // for an empty cache after the destroy would prove nothing.
  ASSERT_TRUE(Lua()->GetFunction("Panel.Start").valid());
  ASSERT_FALSE(Lua()->funcs.empty());
  platform::Object::Destroy(b);
  // The destroy is deferred, so the component's own cleanup happens during this step.
  driver->Step();
  EXPECT_TRUE(log.Contains("~Panel was destroy!"));
  EXPECT_TRUE(Lua()->funcs.empty()) << "ClearMemory ran, down to the Lua collection";
  // The button sits on its own object and outlives the panel, so a listener left behind would
  // still fire here.
  ok->Click();
  EXPECT_EQ(Clicked(), "") << "its clicks are gone with it";
}

}  // namespace
