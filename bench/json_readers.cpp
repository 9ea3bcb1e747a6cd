// The tolerant readers against a bare lookup in the same 50-key document.
// The readers pay for writing the member's JSON text and parsing it again;
// the bare lookups show what the document itself costs. Ordered documents
// search their members one by one, so a hit late in a document of
// same-length keys costs most; both sides look keys up as string views,
// which skip members of another length cheaply.
//
// Goal: each reader at most 2x the bare lookup of the same key, for a hit, a
// missing key and a JSON null.

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "Ratios.h"
#include "framework/Tools.h"

using platform::JsonData;
using Vexor::Tools;

namespace {

// 50 members: "k0".."k47" numbers (last one is the hit), "text" a string,
// "empty" a JSON null.
const JsonData& Document() {
  static const JsonData doc = [] {
    std::string text = "{";
    for (int i = 0; i < 48; ++i) text += "\"k" + std::to_string(i) + "\":" + std::to_string(i * 1000) + ",";
    text += R"("text":"some value","empty":null})";
    return *platform::ParseJson(text);
  }();
  return doc;
}

void BM_BareInt(benchmark::State& state, std::string_view key) {
  const JsonData& doc = Document();
  for (auto _ : state) {
    auto it = doc.find(key);
    int32_t v = (it != doc.end() && it->is_number_integer()) ? it->get<int32_t>() : 9;
    benchmark::DoNotOptimize(v);
  }
}

void BM_FixJsonDataToInt(benchmark::State& state, const char* key) {
  const JsonData* doc = &Document();
  for (auto _ : state) benchmark::DoNotOptimize(Tools::FixJsonDataToInt(doc, key, 9));
}

void BM_BareString(benchmark::State& state, std::string_view key) {
  const JsonData& doc = Document();
  for (auto _ : state) {
    auto it = doc.find(key);
    std::string v = (it != doc.end() && it->is_string()) ? it->get<std::string>() : std::string("x");
    benchmark::DoNotOptimize(v);
  }
}

void BM_FixJsonDataToString(benchmark::State& state, const char* key) {
  const JsonData* doc = &Document();
  for (auto _ : state) benchmark::DoNotOptimize(Tools::FixJsonDataToString(doc, key, "x"));
}

BENCHMARK_CAPTURE(BM_BareInt, hit, "k47");
BENCHMARK_CAPTURE(BM_BareInt, miss, "nothere");
BENCHMARK_CAPTURE(BM_BareInt, null, "empty");
BENCHMARK_CAPTURE(BM_FixJsonDataToInt, hit, "k47");
BENCHMARK_CAPTURE(BM_FixJsonDataToInt, miss, "nothere");
BENCHMARK_CAPTURE(BM_FixJsonDataToInt, null, "empty");
BENCHMARK_CAPTURE(BM_BareString, hit, "text");
BENCHMARK_CAPTURE(BM_BareString, miss, "nothere");
BENCHMARK_CAPTURE(BM_BareString, null, "empty");
BENCHMARK_CAPTURE(BM_FixJsonDataToString, hit, "text");
BENCHMARK_CAPTURE(BM_FixJsonDataToString, miss, "nothere");
BENCHMARK_CAPTURE(BM_FixJsonDataToString, null, "empty");

}  // namespace

int main(int argc, char** argv) {
  std::vector<bench::Ratio> ratios;
  for (const char* kind : {"Int", "String"}) {
    for (const char* c : {"hit", "miss", "null"}) {
      ratios.push_back(bench::CostAtMost(std::string("FixJsonDataTo") + kind + " / bare lookup, " + c,
                                         {std::string("BM_FixJsonDataTo") + kind + "/" + c},
                                         {std::string("BM_Bare") + kind + "/" + c}, 2.0));
    }
  }
  return bench::RunWithRatios(argc, argv, ratios);
}
