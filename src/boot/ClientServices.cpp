#include "boot/ClientServices.h"

#include "boot/Engine.h"
#include "boot/StartGameView.h"
#include "lua_host/GameManager.h"
#include "lua_host/LuaManager.h"

void InstallClientServices() {
  LuaManager::SetLoadDisplay([](float value) { StartGameView::Instance()->SetLoadGameResource(value); });
  GameManager::SetReportMark([](const std::string& mark) { Engine::ReportMark(mark); });
}
