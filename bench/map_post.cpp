// The battle-map post-processing (SceneParser::CheckSceneObjs on a BATTLE
// map) as the map grows from 1,000 to 50,000 objects. The map is shaped
// like an authored one: "mapdata" with a grid of cells with box colliders,
// "terrain" and "build" in blocks of at most 50 objects, 20 materials, every
// tenth building tagged "NoTrans", every twentieth with two materials, a
// light in every block and a mesh collider on every terrain piece, and
// surroundings beside the map root. The pass resets the parts (colliders and
// lights destroyed, the terrain kit off), copies every building with its
// half-transparent materials, groups the single-material meshes by material
// and batches the groups. Building the map is not timed.
//
// Goals: the cost per object at 10,000 objects at most 1.3x the cost at
// 1,000, and at 50,000 at most 2x. The work per object is the same at every
// size (callgrind counts 13.3 thousand instructions per object at 5,000 and
// at 50,000 alike); what rises beyond 10,000 objects is the memory
// hierarchy's share, once the map and its copies no longer fit in the
// caches and the groups visit the objects in material order. A step of
// any pass that grew with the map (a list walked for each removal, a
// sibling search in a flat list) shows as a ratio far above 2.
//
//   bench_map_post [benchmark flags]

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>
#include <vector>

#include "Ratios.h"
#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Log.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/PaintedTerrain.h"
#include "platform/render/Renderer.h"
#include "scenes/SceneParser.h"
#include "scenes/Scenes.h"
#include "settings/Debug.h"

namespace {

using com::game::scene::SceneParser;
using platform::GameObject;
namespace render = platform::render;

constexpr int kBlock = 50;
constexpr int kMaterials = 20;

GameObject* Child(GameObject* parent, std::string name) {
  GameObject* go = GameObject::Create(std::move(name));
  go->transform()->SetParent(parent->transform(), false);
  return go;
}

void Renderer(GameObject* go, int i, bool twoMaterials) {
  std::vector<render::Material*> materials{render::MaterialLibrary::FindOrCreate("m" + std::to_string(i % kMaterials))};
  if (twoMaterials) materials.push_back(render::MaterialLibrary::FindOrCreate("glass"));
  go->AddComponent<render::MeshRenderer>()->set_sharedMaterials(materials);
}

// `count` objects below `part`, in blocks of kBlock, each block with a light.
void Fill(GameObject* part, int count, bool buildings) {
  GameObject* block = nullptr;
  for (int i = 0; i < count; ++i) {
    if (i % kBlock == 0) {
      block = Child(part, "block" + std::to_string(i / kBlock));
      block->AddComponent<render::Light>();
    }
    GameObject* go = Child(block, (buildings ? "house" : "rock") + std::to_string(i));
    Renderer(go, i, buildings && i % 20 == 7);
    if (buildings && i % 10 == 3) go->set_tag("NoTrans");
    if (!buildings) go->AddComponent<platform::physics::MeshCollider>();
  }
}

// A map of about `objects` objects: a tenth grid cells, two fifths terrain,
// two fifths buildings, a tenth surroundings.
void BuildMap(int objects) {
  GameObject* root = GameObject::Create("2001");
  GameObject* mapdata = Child(root, "mapdata");
  GameObject* grid = Child(mapdata, "grid");
  for (int i = 0; i < objects / 10; ++i) {
    GameObject* row = i % kBlock == 0 ? Child(grid, "row" + std::to_string(i / kBlock)) : nullptr;
    if (row == nullptr) row = grid->transform()->GetChild(grid->transform()->childCount() - 1)->gameObject();
    Child(row, "cell")->AddComponent<platform::physics::BoxCollider>();
  }
  GameObject* terrain = Child(mapdata, "terrain");
  terrain->AddComponent<render::PaintedTerrain>();
  Fill(terrain, objects * 2 / 5, false);
  Fill(Child(mapdata, "build"), objects * 2 / 5, true);
  Fill(GameObject::Create("Surroundings"), objects / 10, false);
}

void BM_BattleMapPostProcessing(benchmark::State& state, int objects) {
  for (auto _ : state) {
    state.PauseTiming();
    platform::GlobalState::Reset();
    platform::LogSink::SetConsoleOutput(false);
    LogSwitch::IS_DEBUG = false;
    InstallMapServices();
    platform::SceneManager::RegisterScene("2001", [objects](const platform::Scene&) { BuildMap(objects); });
    platform::FixedStepDriver driver(0.1);
    if (!platform::SceneManager::LoadScene("2001")) {
      state.SkipWithError("the map scene did not load");
      break;
    }
    driver.Step();
    state.ResumeTiming();

    SceneParser::Instance()->CheckSceneObjs(static_cast<int32_t>(SceneParser::SCENE_TYPE::BATTLE));

    state.PauseTiming();
    if (SceneParser::Instance()->extraObj[SceneParser::ExtraObj_TYPE::STATIC_COMBINE].objects.size() != 1) {
      state.SkipWithError("the map was not batched");
      break;
    }
    platform::GlobalState::Reset();
    state.ResumeTiming();
  }
  state.counters["per_object"] = benchmark::Counter(
      static_cast<double>(objects), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

std::string Name(int objects) { return "BM_BattleMapPostProcessing/" + std::to_string(objects); }

}  // namespace

int main(int argc, char** argv) {
  // Freed memory stays in the process between iterations, as in a client
  // that has been running: otherwise each iteration would also time the
  // kernel handing out fresh pages for the copies and groups it makes.
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  for (int n : {1000, 10000, 50000})
    benchmark::RegisterBenchmark(Name(n).c_str(), BM_BattleMapPostProcessing, n)->Unit(benchmark::kMillisecond);
  const std::vector<bench::Ratio> ratios = {
      bench::CostAtMost("post-processing per object, 10000 / 1000 objects", {Name(10000)}, {Name(1000)}, 1.3,
                        "per_object"),
      bench::CostAtMost("post-processing per object, 50000 / 1000 objects", {Name(50000)}, {Name(1000)}, 2.0,
                        "per_object"),
  };
  return bench::RunWithRatios(argc, argv, ratios);
}
