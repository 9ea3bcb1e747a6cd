#include "lua_host/NetSendTool.h"

#include "lua_host/Facade.h"
#include "lua_host/NetworkManager.h"
#include "platform/json/Json.h"
#include "settings/Debug.h"

using namespace platform::gui;

void NetSendTool::OnGUI() {
  GUILayout::BeginHorizontal();
  routId = GUILayout::TextField(routId, {Width(100)});
  str_input = GUILayout::TextField(str_input, {Width(500)});
  GUILayout::EndHorizontal();
  if (GUILayout::Button("Send", {Height(50)})) Send();
}

void NetSendTool::Send() {
  platform::Result<platform::JsonData> body = platform::ParseJson(str_input);
  if (!body || !body->is_object()) {
    // The tester's own text; the length says enough.
    Debug::LogWarning("NetSendTool: the body is not a JSON object (" + std::to_string(str_input.size()) +
                      " bytes); nothing is sent");
    return;
  }
  auto* net = AppFacade::Instance()->GetManager<Corvane::NetworkManager>(ManagerName::Network);
  if (net == nullptr) {
    Debug::LogWarning("NetSendTool: no network manager; nothing is sent");
    return;
  }
  net->request(routId, *body, {});
}
