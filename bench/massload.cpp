// The bundle queue's cost per request must stay flat as the number of
// requests grows: N requests over N/10 keys (each key read once, nine merged
// requests per read, every bundle unloaded after its answers as LoadAB's
// defaults ask), for N from 1,000 to 100,000. The requests go round the keys
// (key i % (N/10)), so the ten records a read answers lie far apart in
// memory; a second run asks for each key ten times in a row, which shows the
// queue's own cost apart from the cache misses of records that no longer fit
// in the cache. The baseline is the bare work underneath, in the same run:
// one engine web request and one LoadFromMemory and Unload per key, with no
// queue.
//
// Goals: for both orders, the cost per request at 10,000 and at 100,000
// requests at most 1.2x the cost at 1,000; the queue's cost per request at
// most 3x the bare work's.
//
//   bench_massload [benchmark flags] [N]   N requests only (1,000..100,000)
//
// A request that fails (a key with no file) fails the run; so does a queue
// that stops answering.
//
// Freed memory stays in the process between iterations, as it does in a
// client that has been running: otherwise each iteration of 100,000 requests
// would also time the kernel zeroing the fresh pages of their records.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include <malloc.h>

#include "Ratios.h"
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

constexpr int kMinRequests = 1000;
constexpr int kMaxRequests = 100000;
constexpr int kMaxKeys = kMaxRequests / 10;
// Local reads answer within a frame or two; a queue still busy after this
// many frames has lost a request.
constexpr int kMaxFrames = 1000;

std::string KeyOf(int k) { return "bench/b" + std::to_string(k); }

struct Fixture {
  platform::testing::TempDir root;
  Fixture() {
    platform::Application::UseFolders(root.path());
    GameConsts::ResetStatics();
    for (int k = 0; k < kMaxKeys; ++k)
      platform::testing::WriteFile(GameConsts::StreamingAssetsUrl() + KeyOf(k) + ".ab",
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

void PerRequest(benchmark::State& state, int requests) {
  state.counters["per_request"] = benchmark::Counter(
      static_cast<double>(requests), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Round the keys, or each key's ten requests in a row.
enum class Order { RoundTheKeys, KeyByKey };

void BM_MassLoader(benchmark::State& state, int requests, Order order) {
  Files();
  const int keys = requests / 10;
  for (auto _ : state) {
    state.PauseTiming();
    platform::PlayerLoop::Reset();
    platform::AssetBundle::UnloadAllAssetBundles(true);
    ResourcePool::Instance()->pool.clear();
    platform::FixedStepDriver driver(1.0 / 60);
    MassLoader::Instance()->init();
    state.ResumeTiming();

    int answered = 0, failed = 0;
    std::string firstFailure;
    for (int i = 0; i < requests; ++i) {
      LoaderHelp::LoadAB(
          KeyOf(order == Order::RoundTheKeys ? i % keys : i / 10), [&](const LoaderItemPtr&) { ++answered; },
          UnLoadType::Part, false,
          [&](const LoaderItemPtr& item) {
            if (failed++ == 0) firstFailure = item->GetFile();
          });
    }
    int frames = 0;
    while (answered + failed < requests && frames++ < kMaxFrames) driver.Step();
    if (failed > 0) {
      state.SkipWithError((std::to_string(failed) + " requests failed, the first for " + firstFailure).c_str());
      break;
    }
    if (answered < requests) {
      state.SkipWithError(
          (std::to_string(requests - answered) + " requests unanswered after " + std::to_string(kMaxFrames) + " frames")
              .c_str());
      break;
    }
  }
  PerRequest(state, requests);
}

void BM_Baseline_ReadAndLoadEachKeyOnce(benchmark::State& state, int requests) {
  Files();
  const int keys = requests / 10;
  for (auto _ : state) {
    state.PauseTiming();
    platform::PlayerLoop::Reset();
    platform::AssetBundle::UnloadAllAssetBundles(true);
    platform::FixedStepDriver driver(1.0 / 60);
    state.ResumeTiming();

    std::vector<std::shared_ptr<platform::WebRequest>> reads;
    for (int k = 0; k < keys; ++k) {
      reads.push_back(platform::WebRequest::Get(GameConsts::StreamingAssetsUrl() + KeyOf(k) + ".ab"));
      reads.back()->Send();
    }
    size_t done = 0;
    for (int frames = 0; done < reads.size() && frames < kMaxFrames; ++frames) {
      driver.Step();
      done = 0;
      for (auto& r : reads) done += r->isDone();
    }
    platform::AssetBundle* ab = nullptr;
    for (auto& r : reads) {
      if (!r->isDone() || (ab = platform::AssetBundle::LoadFromMemory(r->data())) == nullptr) break;
      benchmark::DoNotOptimize(ab->LoadAsset("asset"));
      ab->Unload(false);
    }
    if (ab == nullptr) {
      state.SkipWithError("a bundle was not read or not loaded");
      break;
    }
  }
  PerRequest(state, requests);
}

std::string Name(const char* family, int requests) { return std::string(family) + "/" + std::to_string(requests); }

}  // namespace

int main(int argc, char** argv) {
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  // The one argument that is not a flag is N; the rest go to the library.
  std::vector<int> counts = {1000, 10000, 100000};
  std::vector<char*> args;
  for (int i = 0; i < argc; ++i) {
    if (i == 0 || argv[i][0] == '-') {
      args.push_back(argv[i]);
      continue;
    }
    char* end = nullptr;
    const long n = std::strtol(argv[i], &end, 10);
    if (counts.size() == 1 || end == argv[i] || *end != '\0' || n < kMinRequests || n > kMaxRequests) {
      std::fprintf(stderr, "usage: %s [benchmark flags] [N], N from %d to %d requests; got '%s'\n", argv[0],
                   kMinRequests, kMaxRequests, argv[i]);
      return 1;
    }
    counts = {static_cast<int>(n)};
  }
  const char* queue = "BM_MassLoader_RequestsOverTenthAsManyKeys";
  const char* together = "BM_MassLoader_RequestsForEachKeyInARow";
  const char* bare = "BM_Baseline_ReadAndLoadEachKeyOnce";
  for (int n : counts)
    benchmark::RegisterBenchmark(Name(queue, n).c_str(), BM_MassLoader, n, Order::RoundTheKeys)
        ->Unit(benchmark::kMillisecond);
  for (int n : counts)
    benchmark::RegisterBenchmark(Name(together, n).c_str(), BM_MassLoader, n, Order::KeyByKey)
        ->Unit(benchmark::kMillisecond);
  for (int n : counts)
    benchmark::RegisterBenchmark(Name(bare, n).c_str(), BM_Baseline_ReadAndLoadEachKeyOnce, n)
        ->Unit(benchmark::kMillisecond);

  std::vector<bench::Ratio> ratios;
  for (const auto& [family, what] : {std::pair{queue, "round the keys"}, std::pair{together, "key by key"}})
    for (int n : {10000, 100000})
      ratios.push_back(
          bench::CostAtMost(std::string("queue per request, ") + what + ", " + std::to_string(n) + " / 1000 requests",
                            {Name(family, n)}, {Name(family, 1000)}, 1.2, "per_request"));
  for (int n : counts)
    ratios.push_back(
        bench::CostAtMost("queue round the keys / bare work per request, " + std::to_string(n) + " requests",
                          {Name(queue, n)}, {Name(bare, n)}, 3.0, "per_request"));
  int count = static_cast<int>(args.size());
  return bench::RunWithRatios(count, args.data(), ratios);
}
