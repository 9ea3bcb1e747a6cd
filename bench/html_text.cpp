// The HTML-subset text's parse and layout (ParaseHtml::Parase and
// LumoHtmlLabel::Refresh) on marked-up texts of 1 to 16 KB, reporting the
// label measurements each refresh makes (`measures`). Goal: 16 KB costs at
// most 40 times 1 KB, that is no worse than 2.5 times linear.
//
// Texts of many short paragraphs grow nearly linearly: the measurements are
// about 11 per 128 bytes at every size and the parser's time per byte stays
// flat. What rises at 16 KB is the per-copy cost of the scene: every copy
// joins, and at the next Refresh leaves, one parent's child list, so that
// part is quadratic in the number of copies. One long paragraph would grow
// faster too: each plain run searches the rest of its paragraph for the
// next mark, and a run that does not fit measures the whole rest before it
// measures its prefixes.

#include <benchmark/benchmark.h>

#include <string>

#include "Ratios.h"
#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Log.h"
#include "platform/toolkit/Label.h"
#include "settings/Debug.h"
#include "ui/LumoHtmlLabel.h"
#include "ui/ParaseHtml.h"
#include "ui/UiComponents.h"

namespace {

// Paragraphs of about 200 bytes: plain text, bold, underline, a sized and
// coloured span and a line break.
std::string Text(int64_t bytes) {
  const std::string para =
      "<p>The squad moves <strong>north</strong> at dawn; <u>hold</u> the bridge until "
      "<span style=\"color:#ff8800;font-size:24px;\">reinforcements</span> arrive.<br/>"
      "Rewards&nbsp;double tonight.</p>";
  std::string s;
  while (static_cast<int64_t>(s.size()) < bytes) s += para;
  return s;
}

void BM_HtmlRefresh(benchmark::State& state) {
  platform::GlobalState::Reset();
  platform::LogSink::SetConsoleOutput(false);
  LogSwitch::IS_DEBUG = false;
  RegisterUiComponents();
  auto* tpl = platform::GameObject::Create("panel")->CreateChild("tpl")->AddComponent<platform::toolkit::Label>();
  tpl->gameObject()->SetActive(true);
  tpl->width = 400;
  tpl->height = 40;
  auto* html = platform::GameObject::Create("html")->AddComponent<LumoHtmlLabel>();
  html->label = tpl;
  html->text = Text(state.range(0));
  for (auto _ : state) html->Refresh();
  state.counters["measures"] = static_cast<double>(html->lastMeasureCount());
  state.SetBytesProcessed(state.iterations() * state.range(0));
  platform::GlobalState::Reset();
}
BENCHMARK(BM_HtmlRefresh)->RangeMultiplier(2)->Range(1024, 16384);

void BM_Parase(benchmark::State& state) {
  LogSwitch::IS_DEBUG = false;
  const std::string text = Text(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(com::engine::ParaseHtml::Parase(text));
  state.SetBytesProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Parase)->RangeMultiplier(2)->Range(1024, 16384);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(
      argc, argv,
      {bench::CostAtMost("Parase + Refresh, 16 KB / 1 KB", {"BM_HtmlRefresh/16384"}, {"BM_HtmlRefresh/1024"}, 40),
       bench::CostAtMost("Parase, 16 KB / 1 KB", {"BM_Parase/16384"}, {"BM_Parase/1024"}, 40)});
}
