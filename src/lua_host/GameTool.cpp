#include "lua_host/GameTool.h"

#include "lua_host/NetSendTool.h"
#include "lua_host/Util.h"
#include "platform/assets/ComponentRegistry.h"

using namespace platform::gui;

void GameTool::OnGUI() {
  arg = GUILayout::TextArea(arg, {Width(200), Height(50)});
  if (GUILayout::Button("打印机甲数据", {Width(100), Height(50)}))
    Corvane::Util::CallMethod("BattleActorMgr", "LogMechas", arg);
  if (GUILayout::Button("登出测试", {Width(100), Height(50)}))
    Corvane::Util::CallMethod("PlatformAgent", "ChangeStatus", 6, std::string());
}

void RegisterDebugComponents() {
  platform::ComponentRegistry::Register<GameTool>("GameTool").Field("arg", &GameTool::arg);
  platform::ComponentRegistry::Register<NetSendTool>("NetSendTool")
      .Field("str_input", &NetSendTool::str_input)
      .Field("routId", &NetSendTool::routId);
}
