#pragma once
// Helpers for this folder's tests: a scratch folder and a guard that puts
// every static of the settings layer (and the engine folders) back the way
// the run started.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

#include "platform/core/Application.h"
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

// Starts every test from the initial statics and restores them afterwards.
class SettingsStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    using platform::Application;
    saved_ = {Application::dataPath, Application::streamingAssetsPath, Application::persistentDataPath,
              Application::temporaryCachePath};
    ResetAll();
  }
  void TearDown() override {
    using platform::Application;
    Application::dataPath = saved_.data;
    Application::streamingAssetsPath = saved_.streaming;
    Application::persistentDataPath = saved_.persistent;
    Application::temporaryCachePath = saved_.cache;
    platform::PlayerPrefs::Reload();
    ResetAll();
  }

  static void ResetAll() {
    BuildSettings::Reset();
    GameDefine::ResetStatics();
    DebugConsts::ResetStatics();
    GameConsts::ResetStatics();
    Channel::ResetStatics();
  }

 private:
  struct Folders {
    std::string data, streaming, persistent, cache;
  } saved_;
};

}  // namespace settings_test
