#pragma once
// Helpers for this folder's tests: a guard that puts every static of the
// settings layer (and the engine folders) back the way the run started.

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Application.h"
#include "platform/storage/PlayerPrefs.h"
#include "settings/Channel.h"
#include "settings/DebugConsts.h"
#include "settings/GameConsts.h"
#include "settings/GameDefine.h"
#include "settings/Settings.h"

namespace settings_test {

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
