// The map editor window's preview and its whole-map edit, at the sizes
// designers make.
//
// Refresh: `RefreshMap` of a 200 x 200 map (every cell with a ground piece
// of two kinds, one cell in seven blocked, a part every tenth line and row)
// after a one-cell edit (a ground piece swapped for the other kind, the cell
// moving through the map from one edit to the next), next to the first
// build of the same map into an empty preview in the same run. Goal: the
// edit's refresh at most 1/20 of the first build. A refresh that makes one
// object still walks the map to see what can stay, so it is not free, but
// the walk only compares and moves records where the build makes 40,000
// ground copies, their markers and the parts; 1/20 leaves that walk room
// and still catches a refresh that rebuilds, or moves every later object
// in its parent's list, for one cell. The frame after each refresh, where
// replaced objects leave, is not timed on either side.
//
// Edit: a click on a ground piece in the list, select-all and `OnGroundOK`
// (the whole map painted with the other ground piece, so every ground copy
// in the preview is replaced), and the frame that follows, where the
// replaced copies leave: what the designer waits for. Goal: the cost per
// cell at 256 x 256 at most 1.5x the cost per cell at 32 x 32 (nothing in
// the edit grows faster than the cells).
//
// The templates are empty objects with one child, as the editor's tests
// serve them: headless, nothing shows a model.
//
// Measure in a plain (non-sanitizer) build.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "Ratios.h"
#include "platform/assets/EditorAssets.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Log.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Transform.h"
#include "platform/testing/TempDir.h"
#include "settings/Debug.h"
#include "tools/map_editor/MapEditorEngine.h"
#include "tools/map_editor/window/EditorScript.h"
#include "tools/map_editor/window/MainWindowAsset.h"
#include "tools/map_editor/window/MapPreview.h"
#include "tools/map_editor/window/UIMain.h"

using namespace Vexor::MapEditor;

namespace {

constexpr const char* kConfigScript = R"(
function GetTerrains()
  return { { ID = 1, route = "grass", name = "草地", cost = 1.5, pass = 1 },
           { ID = 2, route = "sand", name = "沙", cost = 2, pass = 0 } }, 2
end
function GetParts()
  return { { ID = 10, route = "house", name = "房", cost = 4, pass = 3, modelData = "", size = { 2, 3 } } }, 1
end
)";

// The editor as its scene starts it, on a project in a temp folder, with
// the window open.
struct Editor {
  platform::testing::TempDir tmp;
  std::map<std::string, std::shared_ptr<platform::GameObject>, std::less<>> templates;
  std::unique_ptr<platform::FixedStepDriver> driver;
  MapEditorEngine* engine = nullptr;
  UIMain* window = nullptr;
  std::string error;

  Editor() {
    platform::GlobalState::Reset();
    platform::LogSink::SetConsoleOutput(std::getenv("BENCH_LOG") != nullptr);
    LogSwitch::IS_DEBUG = false;
    platform::Application::dataPath = (tmp / "Assets").string();
    for (const char* folder :
         {"Assets/Data/mapdata/server", "Assets/Data/mapdata/client", "Assets/Scene/SceneRes/MapEditorOutput/data",
          "Assets/Model/Terrain", "Assets/Model/Build"})
      std::filesystem::create_directories(tmp / folder);
    tmp.Write("Assets/Scripts/Corvane/Lua/Common/Tools.lua", kConfigScript);
    for (const char* path : {"Assets/Model/Terrain/grass.prefab", "Assets/Model/Terrain/sand.prefab",
                             "Assets/Model/Build/house.prefab", "Assets/3rd/MapEditor/Model/Grid/gird_can_move.prefab",
                             "Assets/3rd/MapEditor/Model/Grid/gird_limit_move.prefab"}) {
      const std::string file = std::filesystem::path(path).stem().string();
      auto tpl = platform::GameObject::CreateDetached(file);
      tpl->CreateChild(file);
      templates.emplace(path, std::move(tpl));
    }
    platform::EditorAssets::SetSource([this](std::string_view path) -> platform::Object* {
      auto it = templates.find(path);
      return it == templates.end() ? nullptr : it->second.get();
    });
    ShipMapEditorWindowAssets();
    InstallMapEditorWindow();
    InstallMapPreview();
    driver = std::make_unique<platform::FixedStepDriver>(1.0 / 60.0);
    engine = platform::GameObject::Create("MapEditor")->AddComponent<MapEditorEngine>();
    driver->Step();
    if (!engine->startError().empty()) error = engine->startError();
    window = UIMain::Instance();
    if (error.empty() && window == nullptr) error = "the editor window did not open";
  }

  // Ground copies the preview shows (their parent's list still holds the
  // ones a refresh replaced until the frame ends).
  size_t Grounds() const { return engine->sceneTerrains.size(); }
};

Editor& E() {
  static Editor e;
  return e;
}

std::shared_ptr<MapData> Map200() {
  auto map = std::make_shared<MapData>("preview", SCENE_TYPE::EARTH, 200, 200);
  int n = 0;
  for (MapGrid& g : map->grids) {
    ++n;
    MapTerrian t;
    t.id = 1 + n % 2;
    t.rotate = (n % 4) * 90;
    t.heigh = 0.5f * static_cast<float>(n % 7);
    g.terrian = t;
    g.isValid = n % 7 != 0;
  }
  for (int x = 0; x < 200; x += 10)
    for (int y = 0; y < 200; y += 10) map->parts.Add({x, y}, MapPart{10, 3, (x % 4) * 90, 0});
  return map;
}

void BM_RefreshFirstBuild200(benchmark::State& state) {
  Editor& e = E();
  if (!e.error.empty()) return state.SkipWithError(e.error.c_str());
  const std::shared_ptr<MapData> map = Map200(), empty = std::make_shared<MapData>();
  for (auto _ : state) {
    state.PauseTiming();
    e.engine->RefreshMap(empty);
    e.driver->Step();
    state.ResumeTiming();
    e.engine->RefreshMap(map);
    if (e.Grounds() != map->grids.size()) {
      state.SkipWithError("the preview does not show every cell");
      break;
    }
  }
  e.engine->RefreshMap(empty);
  e.driver->Step();
}

void BM_RefreshOneCellEdit200(benchmark::State& state) {
  Editor& e = E();
  if (!e.error.empty()) return state.SkipWithError(e.error.c_str());
  const std::shared_ptr<MapData> map = Map200();
  e.engine->RefreshMap(map);
  e.driver->Step();
  // A stride prime to the cell count takes the edit through every part of
  // the map: an edit near the start has the most objects after it.
  size_t cell = 0;
  for (auto _ : state) {
    cell = (cell + 7919) % map->grids.size();
    MapTerrian& t = *map->grids[cell].terrian;
    t.id = 3 - t.id;
    e.engine->RefreshMap(map);
    state.PauseTiming();
    e.driver->Step();
    if (e.engine->mapTerrainGo->transform()->childCount() != static_cast<int>(map->grids.size())) {
      state.SkipWithError("the preview does not show every cell once");
      break;
    }
    state.ResumeTiming();
  }
  e.engine->RefreshMap(std::make_shared<MapData>());
  e.driver->Step();
}

void BM_SelectAllGroundOK(benchmark::State& state) {
  Editor& e = E();
  if (!e.error.empty()) return state.SkipWithError(e.error.c_str());
  const int n = static_cast<int>(state.range(0));
  // The benchmark runs more than once: the map is made through the new-map
  // dialog the first time and opened again after that.
  const std::string size = std::to_string(n), name = "m" + size;
  if (e.engine->GetMapData(name) != nullptr) {
    e.window->OnClickOpenMap(name);
  } else {
    const platform::Status made =
        RunEditorScript(*e.window,
                        "click btn_new\ntype inputField_sceneName " + name + "\ntype inputField_len " + size +
                            "\ntype inputField_width " + size + "\nclick btn_new_map_ok",
                        [&e] { e.driver->Step(); });
    if (!made) return state.SkipWithError(made.error().message().c_str());
  }
  if (e.window->mapData == nullptr || e.window->mapData->name != name)
    return state.SkipWithError("the map did not open");
  const auto cells = static_cast<size_t>(n) * static_cast<size_t>(n);
  int32_t ground = 1;
  for (auto _ : state) {
    ground = 3 - ground;
    e.window->OnClickTerrain(ground);
    e.window->OnClickChoiceAll();
    e.window->OnGroundOK();
    e.driver->Step();
    if (e.window->choice_grids.size() != cells || e.Grounds() != cells ||
        e.engine->sceneTerrains.begin()->second.data.id != ground) {
      state.SkipWithError("the map is not painted");
      break;
    }
  }
  state.counters["per_cell"] = benchmark::Counter(
      static_cast<double>(cells), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("BM_RefreshFirstBuild200", BM_RefreshFirstBuild200)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_RefreshOneCellEdit200", BM_RefreshOneCellEdit200)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_SelectAllGroundOK", BM_SelectAllGroundOK)
      ->Arg(32)
      ->Arg(64)
      ->Arg(128)
      ->Arg(256)
      ->Unit(benchmark::kMillisecond);
  const std::vector<bench::Ratio> ratios{
      bench::CostAtMost("RefreshMap of 200 x 200 after a one-cell edit / its first build", {"BM_RefreshOneCellEdit200"},
                        {"BM_RefreshFirstBuild200"}, 1.0 / 20),
      bench::CostAtMost("select-all + OnGroundOK per cell, 256 x 256 / 32 x 32", {"BM_SelectAllGroundOK/256"},
                        {"BM_SelectAllGroundOK/32"}, 1.5, "per_cell"),
  };
  return bench::RunWithRatios(argc, argv, ratios);
}
