// The bundle queue's cost per request must stay flat as the number of
// requests grows: N requests over N/10 keys (each key read once, nine merged
// requests per read), for N from 1,000 to 10,000. The baseline is the bare
// work underneath, in the same run: one engine web request and one
// LoadFromMemory per key, with no queue.

#include <benchmark/benchmark.h>

#include <string>

#include "assets/LoaderHelp.h"
#include "assets/MassLoader.h"
#include "assets/ResourcePool.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/testing/Bundles.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/PlayerLoop.h"
#include "platform/testing/TempDir.h"
#include "platform/web/WebRequest.h"
#include "settings/Debug.h"
#include "settings/GameConsts.h"

using namespace com::engine::massload;
namespace {

constexpr int kMaxKeys = 1000;

struct Fixture {
  platform::testing::TempDir root;
  Fixture() {
    platform::Application::UseFolders(root.path());
    GameConsts::ResetStatics();
    for (int k = 0; k < kMaxKeys; ++k)
      platform::testing::WriteFile(GameConsts::StreamingAssetsUrl() + "bench/b" + std::to_string(k) + ".ab",
                                   platform::testing::TextBundle({{"asset", "payload " + std::to_string(k)}}));
    // The queue logs every read: keep the console and the gate out of the measurement.
    platform::LogSink::SetConsoleOutput(false);
    LogSwitch::IS_DEBUG = false;
  }
};

Fixture& Files() {
  static Fixture f;
  return f;
}

void BM_MassLoader_RequestsOverTenthAsManyKeys(benchmark::State& state) {
  Files();
  const int requests = static_cast<int>(state.range(0));
  const int keys = requests / 10;
  for (auto _ : state) {
    state.PauseTiming();
    platform::PlayerLoop::Reset();
    platform::AssetBundle::UnloadAllAssetBundles(true);
    ResourcePool::Instance()->pool.clear();
    platform::FixedStepDriver driver(1.0 / 60);
    MassLoader::Instance()->init();
    state.ResumeTiming();

    int answered = 0;
    for (int i = 0; i < requests; ++i)
      LoaderHelp::LoadAB("bench/b" + std::to_string(i % keys), [&](const LoaderItemPtr&) { ++answered; });
    while (answered < requests) driver.Step();
  }
  state.SetComplexityN(requests);
  state.counters["per_request"] =
      benchmark::Counter(static_cast<double>(requests), benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}
BENCHMARK(BM_MassLoader_RequestsOverTenthAsManyKeys)
    ->Arg(1000)
    ->Arg(2000)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_Baseline_ReadAndLoadEachKeyOnce(benchmark::State& state) {
  Files();
  const int keys = static_cast<int>(state.range(0)) / 10;
  for (auto _ : state) {
    state.PauseTiming();
    platform::PlayerLoop::Reset();
    platform::AssetBundle::UnloadAllAssetBundles(true);
    platform::FixedStepDriver driver(1.0 / 60);
    state.ResumeTiming();

    std::vector<std::shared_ptr<platform::WebRequest>> reads;
    for (int k = 0; k < keys; ++k) {
      reads.push_back(platform::WebRequest::Get(GameConsts::StreamingAssetsUrl() + "bench/b" + std::to_string(k) + ".ab"));
      reads.back()->Send();
    }
    size_t done = 0;
    while (done < reads.size()) {
      driver.Step();
      done = 0;
      for (auto& r : reads) done += r->isDone();
    }
    for (auto& r : reads) {
      platform::AssetBundle* ab = platform::AssetBundle::LoadFromMemory(r->data());
      benchmark::DoNotOptimize(ab->LoadAsset("asset"));
      ab->Unload(false);
    }
  }
  state.counters["per_request"] = benchmark::Counter(static_cast<double>(state.range(0)),
                                                     benchmark::Counter::kIsIterationInvariantRate |
                                                         benchmark::Counter::kInvert);
}
BENCHMARK(BM_Baseline_ReadAndLoadEachKeyOnce)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
