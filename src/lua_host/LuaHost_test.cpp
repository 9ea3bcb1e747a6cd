/*
 * Exercises the Lua host from C++ on a loop that advances 0.1 seconds per step, with script
 * bundles copied into a temporary folder. The first test boots everything through StartUp and
 * follows the scripts frame by frame; the others mostly add just the Lua manager and run small
 * chunks in its state. They cover calls by name, cached functions, native modules, the lifetime of
 * scene objects seen from Lua, and the manager lookup.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "assets/MassLoader.h"
#include "assets/ResourcePool.h"
#include "lua_host/Facade.h"
#include "lua_host/GameManager.h"
#include "lua_host/LuaManager.h"
#include "lua_host/LuaMono.h"
#include "lua_host/Util.h"
#include "platform/assets/AssetBundle.h"
#include "platform/core/LogCapture.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Time.h"
#include "platform/lua/Bind.h"
#include "platform/lua/testing/LuaProbe.h"
#include "platform/testing/TempDir.h"
#include "settings/GameConsts.h"
#include "settings/SettingsTestSupport.h"

namespace fs = std::filesystem;
using Corvane::GameManager;
using Corvane::LuaManager;
using platform::lua::LuaException;

namespace {

// Boots just the Lua host on the fixed-step loop, with the test game's two
// bundles in the streaming assets.
class LuaHostTest : public settings_test::SettingsStateTest {
 protected:
  void SetUp() override {
    SettingsStateTest::SetUp();
    // The folders are redirected before the streaming path is asked for, so the bundles are copied
    // under the temporary root. They are in place before the loader starts.
    platform::Application::UseFolders(root.path());
    const std::string luaDir = GameConsts::StreamingAssetsUrl() + "lua/";
    fs::create_directories(luaDir);
    for (const char* b : {"lua.orbis3d", "lua_config_oversea.orbis3d"})
      fs::copy_file(fs::path(TEST_BUNDLES_DIR) / b, luaDir + b);
    driver = std::make_unique<platform::FixedStepDriver>(0.1);
    com::engine::massload::MassLoader::Instance()->init();
    // Keeps the reported progress values in order, repeats included, for the exact comparison in
    // the boot test.
    LuaManager::SetLoadDisplay([this](float v) { display.push_back(v); });
  }

  // Gives null until a Lua manager has been added. Number and Text dereference it unchecked, so
  // they may be used only after that.
  LuaManager* Lua() { return AppFacade::Instance()->GetManager<LuaManager>(ManagerName::Lua); }

  double Number(const char* expr) { return platform::lua::testing::Number(*Lua()->lua, expr); }
  std::string Text(const char* expr) { return platform::lua::testing::Text(*Lua()->lua, expr); }

  // Members are destroyed in reverse order, so the folder, declared first, outlives the loop and
  // the log capture.
  platform::testing::TempDir root;
  std::unique_ptr<platform::FixedStepDriver> driver;
  std::vector<float> display;
  platform::LogCapture log;
};

TEST_F(LuaHostTest, StartsTheScriptsOnTheTimelineAndPumpsFrames) {
  AppFacade::Instance()->StartUp();
  auto* gm = AppFacade::Instance()->GetManager<GameManager>(ManagerName::Game);
  ASSERT_NE(gm, nullptr);
  ASSERT_NE(Lua(), nullptr);

  // -1 stands for "not seen yet". Both are game times, taken after the step in which the event
  // first shows.
  double mainRanAt = -1, enteredAt = -1;
  // Stops as soon as Main.Enter has been seen, or gives up after 100 frames, which is 10 seconds
  // of game time.
  for (int frame = 0; frame < 100 && enteredAt < 0; ++frame) {
    driver->Step();
    // "Main and ..." keeps the expression valid while the Main table does not exist yet; it then
    // reads as nil instead of raising an error.
    if (mainRanAt < 0 && Text("Main and Main.ran") == "true") {
      mainRanAt = platform::Time::time();
      EXPECT_FALSE(gm->initialize);
    }
    // EnterCount is read only once Main has run, and in that same frame too, so a call without any
    // delay would give a difference of 0 and fail below.
    if (mainRanAt >= 0 && Number("EnterCount") == 1) enteredAt = platform::Time::time();
    if (enteredAt < 0) {
      EXPECT_FALSE(gm->initialize);
    }
  }
  ASSERT_GE(mainRanAt, 0) << "Main never ran";
  ASSERT_GE(enteredAt, 0) << "Main.Enter never called";
  // 0.3 seconds is three steps of the loop; the tolerance only absorbs floating-point rounding.
  EXPECT_NEAR(enteredAt - mainRanAt, 0.3, 1e-9);
  EXPECT_TRUE(gm->initialize);
  // The full bar is reported three times, and the comparison is exact, so a missing or an extra
  // report fails.
  EXPECT_EQ(display, (std::vector<float>{0.2f, 0.6f, 1.0f, 1.0f, 1.0f}));

  // The script search: only names holding both "Config" and "/StaticTable/"
  // come from the configuration bundle.
  EXPECT_EQ(Text("Loaded.item"), "config");
  EXPECT_EQ(Text("Loaded.other"), "lua");
  EXPECT_EQ(Text("Loaded.hero"), "lua");

  // The pump: a FixedUpdate defined after it started is never called.
  Lua()->lua->DoString("function MonoEvent.FixedUpdate() FixedCount = FixedCount + 1 end");
  // The counters have been running since the boot, so only their growth over the next five frames
  // is compared.
  const double updatesBefore = Number("#Updates"), latesBefore = Number("LateCount");
  driver->Step(5);
  EXPECT_EQ(Number("#Updates") - updatesBefore, 5);
  EXPECT_EQ(Number("LateCount") - latesBefore, 5);
  // The function added above would have raised this count, so 0 shows that it was not picked up.
  EXPECT_EQ(Number("FixedCount"), 0);
  // The newest entry holds the length of the frame, which is the loop's fixed step.
  EXPECT_NEAR(Number("Updates[#Updates]"), 0.1, 1e-9);
  EXPECT_EQ(Number("EnterCount"), 1) << "Main.Enter is called once";
}

TEST_F(LuaHostTest, CallMethodForms) {
  // Before the Lua manager exists nothing is called and nothing logged.
  Corvane::Util::CallMethod("Main", "Enter");
  // Without a manager the lookup gives an empty handle instead of throwing.
  EXPECT_FALSE(Corvane::Util::GetMethod("Main", "Enter").valid());
  EXPECT_EQ(log.size(), 0u);

  AppFacade::Instance()->AddManager<LuaManager>(ManagerName::Lua);
  // f records the number of its arguments and the first two values, fail raises, and answer adds
  // 40 to its argument or to 0 when there is none.
  Lua()->lua->DoString(R"(
    M = {}
    function M.f(...) Count = select('#', ...); A, B = ... end
    function M.fail() error('lua says no') end
    function M.answer(x) return (x or 0) + 40 end
  )");
  // A lone null counts as no argument and gives 0, whereas a null followed by 5 gives 2 with nil
  // in front. In the last case the third value shows only in the count.
  struct Case {
    const char* name;
    std::function<void()> call;
    int count;
    const char* a;
    const char* b;
  } cases[] = {
      {"no argument", [] { Corvane::Util::CallMethod("M", "f"); }, 0, "nil", "nil"},
      {"one null argument", [] { Corvane::Util::CallMethod("M", "f", nullptr); }, 0, "nil", "nil"},
      {"one argument", [] { Corvane::Util::CallMethod("M", "f", 7); }, 1, "7", "nil"},
      {"null then five", [] { Corvane::Util::CallMethod("M", "f", nullptr, 5); }, 2, "nil", "5"},
      {"three with a null", [] { Corvane::Util::CallMethod("M", "f", "x", nullptr, true); }, 3, "x", "nil"},
  };
  for (const auto& c : cases) {
    // Resets the record, so a case whose call never reaches M.f cannot pass on the values of the
    // case before it.
    Lua()->lua->DoString("Count, A, B = -1, nil, nil");
    c.call();
    EXPECT_EQ(Number("Count"), c.count) << c.name;
    EXPECT_EQ(Text("A"), c.a) << c.name;
    EXPECT_EQ(Text("B"), c.b) << c.name;
  }
  // Empties the log so that the miss found below comes from the next two calls.
  log.Clear();
  Corvane::Util::CallMethod("M", "missing");
  Corvane::Util::CallMethod("Nope", "f", 1);
  EXPECT_TRUE(log.Contains("M.missing")) << "the binding layer logs the miss";
  // Written as try and catch because the message is checked as well: the Lua error text must
  // survive the way into C++.
  try {
    Corvane::Util::CallMethod("M", "fail");
    FAIL() << "no exception";
  } catch (const LuaException& e) {
    EXPECT_NE(std::string(e.what()).find("lua says no"), std::string::npos);
  }
  // answer(2) gives 2 + 40 = 42. With a lone null the function is called without an argument, so x
  // is nil and the result is 0 + 40 = 40. A missing function yields the empty alternative.
  EXPECT_EQ(std::get<double>(Corvane::Util::CallMethodResult("M", "answer", 2)), 42);
  EXPECT_EQ(std::get<double>(Corvane::Util::CallMethodResult("M", "answer", nullptr)), 40);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(Corvane::Util::CallMethodResult("M", "missing")));
}

TEST_F(LuaHostTest, GetMethodCachesFoundFunctionsUntilClearMemory) {
  AppFacade::Instance()->AddManager<LuaManager>(ManagerName::Lua);
  Lua()->lua->DoString("M = { f = function() return 1 end }");
  // This lookup fills the cache, so replacing M.f in Lua afterwards does not change what later
  // lookups return.
  auto first = Corvane::Util::GetMethod("M", "f");
  Lua()->lua->DoString("M.f = function() return 2 end");
  EXPECT_EQ(std::get<double>(Corvane::Util::GetMethod("M", "f").CallResult()), 1) << "the cached handle";
  // The failed lookup must leave no trace, or the function defined on the next line would stay
  // invisible until the cache is cleared.
  EXPECT_FALSE(Corvane::Util::GetMethod("M", "g").valid());
  Lua()->lua->DoString("M.g = function() return 3 end");
  EXPECT_TRUE(Corvane::Util::GetMethod("M", "g").valid()) << "a miss was not cached";
  Corvane::Util::ClearMemory();
  EXPECT_EQ(std::get<double>(Corvane::Util::GetMethod("M", "f").CallResult()), 2) << "looked up afresh";
  // The handle taken before the clear keeps its own hold on the old function.
  EXPECT_TRUE(first.valid());
}

TEST_F(LuaHostTest, TheStateOpensTheNativeModules) {
  AppFacade::Instance()->AddManager<LuaManager>(ManagerName::Lua);
  // Each module is called, not just loaded. cjson.safe returns nil for broken text where plain
  // cjson would raise; lpeg returns the position after the match, 4 for three digits; and 0xF0 and
  // 0x3C share the bits 0x30.
  Lua()->lua->DoString(R"(
    local cjson, safe = require('cjson'), require('cjson.safe')
    assert(cjson.decode('{"a":[1,2]}').a[2] == 2)
    assert(safe.decode('{broken') == nil)
    assert(require('lpeg').match(require('lpeg').R('09')^1, '123') == 4)
    assert(type(require('socket.core').gettime()) == 'number')
    assert(require('bit').band(0xF0, 0x3C) == 0x30)
    assert(type(require('pb').load) == 'function')
  )");
  // Nothing may be left on the stack by opening the modules or by the chunk.
  EXPECT_EQ(platform::lua::testing::StackTop(*Lua()->lua), 0);
}

TEST_F(LuaHostTest, ADestroyedSceneObjectReadsAsNilInLua) {
  // The hook must be added before the manager, which makes its state with the hooks known by then.
  // They are cleared right afterwards so that states made later do not get this class.
  LuaManager::AddStateHook([](platform::lua::LuaState& s) {
    platform::lua::Class<platform::GameObject>(s, "test.GameObject")
        .Property("name", [](const platform::GameObject& g) { return g.name(); });
  });
  AppFacade::Instance()->AddManager<LuaManager>(ManagerName::Lua);
  LuaManager::ClearStateHooks();
  Lua()->lua->DoString(R"(
    M = {}
    function M.keep(go) Held = go; Seen = go and go.name end
    function M.use() return Held.name end
  )");
  // C++ keeps scene objects through weak handles; a destroyed one reads as
  // null there and crosses into Lua as nil.
  platform::Ref<platform::GameObject> go(platform::GameObject::Create("UIRoot"));
  // keep stores the object itself in Held and its name in Seen, so the object can be used again
  // from Lua in a later call.
  Corvane::Util::CallMethod("M", "keep", go.get());
  EXPECT_EQ(Text("Seen"), "UIRoot");
  platform::Object::DestroyImmediate(go.get());
  Corvane::Util::CallMethod("M", "keep", nullptr, go.get());
  EXPECT_EQ(Text("Held"), "nil") << "a destroyed object crosses as nil";

  // Here Lua still holds the object when it is destroyed, so the stale reference is the one stored
  // in Held and not a fresh argument.
  platform::GameObject* other = platform::GameObject::Create("Other");
  Corvane::Util::CallMethod("M", "keep", other);
  platform::Object::DestroyImmediate(other);
  EXPECT_THROW(Corvane::Util::CallMethod("M", "use"), LuaException)
      << "a stale proxy raises instead of reaching freed memory";
}

TEST_F(LuaHostTest, AddManagerTwiceKeepsTheFirst) {
  auto* a = AppFacade::Instance()->AddManager<LuaManager>(ManagerName::Lua);
  auto* b = AppFacade::Instance()->AddManager<LuaManager>(ManagerName::Lua);
  EXPECT_EQ(a, b);
  // The second AddManager returned the existing manager and put no further component on the shared
  // scene object.
  EXPECT_EQ(Facade::AppGameManager()->GetComponents<LuaManager>().size(), 1u);
  EXPECT_EQ(Facade::AppGameManager()->name(), "Engine");
  // A known name asked for as another class is an error, while a name with no manager simply gives
  // null.
  EXPECT_THROW(AppFacade::Instance()->GetManager<GameManager>(ManagerName::Lua), std::logic_error);
  EXPECT_EQ(AppFacade::Instance()->GetManager<GameManager>(ManagerName::Game), nullptr);
}

TEST_F(LuaHostTest, DataPathIsThePersistentFolderOnAPhone) {
  EXPECT_EQ(Corvane::Util::DataPath(), platform::Application::persistentDataPath + "/Android/hdlq/");
  // The platform is a global setting, so the test puts Android back at the end. A failed EXPECT
  // does not leave the function, so that last line is still reached.
  platform::Application::platform = platform::RuntimePlatform::LinuxPlayer;
  EXPECT_EQ(Corvane::Util::DataPath(), "");
  EXPECT_TRUE(log.Contains("DataPath 不存在"));
  platform::Application::platform = platform::RuntimePlatform::Android;
}

}  // namespace
