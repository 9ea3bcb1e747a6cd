#pragma once
// Test-only: the boot widgets on the fixed-step loop, with the toolkit's
// services installed as the client installs them, bundles served from a
// scratch streaming-assets folder and the language controller's choice.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "assets/MassLoader.h"
#include "assets/ResourcePool.h"
#include "assets/testing/QueueFixture.h"
#include "boot/LanguageCom.h"
#include "boot/LanguageContrl.h"
#include "boot/ToolkitServices.h"
#include "lua_host/Facade.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/testing/Bundles.h"
#include "platform/core/Application.h"
#include "platform/core/LogCapture.h"
#include "platform/core/PlayerLoop.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/toolkit/Services.h"
#include "platform/web/testing/TestHttpServer.h"
#include "settings/GameConsts.h"
#include "settings/GameDefine.h"
#include "settings/SettingsTestSupport.h"

namespace boot_test {

constexpr int32_t kEnApp = 2102;
constexpr int32_t kJpApp = 2201;

class WidgetTest : public assets_test::QueueTest {
 protected:
  using L = LanguageContrl::LanguageType;

  void SetUp() override {
    QueueTest::SetUp();
    RegisterBootComponents();
    InstallToolkitServices();
  }

  // The edition decides the dictionary in use, so it is stored first.
  static void Choose(L type, int32_t app = kJpApp) {
    platform::PlayerPrefs::SetString(GameDefine::PrefsLanguageKey, std::to_string(app));
    LanguageContrl::Instance()->SaveUserLanguage(type);
  }

  // A bundle file under the streaming assets, by its bundle key.
  void Put(const std::string& key, const std::string& bytes) { PutStreaming(key, bytes); }

  bool Settle(const std::function<bool()>& done) { return platform::testing::RunFramesUntil(*driver, done, 100); }
  void Frames(int n) { driver->Step(n); }
};

}  // namespace boot_test
