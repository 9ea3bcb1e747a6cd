// The frame-stepped zip extraction (com.engine.Tools.UnZip: one entry per
// frame, one 10240-byte copy buffer, every entry name checked) next to the
// unzip command extracting the same 50 MB archive in the same run. Goal: at
// least 0.9x the unzip command's throughput (bytes_per_second, counted in
// uncompressed bytes). The frames run back to back; what the frame loop adds
// per entry is part of what is measured.
//
// The archive: 100 entries of 512 KiB in folders, half of them
// incompressible (stored by the deflater as near-raw blocks), half text-like.

#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Ratios.h"
#include "engine_utils/Tools.h"
#include "engine_utils/testing/ZipWriter.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/PlayerLoop.h"
#include "platform/testing/TempDir.h"
#include "settings/Debug.h"

extern char** environ;

namespace fs = std::filesystem;

namespace {

constexpr int kEntries = 100;
constexpr size_t kEntryBytes = 512 * 1024;

struct Archive {
  platform::testing::TempDir dir;
  fs::path root = dir.path();
  fs::path zip = root / "pack.zip";
  Archive() {
    fs::create_directories(root);
    std::vector<engine_utils_test::ZipEntry> entries;
    uint32_t x = 99;
    const std::string words = "hangar mecha pilot armour thruster beam shield ";
    for (int i = 0; i < kEntries; ++i) {
      std::string data(kEntryBytes, '\0');
      if (i % 2 == 0) {
        for (char& c : data) c = static_cast<char>((x = x * 1664525u + 1013904223u) >> 24);
      } else {
        for (size_t k = 0; k < data.size(); ++k) {
          data[k] = words[((x = x * 1664525u + 1013904223u) >> 27) % words.size()];
        }
      }
      entries.push_back({"ui/view/part" + std::to_string(i % 10) + "/entry" + std::to_string(i) + ".ab", data});
    }
    engine_utils_test::WriteZip(zip.string(), entries);
  }
};

Archive& TheArchive() {
  static Archive a;
  return a;
}

void BM_Baseline_UnzipCommand(benchmark::State& state) {
  Archive& a = TheArchive();
  const std::string zip = a.zip.string();
  const std::string out = (a.root / "cmd").string();
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(out);
    state.ResumeTiming();
    char* argv[] = {const_cast<char*>("unzip"),
                    const_cast<char*>("-o"),
                    const_cast<char*>("-qq"),
                    const_cast<char*>(zip.c_str()),
                    const_cast<char*>("-d"),
                    const_cast<char*>(out.c_str()),
                    nullptr};
    pid_t pid = 0;
    int status = 0;
    if (posix_spawnp(&pid, "unzip", nullptr, nullptr, argv, environ) != 0 || waitpid(pid, &status, 0) < 0 ||
        !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("unzip failed");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kEntries * static_cast<int64_t>(kEntryBytes));
}
BENCHMARK(BM_Baseline_UnzipCommand)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

struct Host : platform::MonoBehaviour {};

void BM_ToolsUnZip_PerFrame(benchmark::State& state) {
  Archive& a = TheArchive();
  const std::string out = (a.root / "tools").string();
  LogSwitch::IS_DEBUG.store(false);
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(out);
    platform::PlayerLoop::Reset();
    platform::FixedStepDriver driver(1.0 / 60);
    Host* host = platform::GameObject::Create("host")->AddComponent<Host>();
    bool failed = false;
    state.ResumeTiming();
    auto routine =
        host->StartCoroutine(com::engine::Tools::UnZip(a.zip.string(), out, "", nullptr, [&failed] { failed = true; }));
    while (routine.running()) driver.Step();
    if (failed) {
      state.SkipWithError("extraction failed");
      break;
    }
  }
  platform::PlayerLoop::Reset();
  LogSwitch::IS_DEBUG.store(true);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kEntries * static_cast<int64_t>(kEntryBytes));
}
BENCHMARK(BM_ToolsUnZip_PerFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(argc, argv,
                              {bench::ThroughputAtLeast("Tools.UnZip per frame / unzip command",
                                                        "BM_ToolsUnZip_PerFrame/iterations:5/real_time",
                                                        "BM_Baseline_UnzipCommand/iterations:5/real_time", 0.9)});
}
