/*
 * Checks the bound classes from the script's side. The tests start a Lua state through the
 * fixture, run a chunk whose own asserts cover what scripts see, and then compare the same state
 * from C++. Misuse is covered by short snippets whose error text must contain a given phrase.
 * Globals set in a chunk, such as Reader or Tick, carry over to the later checks of the same test,
 * so the order of the chunks matters.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "lua_host/AppConst.h"
#include "lua_host/GameManager.h"
#include "lua_host/LuaBindings.h"
#include "lua_host/TimerManager.h"
#include "lua_host/testing/LuaHostFixture.h"
#include "platform/core/Application.h"

using namespace Corvane;
using ::testing::HasSubstr;
namespace lua = platform::lua;

namespace {

// A timer behaviour scripts can hand to a timer event.
class Ticker : public platform::MonoBehaviour, public ITimerBehaviour {
 public:
  int runs = 0;
  void TimerUpdate() override { ++runs; }
};

// Adds the Ticker class to the states these tests make, so that a ticker can be handed to Lua as a
// timer target.
class LuaHostLuaTest : public lua_host_test::LuaHostFixture {
 protected:
  void SetUp() override {
    LuaHostFixture::SetUp();
    // The hook has to be in place before StartLua, since it acts on the state while that is being
    // set up.
    LuaManager::AddStateHook([](lua::LuaState& s) { lua::Class<Ticker>(s, "test.Ticker"); });
  }
};

TEST_F(LuaHostLuaTest, TheStateOpensItsModulesThenBindsThenServesRoutines) {
  // No stack can have a height of -1, so the check below also fails if the binding callback never
  // ran.
  int topAtBinding = -1;
  bool modulesAtBinding = false;
  // The callback captures locals by reference, so it is removed by its id right after the state is
  // made, before those locals go away.
  int id = lua::Registry::Add([&](lua::LuaState& s) {
    topAtBinding = lua::testing::StackTop(s);
    modulesAtBinding = s.GetTable("package.loaded").Get<lua::LuaTable>("cjson.safe").isTable();
  });
  StartLua();
  lua::Registry::Remove(id);
  EXPECT_TRUE(modulesAtBinding) << "the native modules are open before any class is bound";
  EXPECT_EQ(topAtBinding, 0) << "and the stack is cleared between";

  // The routine stops twice: a bare yield waits for the next frame, and WaitForSeconds waits for
  // game time. Steps records how far it has come.
  Run(R"lua(
    Steps = 0
    R = StartRoutine(function()
      Steps = 1
      coroutine.yield()
      Steps = 2
      coroutine.yield(WaitForSeconds(0.25))
      Steps = 3
    end)
  )lua");
  EXPECT_EQ(Number("Steps"), 1) << "the first step runs inside StartRoutine";
  driver->Step();
  EXPECT_EQ(Number("Steps"), 2);
  // Three more frames are enough to pass the 0.25 second wait; the routine then ends, and its
  // handle reports that it is no longer running.
  driver->Step(3);
  EXPECT_EQ(Number("Steps"), 3);
  EXPECT_EQ(Text("R.running"), "false");
}

TEST_F(LuaHostLuaTest, UtilIsTheBridgeFromLuaToo) {
  StartLua();
  // M.f counts its arguments with select('#', ...), which includes nils. That separates a call
  // with no argument from one with a nil: a lone nil is dropped and gives 0, while nil followed by
  // 5 gives 2 and keeps its place.
  Run(R"lua(
    M = {}
    function M.f(...) Count = select('#', ...); A, B, C = ... end
    function M.answer(x) return (x or 0) + 40 end
    function M.fail() error("lua says no") end
    local U = Corvane.Util
    U.CallMethod("M", "f")
    assert(Count == 0)
    U.CallMethod("M", "f", nil)
    assert(Count == 0, "one nil argument calls with none")
    local t = {}
    U.CallMethod("M", "f", t)
    assert(Count == 1 and A == t, "a table passes as itself")
    U.CallMethod("M", "f", nil, 5)
    assert(Count == 2 and A == nil and B == 5)
    U.CallMethod("M", "f", "x", nil, true)
    assert(Count == 3 and A == "x" and B == nil and C == true)
    assert(U.CallMethodResult("M", "answer", 2) == 42 and U.CallMethodResult("M", "answer") == 40)
    assert(U.CallMethodResult("M", "missing") == nil and U.CallMethodResult("Nope", "f", 1) == nil)
    assert(U.GetMethod("M", "answer") == M.answer and U.GetMethod("M", "missing") == nil)
    U.ClearMemory()
    assert(U.New() ~= nil)
  )lua");
  EXPECT_EQ(Text("Corvane.Util.DataPath"), platform::Application::persistentDataPath + "/Android/hdlq/");
  // CallMethod takes up to three arguments after the two names and CallMethodResult takes one, so
  // one more finds no overload. An error raised inside the called Lua function reaches the caller
  // with its own text.
  const struct {
    const char* code;
    const char* error;
  } cases[] = {
      {"Corvane.Util.CallMethod('M')", "no overload of 'Util.CallMethod' takes (string)"},
      {"Corvane.Util.CallMethod('M', 'f', 1, 2, 3, 4)", "no overload of 'Util.CallMethod' takes"},
      {"Corvane.Util.CallMethodResult('M', 'answer', 1, 2)", "no overload of 'Util.CallMethodResult' takes"},
      {"Corvane.Util.CallMethod('M', 'fail')", "lua says no"},
      {"Corvane.Util.DataPath = '/tmp'", "Util.DataPath is read-only"},
      {"return Corvane.Util.Add", "Util has no static member 'Add'"},
  };
  for (const auto& c : cases) EXPECT_THAT(ErrorOf(c.code), HasSubstr(c.error)) << c.code;
}

TEST_F(LuaHostLuaTest, TheManagersAsScriptsSeeThem) {
  StartLua();
  auto* gm = AppFacade::Instance()->AddManager<GameManager>(ManagerName::Game);  // no frame runs: no start
  SetGlobal("LM", Lua());
  SetGlobal("GM", gm);
  // GM.initialize is an instance member and loginData a static one, so the first is reached
  // through the object and the second through the class. Both are read back from C++ below.
  Run(R"lua(
    M = { answer = function(x) return (x or 0) + 40 end, g = function(a, b, c) Got = {a, b, c} end }
    LM:CallFunction("M.g", 1, nil, 3)
    assert(Got[1] == 1 and Got[2] == nil and Got[3] == 3)
    assert(LM:CallFunctionResult("M.answer", 1) == 41 and LM:CallFunctionResult("M.nothing") == nil)
    assert(LM:GetFunction("M.answer") == M.answer)
    LM:LuaGC()
    LM:StartMain()
    LM:InitLuaPath()
    assert(GM.initialize == false)
    GM.initialize = true
    Corvane.GameManager.loginData = "token"
    assert(Corvane.GameManager.enterBattleData == "" and Corvane.GameManager.battleBackRollData == "")
  )lua");
  EXPECT_TRUE(gm->initialize);
  EXPECT_EQ(GameManager::loginData, "token");
  // StartMain and InitLuaPath run after LuaGC in the chunk, so this also shows that neither leaves
  // an entry in the cache.
  EXPECT_TRUE(Lua()->funcs.empty()) << "LuaGC empties the cache";
  // Scripts can neither close the state they run in nor reach the raw state object.
  EXPECT_THAT(ErrorOf("LM:Close()"), HasSubstr("LuaManager has no member 'Close'"));
  EXPECT_THAT(ErrorOf("return LM.lua"), HasSubstr("LuaManager has no member 'lua'"));
  EXPECT_THAT(ErrorOf("LM:DoFile('Nope')"), HasSubstr("cannot find script 'Nope'"));
  // Called with a dot, the method receives the string 'M.g' where the manager should be, and the
  // message points to the colon.
  EXPECT_THAT(ErrorOf("LM.CallFunction('M.g')"), HasSubstr("needs a LuaManager as self (call it with ':')"));
}

TEST_F(LuaHostLuaTest, TimerEventsMadeInLuaRunTheirTarget) {
  StartLua();
  auto* timers = AppFacade::Instance()->AddManager<TimerManager>(ManagerName::Timer);
  auto* ticker = platform::GameObject::Create("Clock")->AddComponent<Ticker>();
  SetGlobal("TM", timers);
  SetGlobal("ticker", ticker);
  // Idle has no target, is added twice and is stopped before the timer starts; Tick drives the C++
  // ticker. The list must therefore hold two events, of which only Tick runs.
  Run(R"lua(
    Idle = Corvane.TimerInfo.New("Idle", nil)
    assert(Idle.className == "Idle" and Idle.tick == 0 and Idle.stop == false and Idle.delete == false)
    assert(Idle.target == nil)
    TM:AddTimerEvent(Idle)
    TM:AddTimerEvent(Idle)
    TM:StopTimerEvent(Idle)
    Tick = Corvane.TimerInfo.New("Clock", ticker)
    assert(Tick.target == ticker)
    TM:AddTimerEvent(Tick)
    TM:StartTimer(0.5)
    assert(TM.Interval == 0.5)
  )lua");
  EXPECT_EQ(timers->objects.size(), 2u) << "an event is added once";
  EXPECT_EQ(ticker->runs, 1) << "the timer runs at once";
  // The first run came with StartTimer; five frames reach the 0.5 second interval once more, so
  // both the ticker and Tick.tick stand at 2.
  driver->Step(5);
  EXPECT_EQ(ticker->runs, 2);
  EXPECT_EQ(Number("Tick.tick"), 2);
  EXPECT_EQ(Number("Idle.tick"), 0) << "a stopped event keeps its count";
  // Removal shows as a mark on the event, and resuming takes the mark back. Both calls share one
  // chunk, so no frame runs between them.
  Run("TM:RemoveTimerEvent(Idle); assert(Idle.delete); TM:ResumeTimerEvent(Idle); assert(not Idle.delete)");
  Run("TM.Interval = 2");
  EXPECT_EQ(timers->interval, 2.0f);
  EXPECT_THAT(ErrorOf("Corvane.TimerInfo.New('x', {})"), HasSubstr("bad argument #2 to 'TimerInfo.New'"));
}

TEST_F(LuaHostLuaTest, ByteBufferFromLua) {
  StartLua();
  // The first 12 bytes are three groups of four: the int 1 with its low byte first, the float 1.0
  // (0x3F800000) with its high byte first as 63 128 0 0, and the string as a two-byte length, low
  // byte first, followed by "ab". The long is 2^53 + 1, which a double cannot hold, so it survives
  // only if it never passes through a Lua number. Reads must follow the order of the writes.
  Run(R"lua(
    local w = Corvane.ByteBuffer.New()
    w:WriteInt(1)
    w:WriteFloat(1.0)
    w:WriteString("ab")
    w:WriteBuffer("\0\1")
    w:WriteLong(Int64.New("9007199254740993"))
    Bytes = w:ToBytes()
    assert(Bytes:sub(1, 12) == "\1\0\0\0" .. "\63\128\0\0" .. "\2\0ab", "the layout of the native buffer")
    local r = Corvane.ByteBuffer.New(Bytes)
    assert(r:ReadInt() == 1 and r:ReadFloat() == 1 and r:ReadString() == "ab" and r:ReadBuffer() == "\0\1")
    assert(tostring(r:ReadLong()) == "9007199254740993")
    Reader = r
    assert(Corvane.ByteBuffer.New(nil):ToBytes() == "", "no bytes: a writer")
    Closed = Corvane.ByteBuffer.New()
    Closed:Close()
  )lua");
  // Reader has been read to its end by the chunk above, so one more byte fails. 300 does not fit
  // in a byte, and a closed buffer refuses writes.
  const struct {
    const char* code;
    const char* error;
  } cases[] = {
      {"Reader:ReadByte()", "read past the end"},
      {"Corvane.ByteBuffer.New():WriteByte(300)", "bad argument #1 to 'ByteBuffer:WriteByte'"},
      {"Corvane.ByteBuffer.New():WriteBuffer(5)",
       "bad argument #1 to 'ByteBuffer:WriteBuffer' (string expected, got number)"},
      {"Closed:WriteInt(1)", "ByteBuffer is closed"},
  };
  for (const auto& c : cases) EXPECT_THAT(ErrorOf(c.code), HasSubstr(c.error)) << c.code;
}

TEST_F(LuaHostLuaTest, AppConstConstantsAndStatics) {
  StartLua();
  // FrameworkRoot is compared by its last 16 characters, the length of "/Scripts/Corvane"; the
  // path before them is left open and is printed if the assert fails.
  Run(R"lua(
    local A = Corvane.AppConst
    assert(A.AppName == "Corvane" and A.ExtName == ".orbis3d" and A.AppPrefix == "Corvane_" and A.LuaTempDir == "Lua/")
    assert(A.TimerInterval == 1 and A.GameFrameRate == 30 and A.LuaBundleMode == true and A.DebugMode == false)
    assert(A.ExampleMode == false and A.UpdateMode == false and A.LuaByteMode == false)
    assert(A.WebUrl == "http://127.0.0.1:6688/" and A.AssetDir == "StreamingAssets/Android/hdlq/")
    assert(A.FrameworkRoot:sub(-16) == "/Scripts/Corvane", A.FrameworkRoot)
    A.UserId = "42"
    A.SocketPort = 3010
  )lua");
  // Assignments made in Lua land in the C++ statics themselves, not in a copy on the Lua side.
  EXPECT_EQ(AppConst::UserId, "42");
  EXPECT_EQ(AppConst::SocketPort, 3010);
  // Constants refuse any write, while a writable static refuses a value of the wrong type.
  EXPECT_THAT(ErrorOf("Corvane.AppConst.AppName = 'x'"), HasSubstr("AppConst.AppName is read-only"));
  EXPECT_THAT(ErrorOf("Corvane.AppConst.SocketPort = 'far'"), HasSubstr("bad value for 'AppConst.SocketPort'"));
}

}  // namespace
