#pragma once
// Test-only: the boot views built from the bundles packed at build time
// (TEST_BUNDLES_DIR), copied into the streaming assets under the names the
// loaders ask for, with the "UIRoot/Container_Load" the views go under and an
// Engine that hosts their routines without starting the boot chain.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "boot/Engine.h"
#include "boot/ServerCfg.h"
#include "boot/SetLanguageView.h"
#include "boot/StartGameView.h"
#include "boot/testing/WidgetFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/testing/Files.h"

namespace boot_test {

inline std::string PackedBundle(const std::string& file) {
  return platform::testing::ReadFile(std::filesystem::path(TEST_BUNDLES_DIR) / file);
}

class BootViewTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    Engine::set_runChainOnStart(false);
    Engine::set_IS_DEBUG(true);
    PutPacked("ui/art/atlas/atlas_common(new).ab", "atlas_common(new).ab");
    PutPacked("ui/art/font/notosanshans-black.ab", "notosanshans-black.ab");
    PutPacked("ui/view/startgame.ab", "startgame.ab");
    PutPacked("ui/view/checklanguage.ab", "checklanguage.ab");
    platform::GameObject* uiRoot = platform::GameObject::Create("UIRoot");
    container = platform::GameObject::Create("Container_Load");
    container->transform()->SetParent(uiRoot->transform(), false);
    engine = platform::GameObject::Create("Engine")->AddComponent<Engine>();
  }

  void PutPacked(const std::string& key, const std::string& file) {
    const std::string bytes = PackedBundle(file);
    ASSERT_FALSE(bytes.empty()) << file << " was not packed";
    Put(key, bytes);
  }

  // Starts the boot screen and runs frames until it is built.
  StartGameView& BuildBootScreen() {
    StartGameView& view = *StartGameView::Instance();
    view.InitGUI();
    EXPECT_TRUE(Settle([&] { return view.step == StartGameView::StartStep::CheckUpdate; }));
    return view;
  }

  platform::GameObject* container = nullptr;
  Engine* engine = nullptr;
};

}  // namespace boot_test
