#pragma once
// Test-only helpers of the game-server connection: hex texts, the settings
// fixture and scratch folders for the tests, and running a Node.js helper of
// the game server's project (the oracle of the server's own codecs).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/Json.h"
#include "platform/testing/Files.h"
#include "platform/testing/TempDir.h"
#include "settings/Settings.h"
#include "settings/SettingsTestSupport.h"

namespace net_test {

inline constexpr std::string_view kKey = "0123456789abcdef";

inline std::string Hex(std::span<const uint8_t> b) {
  static constexpr char d[] = "0123456789abcdef";
  std::string s;
  for (uint8_t c : b) {
    s += d[c >> 4];
    s += d[c & 15];
  }
  return s;
}

inline std::vector<uint8_t> Unhex(std::string_view h) {
  std::vector<uint8_t> out;
  auto v = [](char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; };
  for (size_t i = 0; i + 1 < h.size(); i += 2) out.push_back(static_cast<uint8_t>(v(h[i]) << 4 | v(h[i + 1])));
  return out;
}

inline std::vector<uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

inline std::vector<uint8_t> Cat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> out;
  for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

inline platform::JsonData Json(std::string_view text) {
  platform::Result<platform::JsonData> j = platform::ParseJson(text);
  if (!j) throw std::runtime_error("bad test JSON: " + j.error().message());
  return std::move(j).value();
}

// Runs a shell command with `input` on its standard input; its standard
// output, or a thrown error when it fails.
inline std::string RunWithInput(const std::string& command, const std::string& input,
                                const std::filesystem::path& scratch) {
  const auto in = scratch / "stdin.txt";
  const auto out = scratch / "stdout.txt";
  platform::testing::WriteFile(in, input);
  const std::string full = command + " <'" + in.string() + "' >'" + out.string() + "'";
  if (std::system(full.c_str()) != 0) throw std::runtime_error("command failed: " + command);
  return platform::testing::ReadFile(out);
}

#if defined(GAME_SERVER_DIR) && defined(TESTDATA_DIR)
// A script of testdata/ run by Node.js inside the game server's project, so
// that it finds the server's npm packages.
inline std::string RunNodeHelper(std::string_view script, const std::string& input,
                                 const std::filesystem::path& scratch) {
  const std::filesystem::path modules = std::filesystem::path(GAME_SERVER_DIR) / "node_modules";
  if (!std::filesystem::is_directory(modules))
    throw std::runtime_error("the game server's npm packages are missing: run scripts/setup");
  return RunWithInput(
      "NODE_PATH='" + modules.string() + "' '" NODE_EXECUTABLE "' '" TESTDATA_DIR "/" + std::string(script) + "'",
      input, scratch);
}
#endif

}  // namespace net_test
