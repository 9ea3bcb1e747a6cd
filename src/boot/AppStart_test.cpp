#include "boot/AppStart.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "boot/CameraMgr.h"
#include "boot/Engine.h"
#include "lua_host/Facade.h"
#include "lua_host/LuaManager.h"
#include "lua_host/SDK.h"
#include "platform/android/Interop.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Messages.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/testing/TempDir.h"
#include "settings/SettingsTestSupport.h"

namespace {

using platform::GameObject;
using platform::render::Camera;

// A fresh scene on the fixed-step loop; the engine settings AppStart changes
// are put back afterwards by the global reset.
class AppStartTest : public settings_test::SettingsStateTest {
 protected:
  void SetUp() override {
    SettingsStateTest::SetUp();
    Fresh();
    driver = std::make_unique<platform::FixedStepDriver>(0.1);
  }

  // An empty world whose Engine will not start the boot chain, with the
  // engine folders in the scratch directory.
  void Fresh() {
    platform::GlobalState::Reset();
    Engine::set_runChainOnStart(false);
    platform::Application::UseFolders(dir.path());
  }

  // The first scene: a main camera that does not draw the UI layer, a UI
  // camera after it, and the launcher with AppStart on its child.
  struct Scene {
    Camera* main;
    Camera* ui;
    GameObject* launcher;
    GameObject* starter;
  };
  static Scene FirstScene(bool withParent = true) {
    GameObject* mainGo = GameObject::Create("Main Camera");
    mainGo->set_tag("MainCamera");
    Camera* main = mainGo->AddComponent<Camera>();
    main->cullingMask = ~platform::LayerMask::GetMask("UI");
    Camera* ui = GameObject::Create("UI Camera")->AddComponent<Camera>();
    ui->cullingMask = platform::LayerMask::GetMask("UI");
    GameObject* launcher = GameObject::Create("Launcher");
    GameObject* starter = GameObject::Create("Starter");
    if (withParent) starter->transform()->SetParent(launcher->transform(), false);
    starter->AddComponent<AppStart>();
    return {main, ui, launcher, starter};
  }

  platform::testing::TempDir dir;
  std::unique_ptr<platform::FixedStepDriver> driver;
};

TEST_F(AppStartTest, TheFirstFramePreparesTheEngineAndKeepsTheLauncher) {
  struct Case {
    const char* name;
    std::optional<int> huazhi;
    bool engineInScene;
    int quality;
  } cases[] = {
      {"first run", std::nullopt, false, 3},
      {"a stored quality, an Engine object already there", 1, true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fresh();
    platform::PlayerPrefs::DeleteAll();
    if (c.huazhi) platform::PlayerPrefs::SetInt("huazhi", *c.huazhi);
    platform::Time::set_timeScale(0.5);
    platform::Application::targetFrameRate = -1;
    platform::Application::runInBackground = false;
    platform::Screen::sleepTimeout = -2;
    platform::QualitySettings::level = 0;
    GameObject* placed = c.engineInScene ? GameObject::Create("Engine") : nullptr;
    GameObject* stray = GameObject::Create("Stray");
    const Scene s = FirstScene();
    platform::Ref<GameObject> launcher(s.launcher), strayRef(stray);

    driver->Step();
    EXPECT_EQ(s.starter->GetComponent<AppStart>(), nullptr) << "AppStart removes itself";
    CameraMgr* cameras = s.starter->GetComponent<CameraMgr>();
    ASSERT_NE(cameras, nullptr);
    EXPECT_EQ(CameraMgr::Instance(), cameras);
    EXPECT_EQ(cameras->MainCamera.get(), s.main);
    EXPECT_EQ(cameras->UICamera.get(), s.ui);
    EXPECT_EQ(cameras->GridCamera.get(), nullptr);

    GameObject* engineGo = GameObject::Find("Engine");
    ASSERT_NE(engineGo, nullptr);
    if (placed) {
      EXPECT_EQ(engineGo, placed);
    }
    ASSERT_NE(engineGo->GetComponent<Engine>(), nullptr);
    EXPECT_EQ(Engine::instance(), engineGo->GetComponent<Engine>());
    platform::Ref<GameObject> engineRef(engineGo);

    EXPECT_EQ(platform::QualitySettings::level, c.quality);
    EXPECT_EQ(platform::Application::targetFrameRate, 60);
    EXPECT_TRUE(platform::Application::runInBackground);
    EXPECT_EQ(platform::Screen::sleepTimeout, platform::Screen::NeverSleep);
    EXPECT_EQ(platform::Time::timeScale(), 1);

    platform::SceneManager::RegisterScene("Next", [](const platform::Scene&) {});
    ASSERT_TRUE(platform::SceneManager::LoadScene("Next"));
    driver->Step();
    EXPECT_EQ(strayRef.get(), nullptr) << "the load did unload the first scene";
    EXPECT_NE(launcher.get(), nullptr);
    EXPECT_NE(engineRef.get(), nullptr);
  }
}

TEST_F(AppStartTest, TheFirstCameraRegisterStaysTheInstance) {
  const Scene s = FirstScene();
  driver->Step(2);  // the register's own start initialises it again
  CameraMgr* first = s.starter->GetComponent<CameraMgr>();
  ASSERT_EQ(CameraMgr::Instance(), first);

  CameraMgr* second = GameObject::Create("Other")->AddComponent<CameraMgr>();
  driver->Step();
  EXPECT_EQ(CameraMgr::Instance(), first);
  EXPECT_EQ(second->MainCamera.get(), s.main) << "a later register still finds the cameras";
}

TEST_F(AppStartTest, AStarterWithoutAParentSaysSoAndStillCreatesTheEngine) {
  platform::LogCapture log;
  FirstScene(false);
  driver->Step();
  EXPECT_TRUE(log.Contains("AppStart must sit below a parent object"));
  ASSERT_NE(GameObject::Find("Engine"), nullptr);
  EXPECT_NE(Engine::instance(), nullptr);
}

// The native SDK layer's messages, delivered by name to "Engine" as the
// Android side sends them, reaching the dispatcher whose Lua functions and
// hooks record what arrives.
class SDKMessageTest : public AppStartTest {
 protected:
  void SetUp() override {
    AppStartTest::SetUp();
    SDK::InstallHooks({nullptr, [this](std::string_view locale) { locales.emplace_back(locale); }});
    engine = GameObject::Create("Engine")->AddComponent<Engine>();
    lua = AppFacade::Instance()->AddManager<Corvane::LuaManager>(ManagerName::Lua);
    lua->lua->DoString(R"(
      Journal = {}
      PlatformAgent = { OnSetBindType = function(data) Journal[#Journal + 1] = data end }
    )");
    SDK::Instance->Init();
    ASSERT_NE(SDK::Instance->sdkCallbackCtrl, nullptr);
  }

  std::vector<std::string> Journal() {
    lua->lua->DoString("JournalText = table.concat(Journal, '\\n'); JournalSize = #Journal; Journal = {}");
    platform::lua::LuaTable globals = lua->lua->Globals();
    const int size = globals.Get<int>("JournalSize");
    std::string text = globals.Get<std::string>("JournalText");
    std::vector<std::string> out;
    if (size == 1) out.push_back(text);
    if (size > 1) out.push_back("more than one call: " + text);
    return out;
  }

  Engine* engine = nullptr;
  Corvane::LuaManager* lua = nullptr;
  std::vector<std::string> locales;
};

TEST_F(SDKMessageTest, MessagesReachTheDispatcherWithTheirDataAsText) {
  struct Case {
    const char* name;
    std::string msg;
    std::vector<std::string> locales;  // what the InitSuccess handler passed on
    std::vector<std::string> lua;      // what the SetBindType handler passed to Lua
    const char* secret;                // part of the data that no Engine line may show
  };
  const std::vector<Case> cases = {
      {"InitSuccess hands its text on unchanged",
       R"({"mark":"InitSuccess","data":"ja_JP  x"})",
       {"ja_JP  x"},
       {},
       "ja_JP"},
      {"InitSuccess without data hands on the empty text", R"({"mark":"InitSuccess"})", {""}, {}, nullptr},
      {"an object as data arrives as compact JSON",
       R"({"mark":"SetBindType","data":{ "bind" : [1, 2], "token" : "s3cr3t" }})",
       {},
       {R"({"bind":[1,2],"token":"s3cr3t"})"},
       "s3cr3t"},
      {"a text as data arrives as JSON text",
       R"({"mark":"SetBindType","data":"s3cr3t"})",
       {},
       {R"("s3cr3t")"},
       "s3cr3t"},
      {"another mark without data is dropped", R"({"mark":"SetBindType","token":"s3cr3t"})", {}, {}, "s3cr3t"},
      {"malformed JSON is dropped", R"({"mark":"SetBindType","data":"s3cr3t")", {}, {}, "s3cr3t"},
      {"an array is dropped", R"(["SetBindType","s3cr3t"])", {}, {}, "s3cr3t"},
      {"a JSON text is dropped", R"("s3cr3t")", {}, {}, "s3cr3t"},
      {"an empty message is dropped", "", {}, {}, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    locales.clear();
    platform::LogCapture log;
    EXPECT_EQ(platform::Messages::Send(engine->gameObject(), "MsgFromSDK", c.msg), 1);
    EXPECT_EQ(locales, c.locales);
    EXPECT_EQ(Journal(), c.lua);
    const bool delivered = !c.locales.empty() || !c.lua.empty();
    if (!c.secret) continue;
    for (const std::string& line : log.texts()) {
      // The dispatcher logs what it was handed; everything before it, and
      // everything about a dropped message, stays without the data.
      if (delivered && line.rfind("MsgFromSDK mark:", 0) == 0) continue;
      EXPECT_EQ(line.find(c.secret), std::string::npos) << line;
    }
  }
  EXPECT_TRUE(SDK::Instance->IsInitSdkSuccess());
}

}  // namespace
