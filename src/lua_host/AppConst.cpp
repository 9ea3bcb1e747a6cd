#include "lua_host/AppConst.h"

#include "lua_host/GameManager.h"
#include "platform/core/Application.h"
#include "settings/Settings.h"

namespace Corvane {

std::string AppConst::WebUrl() { return BuildSettings::GetText("luaWebUrl", "http://127.0.0.1:6688/"); }

std::string AppConst::FrameworkRoot() { return platform::Application::dataPath + "/Scripts/Corvane"; }

void AppConst::Init() { AssetDir = "StreamingAssets/" + LuaConst::osDir() + "/"; }

}  // namespace Corvane
