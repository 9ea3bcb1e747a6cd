// A closed gate must cost no formatting: a Debug::Log call with the switch
// off should be within a few nanoseconds of a call that does nothing. The
// open gate with the console off shows what a written line costs.

#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Log.h"
#include "settings/Debug.h"

namespace {

struct Payload {
  int a = 7;
  double b = 2.5;
};

std::string ToText(const Payload& p) { return "a=" + std::to_string(p.a) + " b=" + std::to_string(p.b); }

__attribute__((noinline)) void EmptyCall(const Payload& p) { benchmark::DoNotOptimize(&p); }

void BM_Baseline_EmptyCall(benchmark::State& state) {
  Payload p;
  for (auto _ : state) EmptyCall(p);
}
BENCHMARK(BM_Baseline_EmptyCall);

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

void BM_ClosedGate_LogFormat(benchmark::State& state) {
  LogSwitch::IS_DEBUG = false;
  Payload p;
  std::string url = "http://127.0.0.1:5001/config/Android/device?ver=inner";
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
  std::string url = "http://127.0.0.1:5001/config/Android/device?ver=inner";
  for (auto _ : state) Debug::LogErrorFormat("URL={0},responseCode={1},payload={2}", url, 404, p);
  platform::LogSink::SetConsoleOutput(true);
}
BENCHMARK(BM_OpenGate_LogFormat_NoConsole);

}  // namespace
