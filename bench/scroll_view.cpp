// A scroll view's per-frame work must grow with its rows and no faster: one
// frame of a soft-clipped scroll view whose grid of N rows is laid out again
// and scrolled (pending scroll consumed, the content moved, its bounds and the
// scroll bar's progress recalculated), as time per row; the goal is the cost
// per row at 10,000 rows at most 1.5x the cost per row at 100.

#include <benchmark/benchmark.h>

#include <string>

#include "Ratios.h"
#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Log.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Transform.h"
#include "platform/toolkit/Grid.h"
#include "platform/toolkit/Panel.h"
#include "platform/toolkit/ProgressBar.h"
#include "platform/toolkit/ScrollView.h"
#include "platform/toolkit/Toolkit.h"
#include "platform/toolkit/Widget.h"

namespace {

using platform::GameObject;
namespace tk = platform::toolkit;

void BM_ScrollViewFrame(benchmark::State& state) {
  platform::LogSink::SetConsoleOutput(false);
  platform::GlobalState::Reset();
  tk::RegisterComponents();
  const auto rows = static_cast<int>(state.range(0));
  GameObject* go = GameObject::Create("sv");
  auto* panel = go->AddComponent<tk::Panel>();
  panel->clipping = tk::Panel::Clipping::SoftClip;
  panel->baseClipSize = {400, 600};
  auto* view = go->AddComponent<tk::ScrollView>();
  view->verticalScrollBar = go->CreateChild("bar")->AddComponent<tk::ProgressBar>();
  auto* grid = go->CreateChild("grid")->AddComponent<tk::Grid>();
  grid->arrangement = tk::Grid::Arrangement::Vertical;
  grid->cellHeight = 100;
  for (int i = 0; i < rows; ++i) grid->gameObject()->CreateChild("row" + std::to_string(i))->AddComponent<tk::Widget>();
  platform::FixedStepDriver driver(1.0 / 60);
  driver.Step();
  float direction = -1;
  for (auto _ : state) {
    grid->Reposition();
    view->ScrollTo(0.05f * direction);
    direction = -direction;
    driver.Step();
  }
  benchmark::DoNotOptimize(view->GetScrollViewProgress(false));
  state.counters["per_row"] = benchmark::Counter(static_cast<double>(state.iterations()) * rows,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  platform::GlobalState::Reset();
}
BENCHMARK(BM_ScrollViewFrame)->Arg(100)->Arg(1000)->Arg(10000);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(
      argc, argv,
      {bench::CostAtMost("a scroll view frame per row, 10,000 rows / 100 rows", {"BM_ScrollViewFrame/10000"},
                         {"BM_ScrollViewFrame/100"}, 1.5, "per_row")});
}
