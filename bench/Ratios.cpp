#include "Ratios.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <utility>

#include <unistd.h>

namespace bench {
namespace {

struct Measured {
  double secondsPerIteration = 0;
  std::map<std::string, double> counters;
  bool fromMedian = false;
};

// The console table as usual, and every run's figures kept for the ratios.
class RecordingReporter : public benchmark::ConsoleReporter {
 public:
  explicit RecordingReporter(OutputOptions options) : ConsoleReporter(options) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) Record(run);
    ConsoleReporter::ReportRuns(runs);
  }

  std::map<std::string, Measured> measured;
  std::map<std::string, std::string> failed;

 private:
  void Record(const Run& run) {
    if (run.report_big_o || run.report_rms) return;
    const std::string name = run.run_name.str();
    if (run.error_occurred) {
      failed[name] = run.error_message;
      return;
    }
    const bool median = run.run_type == Run::RT_Aggregate;
    if (median && run.aggregate_name != "median") return;
    auto it = measured.find(name);
    if (!median && it != measured.end() && it->second.fromMedian) return;
    Measured m;
    m.fromMedian = median;
    m.secondsPerIteration = run.iterations > 0 ? run.real_accumulated_time / static_cast<double>(run.iterations)
                                               : run.real_accumulated_time;
    for (const auto& [key, counter] : run.counters) m.counters[key] = counter.value;
    measured[name] = std::move(m);
  }
};

enum class Outcome { Measured, NotRun, Failed };

struct Side {
  Outcome outcome = Outcome::Measured;
  double value = 0;
};

Side Sum(const RecordingReporter& r, const std::vector<std::string>& runs, const std::string& counter) {
  Side side;
  for (const std::string& name : runs) {
    if (r.failed.count(name)) return {Outcome::Failed, 0};
    auto it = r.measured.find(name);
    if (it == r.measured.end()) return {Outcome::NotRun, 0};
    if (counter.empty()) {
      side.value += it->second.secondsPerIteration;
      continue;
    }
    auto c = it->second.counters.find(counter);
    if (c == it->second.counters.end()) return {Outcome::Failed, 0};
    side.value += c->second;
  }
  return side;
}

void Print(const RecordingReporter& r, const std::vector<Ratio>& ratios) {
  size_t width = 5;
  for (const Ratio& ratio : ratios) width = std::max(width, ratio.label.size());
  std::printf("\n%-*s  %9s  %10s\n", static_cast<int>(width), "Ratio", "measured", "goal");
  for (const Ratio& ratio : ratios) {
    const bool atLeast = ratio.kind == Ratio::Kind::ThroughputAtLeast;
    char goal[32];
    std::snprintf(goal, sizeof goal, "%s %.2fx", atLeast ? ">=" : "<=", ratio.goal);
    Side subject = Sum(r, ratio.subject, ratio.counter);
    Side baseline = ratio.baseline.empty() ? Side{Outcome::Measured, 1.0} : Sum(r, ratio.baseline, ratio.counter);
    const Outcome outcome = subject.outcome != Outcome::Measured ? subject.outcome : baseline.outcome;
    if (outcome != Outcome::Measured || subject.value <= 0 || baseline.value <= 0) {
      std::printf("%-*s  %9s  %10s\n", static_cast<int>(width), ratio.label.c_str(),
                  outcome == Outcome::NotRun ? "not run" : "failed", goal);
      continue;
    }
    const double value = atLeast ? baseline.value / subject.value : subject.value / baseline.value;
    const bool met = atLeast ? value >= ratio.goal : value <= ratio.goal;
    std::printf("%-*s  %8.2fx  %10s  %s\n", static_cast<int>(width), ratio.label.c_str(), value, goal,
                met ? "met" : "MISSED");
  }
  std::fflush(stdout);
}

}  // namespace

Ratio CostAtMost(std::string label, std::vector<std::string> subject, std::vector<std::string> baseline, double goal,
                 std::string counter) {
  return Ratio{std::move(label),  Ratio::Kind::CostAtMost, std::move(subject), std::move(baseline), goal,
               std::move(counter)};
}

Ratio ThroughputAtLeast(std::string label, std::string subject, std::string baseline, double goal) {
  return Ratio{std::move(label), Ratio::Kind::ThroughputAtLeast, {std::move(subject)}, {std::move(baseline)}, goal, {}};
}

Ratio CounterAtMost(std::string label, std::string run, std::string counter, double goal) {
  return Ratio{std::move(label), Ratio::Kind::CostAtMost, {std::move(run)}, {}, goal, std::move(counter)};
}

int RunWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RecordingReporter reporter(::isatty(STDOUT_FILENO) ? benchmark::ConsoleReporter::OO_Defaults
                                                     : benchmark::ConsoleReporter::OO_Tabular);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  Print(reporter, ratios);
  for (const auto& [name, why] : reporter.failed) std::fprintf(stderr, "%s failed: %s\n", name.c_str(), why.c_str());
  return reporter.failed.empty() ? 0 : 1;
}

}  // namespace bench
