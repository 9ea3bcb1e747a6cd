#pragma once
// Test-only: whole files in and out, and what a folder holds.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Files.h"

namespace platform::testing {

// The file's bytes. A missing file reads as "" (what a test of "nothing was
// written" compares with); a file that exists but cannot be read throws, so
// the test fails with the reason.
inline std::string ReadFile(const std::filesystem::path& path) {
  Result<std::string> bytes = ReadWholeFile(path);
  if (!bytes && IsMissingFile(bytes.error())) return {};
  if (!bytes) throw std::runtime_error(bytes.error().message());
  return std::move(bytes).value();
}

// Replaces the file with `bytes`, creating its folders; throws when it cannot.
inline void WriteFile(const std::filesystem::path& path, std::string_view bytes) {
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw std::runtime_error("cannot write '" + path.string() + "'");
}

// The names of the entries directly in `folder`, sorted.
inline std::vector<std::string> FileNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace platform::testing
