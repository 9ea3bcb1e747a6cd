// The hot update's download path next to the curl command, both fetching
// the same 200 files (128 KiB each) from one loopback server in the same run.
// Goal: the update keeps at least 0.9x curl's throughput (bytes_per_second).
//
// The update runs as the client runs it (the component on "Engine", the
// lists read and compared, the player's yes, every file written under a
// temporary name and renamed, the local list rewritten after every file);
// the time measured runs from the yes to the end of the downloads
// ("===Downloaded==="). The one flush of the folder that follows, before the
// version is stored (what makes the downloads durable, which curl does not
// promise), is reported apart as flush_ms. The loop runs with game time
// apart from real time: the pacing waits (0.3 s before the first file,
// 0.1 s after each, the list swap's two frames) cost frames, not seconds, so
// what is measured is the path's own work. The frames run back to back on a clock whose game time
// passes two thousand times faster than real time: the pacing costs about
// 0.05 ms a file (some 11 ms of the run), and the stall limit of three
// seconds is 1.5 ms of real time, still above a loopback answer (`retries`
// counts files asked for again; a faster clock makes them common).
//
// ComparetData over 1,000 to 50,000 lines (10% of them changed) must cost the
// same per line at every size: a line of 50,000 at most 1.5x a line of 1,000
// (items_per_second), next to the bare work of the same run: the lines split
// and put in a hash map, once per list.

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "Ratios.h"
#include "boot/ClientUpdate.h"
#include "boot/Engine.h"
#include "boot/ServerCfg.h"
#include "boot/UpdateSteps.h"
#include "boot/testing/ResourceServer.h"
#include "framework/Tools.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Log.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Time.h"
#include "platform/testing/TempDir.h"
#include "settings/Debug.h"
#include "settings/GameConsts.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kFiles = 200;
constexpr size_t kFileBytes = 128 * 1024;
const std::string kFolder = "2018/Android/hdlq/1.0.1/";

struct Server {
  boot_test::ResourceServer server;
  std::vector<std::string> names;
  std::string list;
  platform::testing::TempDir dir;
  fs::path root = dir.path();
  Server() {
    uint32_t x = 7;
    for (int i = 0; i < kFiles; ++i) {
      std::string bytes(kFileBytes, '\0');
      for (char& c : bytes) c = static_cast<char>((x = x * 1664525u + 1013904223u) >> 24);
      const std::string name = "ui/view/v" + std::to_string(i) + ".ab";
      list += name + "|" + Vexor::Tools::md5(bytes) + "|" + std::to_string(bytes.size()) + "\n";
      server.Put(kFolder + name, std::move(bytes));
      names.push_back(name);
    }
    server.Put(kFolder + "files.txt", list);
    server.Put(kFolder + "config.txt", R"({"version":"1.0.1"})");
    server.Start();
  }
  ~Server() { server.Stop(); }
};

Server& TheServer() {
  static Server s;
  return s;
}

void BM_Baseline_CurlCommand(benchmark::State& state) {
  Server& s = TheServer();
  const fs::path out = s.root / "curl";
  const fs::path config = s.root / "curl.cfg";
  fs::create_directories(s.root);
  {
    std::ofstream cfg(config);
    for (const std::string& name : s.names) {
      cfg << "url = \"" << s.server.Url("/res/" + kFolder + name) << "\"\n";
      cfg << "output = \"" << (out / name).string() << "\"\n";
    }
  }
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(out);
    state.ResumeTiming();
    const std::string cfgArg = config.string();
    char* argv[] = {const_cast<char*>("curl"),
                    const_cast<char*>("-s"),
                    const_cast<char*>("-f"),
                    const_cast<char*>("--create-dirs"),
                    const_cast<char*>("-K"),
                    const_cast<char*>(cfgArg.c_str()),
                    nullptr};
    pid_t pid = 0;
    int status = 0;
    if (posix_spawnp(&pid, "curl", nullptr, nullptr, argv, environ) != 0 || waitpid(pid, &status, 0) < 0 ||
        !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("curl failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFiles * static_cast<int64_t>(kFileBytes));
}
BENCHMARK(BM_Baseline_CurlCommand)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

// Game time two thousand times faster than real time.
class TimeLapseClock final : public platform::Clock {
 public:
  double Now() const override { return real_.Now() * 2000.0; }

 private:
  platform::SteadyClock real_;
};

platform::Routine RunUpdate(Engine* engine, bool* done) {
  co_await engine->CheckUpdate();
  *done = true;
}

void BM_HotUpdate_DownAllAssets(benchmark::State& state) {
  Server& s = TheServer();
  platform::LogSink::SetConsoleOutput(false);
  using Clock = std::chrono::steady_clock;
  Clock::time_point downloaded, saved;
  const int listener = platform::LogSink::AddListener([&](const platform::LogRecord& r) {
    if (r.text == "===Downloaded===") downloaded = Clock::now();
    if (r.text == "Downloaded SaveFile") saved = Clock::now();
  });
  s.server.ClearHits();
  double flushSeconds = 0;
  int run = 0;
  for (auto _ : state) {
    platform::GlobalState::Reset();
    platform::Application::UseFolders((s.root / ("update" + std::to_string(run++))).string());
    ServerCfg::resourceUrl = s.server.ResourceUrl();
    ServerCfg::version = "1.0.1";
    ServerCfg::hotFix = std::string("1");
    Engine::set_runChainOnStart(false);
    Engine* engine = platform::GameObject::Create("Engine")->AddComponent<Engine>();
    engine->version = "1.0.0";
    InstallUpdateSteps();
    platform::Time::SetClock(std::make_shared<TimeLapseClock>());
    bool done = false;
    Clock::time_point accepted;
    engine->StartCoroutine(RunUpdate(engine, &done));
    while (!done) {
      platform::PlayerLoop::RunFrame();
      ClientUpdate* update = ClientUpdate::Instance();
      if (accepted == Clock::time_point{} && update && update->needUpdateSize > 0) {
        accepted = Clock::now();
        update->OnUpdateOk("");
      }
    }
    state.SetIterationTime(std::chrono::duration<double>(downloaded - accepted).count());
    flushSeconds += std::chrono::duration<double>(saved - downloaded).count();
  }
  platform::LogSink::RemoveListener(listener);
  platform::GlobalState::Reset();
  int fileRequests = 0;
  for (const auto& hit : s.server.Hits()) fileRequests += hit.path.ends_with(".ab");
  state.counters["retries"] = fileRequests - static_cast<int>(state.iterations()) * kFiles;
  state.counters["flush_ms"] = flushSeconds * 1000 / static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kFiles * static_cast<int64_t>(kFileBytes));
}
BENCHMARK(BM_HotUpdate_DownAllAssets)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

// Two lists of n lines, the server's changing every tenth entry.
struct Lists {
  std::string local, server;
  explicit Lists(int n) {
    for (int i = 0; i < n; ++i) {
      const std::string name = "ui/atlas/a" + std::to_string(i) + ".ab";
      local += name + "|0123456789abcdef0123456789abcdef|" + std::to_string(1000 + i) + "\n";
      server += name + (i % 10 == 0 ? "|fedcba9876543210fedcba9876543210|" : "|0123456789abcdef0123456789abcdef|") +
                std::to_string(1000 + i) + "\n";
    }
  }
};

void BM_Baseline_SplitAndHash(benchmark::State& state) {
  const Lists lists(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    for (const std::string* text : {&lists.local, &lists.server}) {
      std::unordered_map<std::string, std::string> map;
      for (const std::string& line : ClientUpdate::SplitLines(*text)) {
        const size_t bar = line.find('|');
        map.emplace(line.substr(0, bar), line.substr(bar + 1));
      }
      benchmark::DoNotOptimize(map.size());
    }
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_Baseline_SplitAndHash)->RangeMultiplier(50)->Range(1000, 50000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_ComparetData(benchmark::State& state) {
  const Lists lists(static_cast<int>(state.range(0)));
  platform::GlobalState::Reset();
  LogSwitch::IS_DEBUG.store(false);  // a shipped build's gate after config.txt
  auto* update = platform::GameObject::Create("update")->AddComponent<ClientUpdate>();
  update->view = nullptr;
  update->localFileText = lists.local;
  update->serverFileText = lists.server;
  for (auto _ : state) {
    update->ComparetData();
    benchmark::DoNotOptimize(update->needUpdateFileDic.size());
  }
  if (update->needUpdateFileDic.size() != static_cast<size_t>((state.range(0) + 9) / 10)) {
    state.SkipWithError("unexpected comparison result");
  }
  platform::GlobalState::Reset();
  LogSwitch::IS_DEBUG.store(true);
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}
BENCHMARK(BM_ComparetData)->RangeMultiplier(50)->Range(1000, 50000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(
      argc, argv,
      {bench::ThroughputAtLeast("hot update / curl command", "BM_HotUpdate_DownAllAssets/iterations:5/manual_time",
                                "BM_Baseline_CurlCommand/iterations:5/real_time", 0.9),
       bench::CostAtMost("ComparetData per line, 50,000 lines / 1,000 lines", {"BM_ComparetData/1000"},
                         {"BM_ComparetData/50000"}, 1.5, "items_per_second"),
       bench::CostAtMost("split and hash per line, 50,000 lines / 1,000 lines (for scale)",
                         {"BM_Baseline_SplitAndHash/1000"}, {"BM_Baseline_SplitAndHash/50000"}, 1.5,
                         "items_per_second")});
}
