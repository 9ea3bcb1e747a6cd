#pragma once
// Test-only: the Lua manager on "Engine" over the fixed-step loop, with
// scene objects bound for Lua as "test.GameObject" (name only), and small
// probes into the state.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>

#include "lua_host/Facade.h"
#include "lua_host/LuaManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/LogCapture.h"
#include "platform/core/PlayerLoop.h"
#include "platform/lua/Bind.h"
#include "platform/lua/testing/LuaProbe.h"
#include "platform/testing/TempDir.h"
#include "settings/SettingsTestSupport.h"

namespace lua_host_test {

class LuaHostFixture : public settings_test::SettingsStateTest {
 protected:
  void SetUp() override {
    SettingsStateTest::SetUp();
    platform::Application::UseFolders(root.path());
    driver = std::make_unique<platform::FixedStepDriver>(0.1);
    Corvane::LuaManager::AddStateHook([](platform::lua::LuaState& s) {
      platform::lua::Class<platform::GameObject>(s, "test.GameObject")
          .Property("name", [](const platform::GameObject& g) { return g.name(); });
    });
  }

  Corvane::LuaManager* StartLua() { return AppFacade::Instance()->AddManager<Corvane::LuaManager>(ManagerName::Lua); }
  Corvane::LuaManager* Lua() { return AppFacade::Instance()->GetManager<Corvane::LuaManager>(ManagerName::Lua); }

  void Run(std::string_view code) { Lua()->lua->DoString(code); }
  std::string ErrorOf(std::string_view code) { return platform::lua::testing::ErrorOf(*Lua()->lua, code); }
  std::string Text(const char* expr) { return platform::lua::testing::Text(*Lua()->lua, expr); }
  double Number(const char* expr) { return platform::lua::testing::Number(*Lua()->lua, expr); }
  template <class T>
  void SetGlobal(const char* name, const T& v) {
    Lua()->lua->Globals().Set(name, v);
  }

  platform::testing::TempDir root;
  std::unique_ptr<platform::FixedStepDriver> driver;
  platform::LogCapture log;
};

}  // namespace lua_host_test
