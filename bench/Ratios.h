#pragma once
// What every benchmark program prints after its table: each ratio between
// runs of the same process next to its goal, so that a reader never has to
// divide two lines of a noisy machine's output by hand.
//
// A run is named as Google Benchmark prints it ("BM_GetAbDc/256"). With
// --benchmark_repetitions the median stands for the run. A run that fails
// (SkipWithError) makes the program exit with status 1; a missed goal is
// printed as MISSED and leaves the status alone, since the numbers of a
// loaded machine vary.

#include <string>
#include <vector>

namespace bench {

struct Ratio {
  enum class Kind {
    CostAtMost,         // subject time / baseline time, at most `goal`
    ThroughputAtLeast,  // baseline time / subject time, at least `goal`
  };
  std::string label;
  Kind kind = Kind::CostAtMost;
  std::vector<std::string> subject;   // runs whose times add up to the subject
  std::vector<std::string> baseline;  // empty: the subject's counter is the ratio itself
  double goal = 1.0;
  // Compares this counter of the runs instead of their real time per iteration.
  std::string counter;
};

// subject / baseline (times, or the counter when given), at most `goal`.
Ratio CostAtMost(std::string label, std::vector<std::string> subject, std::vector<std::string> baseline, double goal,
                 std::string counter = {});
// baseline time / subject time: the subject's throughput as a share of the baseline's.
Ratio ThroughputAtLeast(std::string label, std::string subject, std::string baseline, double goal);
// A ratio the benchmark computes itself, as a counter of one run.
Ratio CounterAtMost(std::string label, std::string run, std::string counter, double goal);

// Runs the benchmarks selected by the command line, then prints the ratios.
// Returns the process's exit status.
int RunWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios);

}  // namespace bench
