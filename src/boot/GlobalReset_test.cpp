// One platform::GlobalState::Reset() puts back every registry and static of
// the system and of the engine layer below it: each row changes one owner's
// state the way a test or a run would, resets, and checks the start state.
// A registration that is missing (or never linked) fails its row.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "assets/Loaders.h"
#include "assets/MassLoader.h"
#include "assets/ResourcePool.h"
#include "assets/UrlHelp.h"
#include "boot/BootLua.h"
#include "boot/ChainSteps.h"
#include "boot/Engine.h"
#include "boot/LanguageContrl.h"
#include "boot/ServerCfg.h"
#include "boot/SetLanguageView.h"
#include "boot/StartGameView.h"
#include "engine_utils/ActionMgr.h"
#include "engine_utils/CoroutineBehaviour.h"
#include "engine_utils/CoroutineManager.h"
#include "engine_utils/LocalVarManager.h"
#include "engine_utils/TaskRoutine.h"
#include "lua_host/AppConst.h"
#include "lua_host/Facade.h"
#include "lua_host/GameManager.h"
#include "lua_host/LuaBindings.h"
#include "lua_host/LuaHelper.h"
#include "lua_host/LuaManager.h"
#include "lua_host/SDK.h"
#include "platform/android/Interop.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Scene.h"
#include "platform/crash/CrashReport.h"
#include "platform/lua/Bind.h"
#include "platform/lua/LuaState.h"
#include "platform/lua/testing/LuaProbe.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Shader.h"
#include "platform/render/StaticBatchingUtility.h"
#include "platform/storage/SecureStore.h"
#include "platform/testing/TempDir.h"
#include "platform/toolkit/Services.h"
#include "scenes/SceneParser.h"
#include "settings/Channel.h"
#include "settings/DebugConsts.h"
#include "settings/GameConsts.h"
#include "settings/GameDefine.h"
#include "settings/LogUtils.h"
#include "settings/Settings.h"
#include "settings/SettingsTestSupport.h"

namespace {

using com::engine::massload::LoaderType;

// An empty component with no registration of its own, so the LuaHelper and ComponentRegistry rows
// decide by their own registration alone.
struct Probe : platform::MonoBehaviour {};

// The co_return alone makes this a coroutine. The CoroutineBehaviour row needs only a routine it
// can register under a name.
platform::Routine Idle() { co_return; }
com::engine::TaskRoutine IdleTask() { co_return; }

// Leaves a trace that a script can read: a state built while this binder is registered has Marked
// == true, and in one built without it Marked is nil, so the comparison is false.
void BindMarker(platform::lua::LuaState& s) { s.DoString("Marked = true"); }

class GlobalResetTest : public settings_test::SettingsStateTest {
 protected:
  // A member of the fixture, so the settings file written by the first row stays in place for the
  // whole test.
  platform::testing::TempDir dir;
};

// The rows share one process-wide state, so each is bracketed by resets instead of relying on the
// row before it. What a row must carry from change to atStart lives in the locals below, which the
// reset cannot touch.
TEST_F(GlobalResetTest, EveryOwnerIsBackAtItsStartAfterOneReset) {
  struct Row {
    const char* owner;
    // Returns void so that it may use ASSERT macros. A failed one leaves only this closure: the
    // loop still resets and still calls atStart for the row.
    std::function<void()> change;
    std::function<bool()> atStart;
  };
  // This and the locals after it are captured by reference, so they are declared before rows and
  // outlive its closures.
  bool hookRan = false;
  int marks = 0;
  // The four handles are weak: they show whether an object was destroyed without keeping it alive,
  // which a shared_ptr here would do.
  std::weak_ptr<const Corvane::SystemType> cachedType;
  std::weak_ptr<StartGameView> viewHandle;
  std::weak_ptr<LanguageContrl> controllerHandle;
  std::weak_ptr<com::game::scene::SceneParser> parser;
  const std::vector<Row> rows = {
      {"BuildSettings",
       [&] { ASSERT_TRUE(BuildSettings::Load(dir.Write("settings.json", R"({"loginHost": "10.0.0.1:1"})"))); },
       [] { return !BuildSettings::Has("loginHost"); }},
      {"GameDefine",
       [] {
         // Both values differ from the start state (false and Inner), so a reset that skips either
         // one fails the row.
         GameDefine::IsAssetsEncryption = true;
         GameDefine::appType = GameDefine::AppType::GT_IOS;
       },
       [] { return !GameDefine::IsAssetsEncryption && GameDefine::appType == GameDefine::AppType::Inner; }},
      {"DebugConsts", [] { DebugConsts::HotFix = false; }, [] { return DebugConsts::HotFix; }},
      {"GameConsts", [] { GameConsts::osDir() = "IOS/elsewhere"; },
       [] { return GameConsts::osDir() == "Android/hdlq"; }},
      {"Channel", [] { Channel::androidlist().clear(); }, [] { return Channel::androidlist().size() == 35u; }},
      {"LogUtils and the log switch",
       [] {
         // Three owners share this row, and its check joins them with &&, so one left unreset is
         // enough to fail it.
         LogUtils::active = false;
         LogUtilsTag::Net = "[elsewhere] ";
         LogSwitch::IS_DEBUG = false;
       },
       [] { return LogUtils::active && LogUtilsTag::Net == "[Net] " && LogSwitch::IsOn(); }},
      {"ResourcePool",
       [] {
         // A default item is enough, because the check looks only at whether the pool is empty.
         com::engine::massload::ResourcePool::Instance()->pool["k.ab"] =
             std::make_shared<com::engine::massload::LoaderItem>();
       },
       [] { return com::engine::massload::ResourcePool::Instance()->pool.empty(); }},
      {"LoaderFactroy",
       [] {
         // The pairing of an asset bundle loader with Text is arbitrary. What counts is that Text
         // has a loader now and GetLoader gives nullptr after the reset.
         com::engine::massload::LoaderFactroy::InjectType<com::engine::massload::AssetBundleLoader>(LoaderType::Text);
       },
       [] { return com::engine::massload::LoaderFactroy::GetLoader(LoaderType::Text) == nullptr; }},
      {"MassLoader", [] { com::engine::massload::MassLoader::ignoreScene.clear(); },
       [] { return com::engine::massload::MassLoader::ignoreScene.size() == 17u; }},
      {"UrlHelp",
       [] {
         // If this callback outlived the reset, the default word atlas would be looked up as
         // atlas_word_en and the path compared below would differ. The texture callback stays null
         // because the row asks for no texture.
         UrlHelp::SetLanguageNames({[] { return std::string("atlas_word_en"); }, nullptr});
       },
       [] { return UrlHelp::GetAtlasUrl("atlas_word(New)") == "UI/Art/Atlas/atlas_word(New)"; }},
      {"CoroutineBehaviour",
       [] { com::engine::CoroutineBehaviour::RegisterRoutine("Idle", [](const std::any&) { return Idle(); }); },
       [] {
         // The start by name is expected to miss, so the capture is kept alive around the call to
         // take what it logs.
         platform::LogCapture quiet;
         // A false result means the name is unknown again. If the registration had survived, the
         // routine would start and the row would fail.
         return !com::engine::CoroutineManager::StartCoroutine("Idle", std::any{});
       }},
      {"CoroutineManager", [] { com::engine::CoroutineManager::StartCoroutine(IdleTask(), false); },
       [] { return com::engine::CoroutineManager::taskList.empty(); }},
      {"LocalVarManager",
       [] {
         // Written straight into the map, so the row does not depend on how keys are built from
         // the user id.
         com::engine::LocalVarManager::cache["k"] = "v";
         com::engine::LocalVarManager::useUserIdKey = false;
       },
       [] { return com::engine::LocalVarManager::cache.empty() && com::engine::LocalVarManager::useUserIdKey; }},
      {"AppConst, LuaConst and GameManager",
       [] {
         // Every value here is moved off its start: the strings from empty, the port from 0, the
         // debugger switch from false.
         Corvane::AppConst::UserId = "u";
         Corvane::AppConst::SocketPort = 5;
         Corvane::GameManager::loginData = "d";
         LuaConst::openLuaDebugger = true;
       },
       [] {
         return Corvane::AppConst::UserId.empty() && Corvane::AppConst::SocketPort == 0 &&
                Corvane::GameManager::loginData.empty() && !LuaConst::openLuaDebugger;
       }},
      {"SDK",
       [&] {
         // The start state has an instance, so the reset must put one back here and not merely
         // clear the pointer.
         SDK::Instance = nullptr;
         // The hook holds a reference to marks, which stays valid because marks outlives the row.
         SDK::InstallHooks({[&](const std::string&) { ++marks; }, nullptr});
       },
       [&] {
         // Calling ReportMark is how the row finds a leftover hook: it would raise marks from 0 to
         // 1. With the hooks gone the count stays 0.
         SDK::ReportMark("m");
         return SDK::Instance != nullptr && marks == 0;
       }},
      {"LuaManager", [&] { Corvane::LuaManager::AddStateHook([&](platform::lua::LuaState&) { hookRan = true; }); },
       [&] {
         // Adding a manager gives a leftover state hook its chance to run and set hookRan. Without
         // this line the flag would be false whether or not the hook was dropped.
         AppFacade::Instance()->AddManager<Corvane::LuaManager>(ManagerName::Lua);
         return !hookRan;
       }},
      {"LuaManager type cache",
       [&] {
         // The manager has to exist before the type lookup, since the row is about the types
         // cached on its behalf.
         AppFacade::Instance()->AddManager<Corvane::LuaManager>(ManagerName::Lua);
         cachedType = Corvane::LuaHelper::GetType("Corvane.LuaHelper");
         // The weak pointer is still alive although the result of GetType is gone, which proves
         // that something else owns the type. Without this check an uncached type would pass the
         // row as already expired.
         ASSERT_FALSE(cachedType.expired());
       },
       [&] { return cachedType.expired(); }},
      {"LuaHelper", [] { Corvane::LuaHelper::RegisterType("test.GlobalResetProbe", typeid(Probe)); },
       [] { return Corvane::LuaHelper::GetType("test.GlobalResetProbe") == nullptr; }},
      {"Engine chain steps",
       [] {
         // The row never runs these steps. It needs them only to be non-empty functions, which the
         // check then finds empty.
         Engine::SetPackageDownloadStep([](platform::GameObject&, std::function<void()> done) { done(); });
         Engine::SetHotUpdateStep([](platform::GameObject&, std::function<void()> done) { done(); });
         Engine::SetInputHandlerStep([](platform::GameObject&) {});
       },
       [] {
         const ChainSteps& steps = TheChainSteps();
         return !steps.packageDownload && !steps.hotUpdate && !steps.inputHandler;
       }},
      {"StartGameView", [] { StartGameView::Instance()->isShowWcntip = true; },
       [] { return !StartGameView::Instance()->isShowWcntip; }},
      {"StartGameView handle", [&] { viewHandle = StartGameView::InstanceHandle(); },
       [&] { return viewHandle.expired(); }},
      {"LanguageContrl handle", [&] { controllerHandle = LanguageContrl::InstanceHandle(); },
       [&] { return controllerHandle.expired(); }},
      {"SetLanguageView", [] { SetLanguageView::Instance()->step = SetLanguageView::SetStep::WaitSet; },
       [] { return SetLanguageView::Instance()->step == SetLanguageView::SetStep::None; }},
      {"ServerCfg", [] { ServerCfg::version = "9.9.9"; }, [] { return ServerCfg::version.empty(); }},
      {"LanguageContrl", [] { LanguageContrl::Instance()->languageType = LanguageContrl::LanguageType::JP; },
       [] { return LanguageContrl::Instance()->languageType == LanguageContrl::LanguageType::Default; }},
      {"lua::Registry", [] { platform::lua::Registry::AddOnce({BindMarker}); },
       [] {
         // Binders act when a state is made, so the registry is judged through a new state and not
         // by looking into it.
         platform::lua::LuaState s;
         return !platform::lua::testing::IsTrue(s, "Marked == true");
       }},
      {"ComponentRegistry", [] { platform::ComponentRegistry::Register<Probe>("GlobalResetProbe"); },
       [] { return platform::ComponentRegistry::Find("GlobalResetProbe") == nullptr; }},
      {"SecureStore", [] { platform::SecureStore::SetKey("0123456789abcdef"); },
       [] { return !platform::SecureStore::KeyIsSet(); }},
      {"toolkit::Services",
       [] {
         // Only textFilter is filled in, and it alone is checked after the reset.
         platform::toolkit::Services s;
         s.textFilter = [](std::string_view) { return std::string("filtered"); };
         platform::toolkit::Services::Install(std::move(s));
       },
       [] { return !platform::toolkit::Services::Installed().textFilter; }},
      {"android::Interop",
       [] {
         // Sets up two things to be forgotten: a prepared answer, and through the call on the next
         // line an entry in the call record.
         platform::android::Interop::Answer("com.example.Bridge", "Read", std::string("x"));
         platform::android::Interop::CallStatic("com.example.Bridge", "Read");
       },
       [] {
         // The order matters. The CallStatic in the second half is itself a recorded call, so
         // Calls() must be read first, and && guarantees that. An empty Value then shows that the
         // answer "x" is gone.
         return platform::android::Interop::Calls().empty() &&
                platform::android::Interop::CallStatic("com.example.Bridge", "Read") == platform::android::Value{};
       }},
      {"crash::CrashReport", [] { platform::crash::CrashReport::Start("0123456789"); },
       [] { return !platform::crash::CrashReport::started(); }},
      {"render",
       [] {
         // Four separate render owners are changed here, and the check below needs all of them
         // back.
         platform::render::Shader::Add("Custom/Probe", {});
         platform::render::MaterialLibrary::FindOrCreate("probe");
         platform::render::StaticBatchingUtility::Combine(platform::GameObject::Create("batched"));
         platform::render::RenderSettings::set_reflectionIntensity(0.5f);
       },
       [] {
         // Finding "Standard" matters as much as missing "Custom/Probe": a reset that just emptied
         // the shader table would lose the built-in ones and fail.
         return platform::render::Shader::Find("Custom/Probe") == nullptr &&
                platform::render::Shader::Find("Standard") != nullptr &&
                platform::render::MaterialLibrary::Find("probe") == nullptr &&
                platform::render::StaticBatchingUtility::batches().empty() &&
                platform::render::RenderSettings::reflectionIntensity() == 1.0f;
       }},
      {"SceneManager async loads",
       [] {
         // Seven differs from the start value of 3. No frame is stepped before the reset, so the
         // load begun below is still pending when it comes.
         platform::SceneManager::SetAsyncLoadFrames(7);
         platform::SceneManager::RegisterScene("probe", [](const platform::Scene&) {});
         (void)platform::SceneManager::LoadSceneAsync("probe");
       },
       [] {
         // The scene is registered again so that a load which survived the reset could find it and
         // finish. Otherwise the missing scene would prove nothing about the load.
         platform::SceneManager::RegisterScene("probe", [](const platform::Scene&) {});
         platform::FixedStepDriver driver(0.1);
         driver.Step(8);  // past the frames the dropped load would have taken
         return platform::SceneManager::asyncLoadFrames() == 3 &&
                !platform::SceneManager::GetSceneByName("probe").IsValid();
       }},
      {"ActionMgr",
       [] {
         // Touches both containers of the owner, the clip order and the role list, and the check
         // wants both empty.
         ActionMgr::AddClipState("idle", 1);
         ActionMgr::roleList["mecha"] = std::make_shared<com::engine::action::ARole>();
       },
       [] { return ActionMgr::ClipState.order.empty() && ActionMgr::roleList.empty(); }},
      {"SceneParser", [&] { parser = com::game::scene::SceneParser::InstanceHandle(); },
       [&] { return parser.expired(); }},
  };
  // The first reset clears what earlier rows left, including what their atStart did, such as
  // adding a manager or registering a scene. The second reset is the one under test. EXPECT lets
  // the later rows run after a failure.
  for (const Row& row : rows) {
    // All rows fail at the same statement, so the owner's name in the trace is what tells them
    // apart.
    SCOPED_TRACE(row.owner);
    platform::GlobalState::Reset();
    row.change();
    platform::GlobalState::Reset();
    EXPECT_TRUE(row.atStart());
  }
}

// The reset forgets every binder, so a state made right after it has only the
// built-ins; each module's registration call then adds its binders again, and
// a state made after that has the same classes as before the reset.
TEST_F(GlobalResetTest, EveryModuleRegistersItsBindingsAgainAfterTheReset) {
  // Registration is by explicit call, so the test can repeat it after the reset. These calls must
  // come before the state is made, since a state gets the binders known at that moment.
  RegisterBootLua();
  Corvane::RegisterSystemLua();
  platform::lua::Registry::AddOnce({BindMarker});
  std::vector<std::string> before;
  {
    // The inner scope closes this state before the reset, leaving only the list of names to
    // compare with.
    platform::lua::LuaState s;
    before = platform::lua::BoundClassNames(s);
    ASSERT_TRUE(platform::lua::testing::IsTrue(s, "Marked == true"));
  }
  // A sample from several modules. A count of exactly 1 catches both a class that was not bound
  // and one bound twice.
  for (const char* name : {"StartGameView", "Engine", "LanguageContrl", "Corvane.LuaHelper", "GameConsts",
                           "com.engine.massload.ResourcePool", "com.engine.LocalVarManager"}) {
    EXPECT_EQ(std::count(before.begin(), before.end(), name), 1) << name;
  }

  platform::GlobalState::Reset();
  {
    // Made between the reset and the new registration, so it shows what the registry holds when no
    // module has registered.
    platform::lua::LuaState bare;
    const std::vector<std::string> names = platform::lua::BoundClassNames(bare);
    EXPECT_EQ(std::count(names.begin(), names.end(), "StartGameView"), 0);
    EXPECT_EQ(std::count(names.begin(), names.end(), "Corvane.LuaHelper"), 0);
    EXPECT_FALSE(platform::lua::testing::IsTrue(bare, "Marked == true"));
  }

  // The same calls in the same order as above, because the comparison of the two vectors below is
  // sensitive to order as well as content.
  RegisterBootLua();
  Corvane::RegisterSystemLua();
  platform::lua::Registry::AddOnce({BindMarker});
  platform::lua::LuaState after;
  EXPECT_EQ(platform::lua::BoundClassNames(after), before);
  EXPECT_TRUE(platform::lua::testing::IsTrue(after, "Marked == true"));
}

// A script's proxy of a plain singleton is borrowed: once the reset has
// destroyed the instance, the proxy reads as destroyed and the next instance is
// another object.
TEST_F(GlobalResetTest, ALuaProxyOfAResetSingletonReadsAsDestroyed) {
  RegisterBootLua();
  // This state is deliberately kept across the reset, so that its globals still hold proxies of
  // instances that no longer exist.
  platform::lua::LuaState s;
  // The assert reads a member through the proxy while the view is alive, so the failures after the
  // reset can only come from its destruction.
  s.DoString(R"lua(
    View = StartGameView.Instance
    Controller = Vexor.Singleton_LanguageContrl.Instance
    assert(View.step == StartGameView.StartStep.None)
  )lua");
  platform::GlobalState::Reset();
  // tostring still answers on a dead proxy and says so, while reading a member, as the next check
  // does, raises an error.
  EXPECT_EQ(platform::lua::testing::Text(s, "tostring(View)"), "StartGameView (destroyed)");
  EXPECT_THAT(platform::lua::testing::ErrorOf(s, "local m = Controller.Mark"),
              ::testing::HasSubstr("the LanguageContrl has been destroyed"));
  // Also shows that the old state keeps its own bindings: StartGameView can still be reached from
  // it although the registry has forgotten the binder.
  EXPECT_TRUE(platform::lua::testing::IsTrue(s, "StartGameView.Instance ~= View"));
}

}  // namespace
