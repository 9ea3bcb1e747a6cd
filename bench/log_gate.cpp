// A closed gate must cost no formatting: a Debug::Log or Debug::LogErrorFormat
// call with the switch off is compared with a gate of the same shape whose
// body is empty (inline templates taking the same arguments by reference),
// so the ratio shows what reading the switch adds to a call site and nothing
// else.
//
// Goal: each closed call at most 2.5x its empty twin. The twin's loop runs at
// about one cycle a call and the switch adds one load and one branch, about
// one cycle more; a gate that converted or formatted anything while closed
// would cost tens of nanoseconds, a hundred times the twin. The open gate
// with the console off shows what a written line costs, for scale; it has no
// goal.

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>

#include "Ratios.h"
#include "platform/core/Log.h"
#include "settings/Debug.h"

namespace {

struct Payload {
  int a = 7;
  double b = 2.5;
};

std::string ToText(const Payload& p) { return "a=" + std::to_string(p.a) + " b=" + std::to_string(p.b); }

// Debug's closed path with the switch test taken out.
struct EmptyGate {
  template <class T>
  static void Log(const T&) {}
  template <class... A>
  static void LogErrorFormat(std::string_view, const A&...) {}
};

const std::string kUrl = "http://127.0.0.1:5001/config/Android/device?ver=inner";

void BM_Baseline_EmptyGate_LogObject(benchmark::State& state) {
  Payload p;
  for (auto _ : state) {
    EmptyGate::Log(p);
    benchmark::DoNotOptimize(&p);
  }
}
BENCHMARK(BM_Baseline_EmptyGate_LogObject);

void BM_ClosedGate_LogObject(benchmark::State& state) {
  LogSwitch::IS_DEBUG = false;
  Payload p;
  for (auto _ : state) {
    Debug::Log(p);
    benchmark::DoNotOptimize(&p);
  }
  LogSwitch::IS_DEBUG = true;
}
BENCHMARK(BM_ClosedGate_LogObject);

void BM_Baseline_EmptyGate_LogFormat(benchmark::State& state) {
  Payload p;
  std::string url = kUrl;
  for (auto _ : state) {
    EmptyGate::LogErrorFormat("URL={0},responseCode={1},payload={2}", url, 404, p);
    benchmark::DoNotOptimize(&p);
  }
}
BENCHMARK(BM_Baseline_EmptyGate_LogFormat);

void BM_ClosedGate_LogFormat(benchmark::State& state) {
  LogSwitch::IS_DEBUG = false;
  Payload p;
  std::string url = kUrl;
  for (auto _ : state) {
    Debug::LogErrorFormat("URL={0},responseCode={1},payload={2}", url, 404, p);
    benchmark::DoNotOptimize(&p);
  }
  LogSwitch::IS_DEBUG = true;
}
BENCHMARK(BM_ClosedGate_LogFormat);

void BM_OpenGate_LogFormat_NoConsole(benchmark::State& state) {
  platform::LogSink::SetConsoleOutput(false);
  LogSwitch::IS_DEBUG = true;
  Payload p;
  std::string url = kUrl;
  for (auto _ : state) Debug::LogErrorFormat("URL={0},responseCode={1},payload={2}", url, 404, p);
  platform::LogSink::SetConsoleOutput(true);
}
BENCHMARK(BM_OpenGate_LogFormat_NoConsole);

}  // namespace

int main(int argc, char** argv) {
  return bench::RunWithRatios(
      argc, argv,
      {bench::CostAtMost("closed Debug::Log / empty gate", {"BM_ClosedGate_LogObject"},
                         {"BM_Baseline_EmptyGate_LogObject"}, 2.5),
       bench::CostAtMost("closed Debug::LogErrorFormat / empty gate", {"BM_ClosedGate_LogFormat"},
                         {"BM_Baseline_EmptyGate_LogFormat"}, 2.5)});
}
