#include "boot/ClientServices.h"

#include "boot/BootLua.h"
#include "engine_utils/ActionMgr.h"
#include "boot/Engine.h"
#include "boot/LanguageCom.h"
#include "boot/ToolkitServices.h"
#include "boot/StartGameView.h"
#include "lua_host/GameManager.h"
#include "boot/LanguageContrl.h"
#include "lua_host/LuaManager.h"
#include "lua_host/SDK.h"
#include "platform/lua/EngineTypes.h"
#include "scenes/Scenes.h"

void InstallClientServices() {
  platform::lua::RegisterEngineTypes();
  RegisterBootComponents();
  InstallToolkitServices();
  RegisterBootLua();
  InstallMapServices();
  RegisterScenesLua();
  ActionMgr::RegisterComponents();
  Corvane::LuaManager::SetLoadDisplay([](float value) { StartGameView::Instance()->SetLoadGameResource(value); });
  Corvane::GameManager::SetReportMark([](const std::string& mark) { Engine::ReportMark(mark); });
  SDK::InstallHooks({[](const std::string& mark) { Engine::ReportMark(mark); },
                     [](std::string_view locale) { LanguageContrl::Instance()->SetGamelanguage(locale); }});
}
