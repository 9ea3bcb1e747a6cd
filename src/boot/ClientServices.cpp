#include "boot/ClientServices.h"

#include "boot/Engine.h"
#include "boot/StartGameView.h"
#include "lua_host/GameManager.h"
#include "boot/LanguageContrl.h"
#include "lua_host/LuaManager.h"
#include "lua_host/SDK.h"
#include "platform/toolkit/Toolkit.h"

void InstallClientServices() {
  platform::toolkit::RegisterComponents();
  LuaManager::SetLoadDisplay([](float value) { StartGameView::Instance()->SetLoadGameResource(value); });
  GameManager::SetReportMark([](const std::string& mark) { Engine::ReportMark(mark); });
  SDK::InstallHooks({[](const std::string& mark) { Engine::ReportMark(mark); },
                     [](std::string_view locale) { LanguageContrl::Instance()->SetGamelanguage(locale); }});
}
