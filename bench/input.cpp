// Touch input through the input handler must cost little more than the ray
// casts it makes: ten fingers touching down on a battle grid of 200 cells and
// lifting again, in battle mode (two frames through the player loop: the
// gesture step, which leaves several fingers to the zoom and so clicks
// nothing, the hit ray cast of the first touch that began, and the position
// report to Lua), next to that one ray cast made bare; target at most 1.5x.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Ratios.h"
#include "lua_host/Facade.h"
#include "lua_host/HostLinks.h"
#include "lua_host/InputEventHandler.h"
#include "lua_host/LuaManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace {

using platform::GameObject;
using platform::Vector2;
using platform::Vector3;

constexpr int kCells = 200;
constexpr int kFingers = 10;
constexpr int kGridLayer = 8;

struct Scene {
  platform::Ref<platform::render::Camera> grid;
  com::game::InputEventHandler* handler = nullptr;
  std::vector<Vector2> taps;  // the screen points of a few cells
};

// A grid camera 60 units above 20 x 10 cells on the "Grid" layer; the taps
// land on cells spread over the grid.
Scene Build(bool withHandler) {
  platform::LogSink::SetConsoleOutput(false);
  platform::GlobalState::Reset();
  platform::Screen::width = 1920;
  platform::Screen::height = 1080;
  platform::LayerMask::SetLayerName(kGridLayer, "Grid");
  Scene s;
  GameObject* cam = GameObject::Create("GridCamera");
  cam->transform()->set_position({0, 60, 0});
  cam->transform()->set_rotation(platform::Quaternion::Euler(90, 0, 0));
  s.grid = cam->AddComponent<platform::render::Camera>();
  for (int i = 0; i < kCells; ++i) {
    GameObject* cell = GameObject::Create("cell" + std::to_string(i));
    cell->set_layer(kGridLayer);
    cell->transform()->set_position({static_cast<float>(i % 20 - 10) * 5.0f, 0, static_cast<float>(i / 20 - 5) * 5.0f});
    cell->AddComponent<platform::physics::BoxCollider>()->size = {4.5f, 1, 4.5f};
  }
  for (int i = 0; i < kCells; i += 37) {
    const Vector3 p = s.grid->WorldToScreenPoint(
        {static_cast<float>(i % 20 - 10) * 5.0f, 0.5f, static_cast<float>(i / 20 - 5) * 5.0f});
    s.taps.push_back({p.x, p.y});
  }
  if (!withHandler) return s;
  Corvane::HostLinks links;
  links.mainCamera = [g = s.grid] { return g.get(); };
  links.gridCamera = [g = s.grid] { return g.get(); };
  Corvane::HostLinks::Install(links);
  auto* lua = AppFacade::Instance()->AddManager<Corvane::LuaManager>(ManagerName::Lua);
  lua->lua->DoString(R"(
    local hits, cells, moves = 0, 0, 0
    InputEvent = {
      HitGo = function(hit) hits = hits + 1 end,
      HitGrid = function(go) cells = cells + 1 end,
      TouchChangePos = function(pos) moves = moves + 1 end,
      DragGrid = function() end,
      Zoom = function() end,
    }
  )");
  s.handler = Facade::AppGameManager()->AddComponent<com::game::InputEventHandler>();
  return s;
}

void BM_Baseline_BareRayCasts(benchmark::State& state) {
  Scene s = Build(false);
  size_t n = 0;
  int hits = 0;
  for (auto _ : state) {
    const Vector2 p = s.taps[n++ % s.taps.size()];
    const platform::Ray ray = s.grid->ScreenPointToRay({p.x, p.y, 0});
    platform::physics::RaycastHit hit;
    hits += platform::physics::Physics::Raycast(ray, hit);
  }
  benchmark::DoNotOptimize(hits);
  platform::GlobalState::Reset();
}
BENCHMARK(BM_Baseline_BareRayCasts);

void BM_TenFingersTapThroughTheHandler(benchmark::State& state) {
  Scene s = Build(true);
  platform::FixedStepDriver driver(1.0 / 60);
  driver.Step();  // the handler's start
  s.handler->SetInputMode_Battle();
  size_t n = 0;
  for (auto _ : state) {
    const Vector2 p = s.taps[n++ % s.taps.size()];
    for (int f = 0; f < kFingers; ++f) platform::Input::TouchDown(f, {p.x + static_cast<float>(f) * 0.5f, p.y});
    driver.Step();
    for (int f = 0; f < kFingers; ++f) platform::Input::TouchUp(f);
    driver.Step();
  }
  platform::GlobalState::Reset();
}
BENCHMARK(BM_TenFingersTapThroughTheHandler);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(
      argc, argv,
      {bench::CostAtMost("ten fingers through the handler / one bare ray cast", {"BM_TenFingersTapThroughTheHandler"},
                         {"BM_Baseline_BareRayCasts"}, 1.5)});
}
