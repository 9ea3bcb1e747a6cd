// Translating a text costs a dictionary lookup plus the preference read that
// decides the language (every GetContent reads "userLanguage" again). Each
// iteration translates 5,000 texts through LanguageContrl::GetContent and,
// in the same iteration, runs the two bare steps of that work over the same
// 5,000 texts: an unordered_map lookup and a PlayerPrefs::GetString of
// "userLanguage". The reported time is GetContent's; the counters give its
// ratio to each baseline and to their sum (what it could cost at best).
//
// Goals: GetContent at most 2x the sum of the two bare steps (it also trims
// the text and copies the key to look it up); a preference read at most 1.5x
// the bare lookup in the map of 5,000 texts, so that the read stays the small
// part of a translation.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <unordered_map>
#include <vector>

#include "Ratios.h"
#include "boot/LanguageContrl.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/testing/TempDir.h"
#include "settings/Debug.h"
#include "settings/GameDefine.h"

namespace {

constexpr int kEntries = 5000;

struct Fixture {
  platform::testing::TempDir root;
  std::vector<std::string> texts;
  std::unordered_map<std::string, std::string> bare;
  LanguageContrl lc;

  Fixture() {
    platform::Application::UseFolders(root.path());
    platform::LogSink::SetConsoleOutput(false);
    LogSwitch::IS_DEBUG = false;
    platform::PlayerPrefs::SetString(GameDefine::PrefsLanguageKey, "2201");
    lc.SaveUserLanguage(LanguageContrl::LanguageType::JP);
    for (int i = 0; i < kEntries; ++i) {
      std::string source = "第" + std::to_string(i) + "条提示文本";
      std::string translation = "ヒント " + std::to_string(i);
      (*lc.contentDic)[source] = translation;
      bare[source] = translation;
      texts.push_back(std::move(source));
    }
  }
};

Fixture& Texts() {
  static Fixture f;
  return f;
}

using Clock = std::chrono::steady_clock;

template <class F>
double Seconds(F&& f) {
  auto t0 = Clock::now();
  f();
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

void BM_GetContent_NextToBareLookupAndPrefsRead(benchmark::State& state) {
  Fixture& f = Texts();
  double content = 0, map = 0, prefs = 0;
  for (auto _ : state) {
    double c = Seconds([&] {
      for (const std::string& t : f.texts) benchmark::DoNotOptimize(f.lc.GetContent(t));
    });
    map += Seconds([&] {
      for (const std::string& t : f.texts) {
        auto it = f.bare.find(t);
        std::string out = it == f.bare.end() ? t : it->second;
        benchmark::DoNotOptimize(out);
      }
    });
    prefs += Seconds([&] {
      for (int i = 0; i < kEntries; ++i)
        benchmark::DoNotOptimize(platform::PlayerPrefs::GetString(LanguageContrl::PrefsKey, ""));
    });
    content += c;
    state.SetIterationTime(c);
  }
  if (f.lc.GetContent(f.texts.front()) != "ヒント 0") state.SkipWithError("the texts were not translated");
  state.counters["x_map_lookup"] = content / map;
  state.counters["x_prefs_read"] = content / prefs;
  state.counters["x_both"] = content / (map + prefs);
  state.counters["prefs_x_map"] = prefs / map;
  state.counters["per_text"] =
      benchmark::Counter(kEntries, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_GetContent_NextToBareLookupAndPrefsRead)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(
      argc, argv,
      {bench::CounterAtMost("GetContent / (map lookup + preference read)",
                            "BM_GetContent_NextToBareLookupAndPrefsRead/manual_time", "x_both", 2.0),
       bench::CounterAtMost("preference read / map lookup", "BM_GetContent_NextToBareLookupAndPrefsRead/manual_time",
                            "prefs_x_map", 1.5)});
}
