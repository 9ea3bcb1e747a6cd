#pragma once
// Test-only: the asset queue over the fixed-step loop, with the engine
// folders in a scratch directory and no bundle or pooled record left over
// from an earlier test.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "assets/MassLoader.h"
#include "assets/ResourcePool.h"
#include "platform/assets/AssetBundle.h"
#include "platform/core/Application.h"
#include "platform/core/LogCapture.h"
#include "platform/core/PlayerLoop.h"
#include "platform/testing/TempDir.h"
#include "settings/GameConsts.h"
#include "settings/SettingsTestSupport.h"

namespace assets_test {

class QueueTest : public settings_test::SettingsStateTest {
 protected:
  void SetUp() override {
    SettingsStateTest::SetUp();
    platform::Application::UseFolders(root.path());
    driver = std::make_unique<platform::FixedStepDriver>(0.1);
    com::engine::massload::MassLoader::Instance()->init();
  }

  // A file under the streaming assets, by its bundle key.
  void PutStreaming(const std::string& key, const std::string& bytes) {
    platform::testing::WriteFile(GameConsts::StreamingAssetsUrl() + key, bytes);
  }

  platform::testing::TempDir root;
  std::unique_ptr<platform::FixedStepDriver> driver;
  platform::LogCapture log;
};

}  // namespace assets_test
