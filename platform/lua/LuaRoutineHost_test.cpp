/*
 * Tests Lua routines against a driver that advances the player loop in fixed steps of 0.1 seconds.
 * Scripts and components write marks such as "next@1" into one trace, the text before the @ naming
 * the event and the number giving the frame, so a single list shows both order and timing. The
 * fixture offers its host to scripts as the global host, while the global StartRoutine works only
 * after a test calls ServeGlobals.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Time.h"
#include "platform/lua/Bind.h"
#include "platform/lua/LuaRoutineHost.h"
#include "platform/lua/testing/LuaProbe.h"

namespace lua = platform::lua;
using platform::GlobalState;
using platform::PlayerLoop;
using platform::Time;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

// Global because the bound Mark function and Tracer both write to it, so SetUp has to empty it
// between tests.
std::vector<std::string> g_trace;

void Mark(const std::string& what) { g_trace.push_back(what + "@" + std::to_string(Time::frameCount())); }

// Leaves marks in Update and LateUpdate, which show where in a frame a routine resumes.
struct Tracer : platform::MonoBehaviour {
  void Update() override { Mark("Update"); }
  void LateUpdate() override { Mark("LateUpdate"); }
};

class LuaRoutineHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalState::Reset();
    g_trace.clear();
    // Before :: only namespaces and types are looked up, so lua:: means the alias although the
    // fixture has a member called lua; the argument is that member.
    lua::Function(lua, "Mark", [](const std::string& what) { Mark(what); });
    auto* go = platform::GameObject::Create("host");
    host = go->AddComponent<lua::LuaRoutineHost>();
    lua::Convert<lua::LuaRoutineHost*>::Push(lua.L(), host);
    lua_setglobal(lua.L(), "host");
  }
  void TearDown() override { GlobalState::Reset(); }

  std::string ErrorOf(std::string_view code) { return platform::lua::testing::ErrorOf(lua, code); }

  lua::LuaState lua;
  platform::LogCapture log;
  lua::LuaRoutineHost* host = nullptr;
};

// In the expected trace, routines resume between Update and LateUpdate, and an end-of-frame wait
// resumes after LateUpdate. The nested routine takes its first step inside the outer one, in frame
// 1, and its second in frame 2.
TEST_F(LuaRoutineHostTest, WaitsResumeInTheirFramesAndPhases) {
  host->gameObject()->AddComponent<Tracer>();
  platform::FixedStepDriver driver(0.1);
  lua.DoString(R"lua(
    host:StartRoutine(function()
      Mark("begin")
      coroutine.yield()
      Mark("next")
      host:StartRoutine(function()   -- started from inside a routine
        Mark("nested")
        coroutine.yield()
        Mark("nested2")
      end)
      coroutine.yield(WaitForSeconds(0.2))
      Mark("seconds")
      coroutine.yield(WaitForEndOfFrame())
      Mark("eof")
    end)
  )lua");
  EXPECT_THAT(g_trace, ElementsAre("begin@0")) << "the first step runs inside the start";
  driver.Step(3);
  // Frames at t = 0.1, 0.2, 0.3: the seconds wait began at t = 0.1.
  EXPECT_THAT(g_trace, ElementsAre("begin@0", "Update@1", "next@1", "nested@1", "LateUpdate@1", "Update@2", "nested2@2",
                                   "LateUpdate@2", "Update@3", "seconds@3", "LateUpdate@3", "eof@3"));
}

TEST_F(LuaRoutineHostTest, RealTimeWaitsIgnoreTheTimeScale) {
  platform::FixedStepDriver driver(0.1);
  // Runs before ServeGlobals, so the lookup of the serving host has to fail.
  EXPECT_THAT(ErrorOf("StartRoutine(function() end)"), HasSubstr("StartRoutine: no LuaRoutineHost serves"));
  host->ServeGlobals(lua);
  // With a scale of 0 the game time stands still, so the scaled wait of 0.1 is still pending after
  // five frames. The realtime wait of 0.2 ends after two steps of 0.1, in frame 2.
  Time::set_timeScale(0);
  lua.DoString(R"lua(
    scaled = StartRoutine(function() coroutine.yield(WaitForSeconds(0.1)) Mark("scaled") end)
    real = StartRoutine(function() coroutine.yield(WaitForSecondsRealtime(0.2)) Mark("real") end)
  )lua");
  driver.Step(5);
  EXPECT_THAT(g_trace, ElementsAre("real@2"));
  lua.DoString("assert(scaled.running and not real.running)");
}

// The odd routine fails in its first step, while DoString is still running; broken fails one frame
// later. That is why the bad yield is logged first although broken was started first.
TEST_F(LuaRoutineHostTest, ErrorsAndBadYieldsAreLoggedAndEndTheRoutine) {
  platform::FixedStepDriver driver(0.1);
  lua.DoString(R"lua(
    broken = host:StartRoutine(function() coroutine.yield() error("reactor breach") end)
    odd = host:StartRoutine(function() coroutine.yield("soon") Mark("never") end)
    fine = host:StartRoutine(function() coroutine.yield() coroutine.yield() Mark("fine") end)
  )lua");
  driver.Step(3);
  // The routine fine yields twice, so its mark falls in frame 2: the failures beside it don't
  // disturb it. The mark "never" must be absent.
  EXPECT_THAT(g_trace, ElementsAre("fine@2"));
  lua.DoString("assert(not broken.running and not odd.running and not fine.running)");
  std::vector<platform::LogRecord> errors;
  for (const auto& r : log.records())
    if (r.type == platform::LogType::Error) errors.push_back(r);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_THAT(errors[0].text, HasSubstr("Lua routine yielded a string"));
  EXPECT_THAT(errors[1].text, HasSubstr("reactor breach"));
  EXPECT_THAT(errors[1].text, HasSubstr("stack traceback"));
  // The log context is the routine's host, reported under the name of its game object.
  EXPECT_EQ(errors[1].contextName, "host");
}

// Routine a is stopped after frame 1 and leaves one mark. Destroy takes effect only at the end of
// the next frame, so b still runs in frame 3 and is silent in frames 4 and 5. The script's handle
// remains but using it raises an error.
TEST_F(LuaRoutineHostTest, StoppingAndDestroyingTheHostEndRoutines) {
  platform::FixedStepDriver driver(0.1);
  lua.DoString(R"lua(
    a = host:StartRoutine(function() while true do coroutine.yield() Mark("a") end end)
    b = host:StartRoutine(function() while true do coroutine.yield() Mark("b") end end)
  )lua");
  driver.Step();
  lua.DoString("host:StopRoutine(a)");
  driver.Step();
  platform::Object::Destroy(host->gameObject());  // at the end of frame 3
  driver.Step(3);
  EXPECT_THAT(g_trace, ElementsAre("a@1", "b@1", "b@2", "b@3"));
  EXPECT_THAT(ErrorOf("host:StartRoutine(function() end)"), HasSubstr("has been destroyed"));
}

// Disposing the state while the routine waits leaves the C++ side with a pending wait. When that
// wait of 0.1 ends, Step finds no state and finishes without touching the Lua thread.
TEST_F(LuaRoutineHostTest, ARoutineOutlivingItsStateEndsQuietly) {
  platform::FixedStepDriver driver(0.1);
  lua.DoString("function Loop() while true do coroutine.yield(WaitForSeconds(0.1)) end end");
  platform::Coroutine c = host->StartRoutine(lua.GetFunction("Loop"));
  ASSERT_TRUE(c.running());
  lua.Dispose();
  driver.Step(3);
  EXPECT_FALSE(c.running());
  // A default LuaFunction has no state, so the start is refused with an empty handle, which tests
  // as false.
  EXPECT_FALSE(host->StartRoutine(lua::LuaFunction()));
  EXPECT_TRUE(log.Contains("StartRoutine: no Lua function to run"));
}

}  // namespace
