#pragma once
// Test-only: a folder of the test's own below the system's temporary folder,
// removed with everything in it when the TempDir goes.

#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include <unistd.h>

#include "platform/testing/Files.h"

namespace platform::testing {

class TempDir {
 public:
  // "<temp>/vexor_test_<pid>_<n>": one process runs many tests, and tests of
  // several processes run at once. What a killed run left under the same
  // name is cleared first.
  TempDir() {
    static std::atomic<unsigned> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("vexor_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

  // Writes `bytes` to `relative` below the folder, folders included, and
  // gives the file's full path.
  std::filesystem::path Write(const std::filesystem::path& relative, std::string_view bytes) const {
    std::filesystem::path file = path_ / relative;
    WriteFile(file, bytes);
    return file;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace platform::testing
