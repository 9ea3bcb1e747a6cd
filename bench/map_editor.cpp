// The map editor's files and exports at the sizes designers make.
//
// Save and read: a 500 x 500 map (every cell with a ground piece and a type
// name, a part every tenth line) saved to its file and read back, against
// the bare work underneath in the same run: writing the same bytes through
// the same atomic replace and reading them back. Goal: at most 8x the bare
// work (the rest is turning the map into text and back; the bare work is
// mostly waiting for the disk, so a loaded machine shows a higher ratio).
//
// Export: both grid files of one N x N map (every cell walkable, ground
// pieces of two rows, parts with footprints and rectangles). Goal: the cost
// per cell at 1000 x 1000 at most 1.5x the cost per cell at 100 x 100 (no
// work grows faster than the cells).
//
// Freed memory stays in the process between iterations, as it does in an
// editor that has been running: otherwise the big runs would also time the
// kernel handing out fresh pages, which the small ones reuse.
//
// Measure in a plain (non-sanitizer) build.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Ratios.h"
#include "platform/core/Application.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Log.h"
#include "platform/desktop/DataFolder.h"
#include "platform/testing/TempDir.h"
#include "settings/Debug.h"
#include "tools/map_editor/MapConfig.h"
#include "tools/map_editor/MapEditorEngine.h"

using namespace Vexor::MapEditor;

namespace {

std::shared_ptr<MapData> BigMap(int lines, int rows) {
  auto map = std::make_shared<MapData>("bench", SCENE_TYPE::EARTH, lines, rows);
  int n = 0;
  for (MapGrid& g : map->grids) {
    ++n;
    g.terrian = MapTerrian{1 + n % 2, -1, 3, (n % 4) * 90, 0.5f * static_cast<float>(n % 7)};
    g.heigh = 0.25f * static_cast<float>(n % 5);
    g.flyHeigh = g.heigh + 1;
    g.typeName = n % 3 ? "" : "水";
  }
  for (int x = 0; x < lines; x += 10)
    for (int y = 0; y < rows; y += 10) map->parts.Add({x, y}, MapPart{10 + (x / 10 + y / 10) % 2, 3, (x % 4) * 90, 0});
  return map;
}

struct Project {
  platform::testing::TempDir tmp;
  std::unique_ptr<MapConfig> config;
  ConfigTable terrains, parts;
  std::shared_ptr<MapData> map500 = BigMap(500, 500);
  std::string bytes500 = *map500->Serialize();
  Project() {
    platform::LogSink::SetConsoleOutput(false);
    LogSwitch::IS_DEBUG = false;
    std::filesystem::create_directories(tmp / "maps");
    tmp.Write("Tools.lua", R"(
      function GetTerrains() return { { ID = 1, route = "a", cost = 1.5, pass = 1 }, { ID = 2, route = "b", cost = 2, pass = 0 } }, 2 end
      function GetParts() return { { ID = 10, route = "h", cost = 4, pass = 3, modelData = "", size = { 3, 4 } },
                                   { ID = 11, route = "t", cost = 6, pass = 1, modelData = "0,a|1,b|10001,3|20002", size = { 3, 3 } } }, 2 end)");
    config = std::make_unique<MapConfig>(tmp.path().string());
    (void)config->Run("Tools");
    terrains = *config->Rows("GetTerrains");
    parts = *config->Rows("GetParts");
  }
};

Project& P() {
  static Project p;
  return p;
}

void BM_SaveAndReadMap500(benchmark::State& state) {
  const platform::DataFolder folder((P().tmp / "maps").string());
  for (auto _ : state) {
    platform::Result<std::string> bytes = P().map500->Serialize();
    if (!bytes || !folder.Write("bench.mapdata", *bytes)) state.SkipWithError("save failed");
    platform::Result<std::string> read = folder.Read("bench.mapdata");
    platform::Result<std::shared_ptr<MapData>> map = read ? MapData::Deserialize(*read) : platform::Error("read");
    if (!map || (*map)->grids.size() != 250000u) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(map);
  }
  state.counters["MB"] = static_cast<double>(P().bytes500.size()) / 1e6;
}

void BM_Baseline_WriteAndReadBytes500(benchmark::State& state) {
  const platform::DataFolder folder((P().tmp / "maps").string());
  for (auto _ : state) {
    if (!folder.Write("bare.mapdata", P().bytes500)) state.SkipWithError("write failed");
    platform::Result<std::string> read = folder.Read("bare.mapdata");
    if (!read || read->size() != P().bytes500.size()) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(read);
  }
}

void BM_ExportGrid(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const std::vector<std::shared_ptr<MapData>> maps{BigMap(n, n)};
  const GridExport exporter(P().terrains, P().parts);
  for (auto _ : state) {
    auto texts = exporter.ServerAndClientText(maps);
    if (!texts) state.SkipWithError(texts.error().message().c_str());
    benchmark::DoNotOptimize(texts);
  }
  state.counters["per_cell"] = benchmark::Counter(
      static_cast<double>(n) * n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

int main(int argc, char** argv) {
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  benchmark::RegisterBenchmark("BM_SaveAndReadMap500", BM_SaveAndReadMap500)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_Baseline_WriteAndReadBytes500", BM_Baseline_WriteAndReadBytes500)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_ExportGrid", BM_ExportGrid)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond);
  const std::vector<bench::Ratio> ratios{
      bench::CostAtMost("save and read of a 500 x 500 map / bare write and read of its bytes", {"BM_SaveAndReadMap500"},
                        {"BM_Baseline_WriteAndReadBytes500"}, 8.0),
      bench::CostAtMost("export per cell, 1000 x 1000 / 100 x 100", {"BM_ExportGrid/1000"}, {"BM_ExportGrid/100"}, 1.5,
                        "per_cell"),
  };
  return bench::RunWithRatios(argc, argv, ratios);
}
