#pragma once
// Test-only: what the tests of the executables share to run one through the
// shell (files are read and written with platform/testing).

#include <string>

namespace app_test {

// One shell word, whatever the text holds.
inline std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace app_test
