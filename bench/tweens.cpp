// The tween engine's per-frame cost with 1,000 and 10,000 running value
// tweens (looping, so none ends), one per object. Goals: the cost per tween
// stays flat from 1,000 to 10,000 (at most 1.2x), and stays within 2x of the
// baseline in the same run: the same number of objects, each running a bare
// frame-stepped routine that does the tween's arithmetic and calls the same
// kind of callback at the end of every frame. The bare routines' own growth
// from 1,000 to 10,000 is printed beside it: what the frame loop itself adds
// per routine.

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Ratios.h"
#include "framework/TweenManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Time.h"

namespace {

float g_sink = 0;

struct BareStepper : platform::MonoBehaviour {
  std::function<void(float)> report;
  float cost = 0;
  platform::Routine Run() {
    while (true) {
      cost += static_cast<float>(platform::Time::deltaTime());
      if (cost > 1) cost = 0;
      const float t = cost;
      report(0 + t * ((1 + (1 + t * 0.0f)) * 0.5f));
      co_await platform::EndOfFrame{};
    }
  }
};

void Counters(benchmark::State& state, int64_t n) {
  state.counters["per_tween"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_ValueTweens(benchmark::State& state) {
  platform::GlobalState::Reset();
  platform::FixedStepDriver driver(1.0 / 60);
  driver.Step();
  const auto n = state.range(0);
  for (int64_t i = 0; i < n; ++i) {
    platform::GameObject* go = platform::GameObject::Create("t");
    Vexor::TweenManager::Instance()
        ->CreateValueTweener(go->transform(), 0, 1, 1, [](float v) { g_sink += v; })
        ->SetTweenerPlayMode(Vexor::EN_TweenerPlayMode::Loop)
        ->Open();
  }
  for (auto _ : state) driver.Step();
  Counters(state, n);
  platform::GlobalState::Reset();
}

void BM_BareRoutines(benchmark::State& state) {
  platform::GlobalState::Reset();
  platform::FixedStepDriver driver(1.0 / 60);
  driver.Step();
  const auto n = state.range(0);
  for (int64_t i = 0; i < n; ++i) {
    auto* b = platform::GameObject::Create("t")->AddComponent<BareStepper>();
    b->report = [](float v) { g_sink += v; };
    b->StartCoroutine(b->Run());
  }
  for (auto _ : state) driver.Step();
  Counters(state, n);
  platform::GlobalState::Reset();
}

BENCHMARK(BM_BareRoutines)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ValueTweens)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  const std::vector<bench::Ratio> ratios = {
      bench::CostAtMost("tweens per tween, 10,000 / 1,000", {"BM_ValueTweens/10000"}, {"BM_ValueTweens/1000"}, 1.2,
                        "per_tween"),
      bench::CostAtMost("bare routines per routine, 10,000 / 1,000", {"BM_BareRoutines/10000"},
                        {"BM_BareRoutines/1000"}, 1.2, "per_tween"),
      bench::CostAtMost("tweens / bare routines, 1,000", {"BM_ValueTweens/1000"}, {"BM_BareRoutines/1000"}, 2.0),
      bench::CostAtMost("tweens / bare routines, 10,000", {"BM_ValueTweens/10000"}, {"BM_BareRoutines/10000"}, 2.0),
  };
  return bench::RunWithRatios(argc, argv, ratios);
}
