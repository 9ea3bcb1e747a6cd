// Reading the act data: the parse into the role table against a bare read of
// the same bytes. The bare read walks the whole layout with the codec's
// bounds-checked readers, texts decoded into strings, and keeps nothing; the
// parse does the same reads and builds the raw records, then the role table
// (maps by role and state, the events with their function names and
// fractions, the checks' texts, the shared rules).
//
// Goal: the parse at most 2x the bare read, on a blob of the size a game
// ships (200 roles of 30 states, each with 3 clip events, one of them
// checked, and 2 change rules; about 0.5 MB).

#include <benchmark/benchmark.h>

#include <string>

#include "Ratios.h"
#include "engine_utils/ActionDataParser.h"
#include "engine_utils/proto_util.h"
#include "engine_utils/testing/ActData.h"

namespace {

using com::engine::MemoryStream;
using com::engine::proto_util;
namespace t = engine_utils_testing;

const std::string& Blob() {
  static const std::string blob = [] {
    t::ActData data;
    for (int f = 0; f < 20; ++f) data.functions.push_back("EventFunction" + std::to_string(f));
    for (int r = 0; r < 200; ++r) {
      t::Role role{"mecha_" + std::to_string(10000 + r), {}};
      for (int s = 0; s < 30; ++s) {
        t::State state{"clip_" + std::to_string(s), {}, {}};
        state.events.push_back({10000 * (s % 10), s % 20, s, "OnHit,left," + std::to_string(s)});
        state.events.push_back({50000, (s + 1) % 20, 0, ""});
        state.events.push_back({80000, 0, 0, "", t::Rule{2, s, "clip_" + std::to_string((s + 1) % 30)}});
        state.rules.push_back({0, 1, "clip_" + std::to_string((s + 2) % 30)});
        state.rules.push_back({3, -1, "idle"});
        role.states.push_back(std::move(state));
      }
      data.roles.push_back(std::move(role));
    }
    return t::Write(data);
  }();
  return blob;
}

void Bytes(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(Blob().size()));
}

// Freeing the table is the caller's business, later: it is not timed.
void BM_ParseActData(benchmark::State& state) {
  for (auto _ : state) {
    auto roles = com::engine::action::ActionDataParser::parseActData(Blob());
    if (!roles) {
      state.SkipWithError(roles.error().message().c_str());
      break;
    }
    benchmark::DoNotOptimize(roles->size());
    state.PauseTiming();
    { auto drop = std::move(roles); }
    state.ResumeTiming();
  }
  Bytes(state);
}

// Every value of the layout through the codec, nothing kept.
bool BareRead(const std::string& bytes, size_t& texts) {
  MemoryStream s(bytes);
  auto text = [&]() {
    auto v = proto_util::readString(s);
    if (!v) return false;
    texts += v->size();
    return true;
  };
  auto rule = [&]() { return proto_util::readUByte(s) && proto_util::readInt(s) && text(); };
  auto functions = proto_util::readUShort(s);
  if (!functions) return false;
  for (int f = 0; f < *functions; ++f)
    if (!text()) return false;
  auto roles = proto_util::readUShort(s);
  if (!roles) return false;
  for (int r = 0; r < *roles; ++r) {
    if (!text()) return false;
    auto states = proto_util::readUShort(s);
    if (!states) return false;
    for (int st = 0; st < *states; ++st) {
      if (!text()) return false;
      auto events = proto_util::readUShort(s);
      if (!events) return false;
      for (int e = 0; e < *events; ++e) {
        if (!proto_util::readInt(s) || !proto_util::readInt(s) || !proto_util::readInt(s) || !text()) return false;
        auto checked = proto_util::readBool(s);
        if (!checked || (*checked && !rule())) return false;
      }
      auto rules = proto_util::readUShort(s);
      if (!rules) return false;
      for (int c = 0; c < *rules; ++c)
        if (!rule()) return false;
    }
  }
  return true;
}

void BM_Baseline_BareCheckedRead(benchmark::State& state) {
  for (auto _ : state) {
    size_t texts = 0;
    if (!BareRead(Blob(), texts)) {
      state.SkipWithError("the bare read failed");
      break;
    }
    benchmark::DoNotOptimize(texts);
  }
  Bytes(state);
}

BENCHMARK(BM_ParseActData)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Baseline_BareCheckedRead)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(
      argc, argv,
      {bench::CostAtMost("parse / bare checked read", {"BM_ParseActData"}, {"BM_Baseline_BareCheckedRead"}, 2.0)});
}
