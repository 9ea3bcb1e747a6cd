#include "lua_host/AppConst.h"

#include "lua_host/GameManager.h"
#include "platform/core/Application.h"
#include "settings/Settings.h"

namespace Corvane {

std::string AppConst::WebUrl() { return BuildSettings::GetText("luaWebUrl", "http://127.0.0.1:6688/"); }

std::string AppConst::FrameworkRoot() { return platform::Application::dataPath + "/Scripts/Corvane"; }

void AppConst::Init() {
  AssetDir = "StreamingAssets/" + LuaConst::osDir() + "/";
  // The game server's gate as the installation names it (no built-in value).
  SocketAddress = BuildSettings::GetText("socketAddress", "");
  const int64_t port = BuildSettings::GetInt("socketPort", 0);
  SocketPort = port > 0 && port <= 65535 ? static_cast<int>(port) : 0;
}

}  // namespace Corvane
