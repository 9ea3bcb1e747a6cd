#pragma once
// Helpers for this folder's tests and the layers above: a scratch folder and
// a fixture that starts each test from the process's start state.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "platform/core/Application.h"
#include "platform/core/GlobalState.h"
#include "platform/storage/PlayerPrefs.h"
#include "settings/Channel.h"
#include "settings/DebugConsts.h"
#include "settings/GameConsts.h"
#include "settings/GameDefine.h"
#include "settings/Settings.h"

namespace settings_test {

class TempDir {
 public:
  TempDir() {
    static std::atomic<int> counter{0};
    path_ = std::filesystem::temp_directory_path() /
            ("settings_test_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::string path() const { return path_.string(); }
  std::string Write(std::string_view name, std::string_view text) const {
    std::string file = (path_ / name).string();
    std::ofstream(file, std::ios::binary) << text;
    return file;
  }

 private:
  std::filesystem::path path_;
};

// Starts every test from the process's start state (the world, the settings
// and every other registered static) and puts it back afterwards.
class SettingsStateTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::GlobalState::Reset(); }
  void TearDown() override { platform::GlobalState::Reset(); }
};

}  // namespace settings_test
