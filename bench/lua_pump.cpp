// The per-frame pump into Lua must cost little more than calling the two Lua
// functions by hand. The subject is a whole engine frame with the pump in it
// (LuaMono's Update and LateUpdate through the player loop); its baseline is
// the same frame without the pump plus a bare lua_pcall of "MonoEvent.Update"
// and "MonoEvent.LateUpdate" on the same state, each measured on its own.
//
// Goals: the pumped frame at most 1.3x the empty frame plus the bare pair;
// the pump's two calls made directly (no frame) at most 1.3x the bare pair; a
// call by name (looked up every time) at most 2x the cached handle.

#include <benchmark/benchmark.h>

#include "Ratios.h"
#include "lua_host/Facade.h"
#include "lua_host/LuaManager.h"
#include "lua_host/LuaMono.h"
#include "lua_host/Util.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Log.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Time.h"

namespace {

using Corvane::LuaManager;

constexpr const char* kScript = R"(
  MonoEvent = {}
  local total, lates = 0, 0
  function MonoEvent.Update(dt, udt) total = total + dt + udt end
  function MonoEvent.LateUpdate() lates = lates + 1 end
  M = { f = function(x) return x end }
)";

LuaManager* Boot() {
  platform::LogSink::SetConsoleOutput(false);
  platform::GlobalState::Reset();
  auto* lua = AppFacade::Instance()->AddManager<LuaManager>(ManagerName::Lua);
  lua->lua->DoString(kScript);
  return lua;
}

void BM_Baseline_BarePcallOfBothFunctions(benchmark::State& state) {
  LuaManager* lua = Boot();
  lua_State* L = lua->lua->L();
  lua_getglobal(L, "MonoEvent");
  lua_getfield(L, -1, "Update");
  int update = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_getfield(L, -1, "LateUpdate");
  int late = luaL_ref(L, LUA_REGISTRYINDEX);
  lua_pop(L, 1);
  for (auto _ : state) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, update);
    lua_pushnumber(L, 1.0 / 60);
    lua_pushnumber(L, 1.0 / 60);
    if (lua_pcall(L, 2, 0, 0) != 0) state.SkipWithError("pcall");
    lua_rawgeti(L, LUA_REGISTRYINDEX, late);
    if (lua_pcall(L, 0, 0, 0) != 0) state.SkipWithError("pcall");
  }
  platform::PlayerLoop::Reset();
}
BENCHMARK(BM_Baseline_BarePcallOfBothFunctions);

void BM_PumpCallbacks(benchmark::State& state) {
  LuaManager* lua = Boot();
  auto* pump = lua->gameObject()->AddComponent<LuaMono>();
  pump->Start();
  for (auto _ : state) {
    pump->Update();
    pump->LateUpdate();
  }
  platform::PlayerLoop::Reset();
}
BENCHMARK(BM_PumpCallbacks);

void BM_Baseline_EmptyFrame(benchmark::State& state) {
  // The same objects as below, without the pump.
  Boot();
  platform::FixedStepDriver driver(1.0 / 60);
  driver.Step();
  for (auto _ : state) driver.Step();
  platform::PlayerLoop::Reset();
}
BENCHMARK(BM_Baseline_EmptyFrame);

void BM_PumpFrameThroughThePlayerLoop(benchmark::State& state) {
  LuaManager* lua = Boot();
  lua->gameObject()->AddComponent<LuaMono>();
  platform::FixedStepDriver driver(1.0 / 60);
  driver.Step();
  for (auto _ : state) driver.Step();
  platform::PlayerLoop::Reset();
}
BENCHMARK(BM_PumpFrameThroughThePlayerLoop);

void BM_CallMethodByName(benchmark::State& state) {
  Boot();
  for (auto _ : state) Corvane::Util::CallMethod("M", "f", 1);
  platform::PlayerLoop::Reset();
}
BENCHMARK(BM_CallMethodByName);

void BM_CachedGetMethodHandle(benchmark::State& state) {
  Boot();
  auto f = Corvane::Util::GetMethod("M", "f");
  for (auto _ : state) f.Call(1);
  platform::PlayerLoop::Reset();
}
BENCHMARK(BM_CachedGetMethodHandle);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(
      argc, argv,
      {bench::CostAtMost("pumped frame / (empty frame + bare pair)", {"BM_PumpFrameThroughThePlayerLoop"},
                         {"BM_Baseline_EmptyFrame", "BM_Baseline_BarePcallOfBothFunctions"}, 1.3),
       bench::CostAtMost("pump's two calls / bare pair", {"BM_PumpCallbacks"}, {"BM_Baseline_BarePcallOfBothFunctions"},
                         1.3),
       bench::CostAtMost("call by name / cached handle", {"BM_CallMethodByName"}, {"BM_CachedGetMethodHandle"}, 2.0)});
}
