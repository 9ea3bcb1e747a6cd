#pragma once
// The client's command line: its options with their defaults, and the help
// text written from the same table, so the two cannot disagree.

#include <cstdint>
#include <optional>
#include <string>

namespace client_app {

struct Options {
  std::optional<std::string> settings;
  std::string root = "client-data";
  std::optional<std::string> persistent;
  std::optional<std::string> streaming;
  std::optional<std::string> appVersion;
  std::optional<int32_t> edition;
  std::optional<long long> frames;
  std::optional<double> seconds;
  std::optional<std::string> input;
  bool untilEnter = false;
  bool untilQuit = false;
  bool acceptUpdates = false;
  bool help = false;
};

struct ParsedOptions {
  Options options;
  std::string error;  // empty when the command line is good
};

// Reads argv[1..]: an option it does not know is "unknown option", one whose
// value is missing "needs a value".
[[nodiscard]] ParsedOptions ParseOptions(int argc, char** argv);

// Usage, every option with what it does and its default, the exit status.
std::string HelpText();
// The usage lines alone, for a bad command line.
std::string UsageText();

}  // namespace client_app
