#include "lua_host/AppConst.h"
#include "lua_host/LuaBindings.h"
#include "platform/lua/Bind.h"

namespace lua = platform::lua;
using Corvane::AppConst;

void lua_host_lua::BindAppConst(lua::LuaState& s) {
  lua::StaticClass(s, "Corvane.AppConst", typeid(AppConst))
      .StaticReadOnly("DebugMode", &AppConst::DebugMode)
      .StaticReadOnly("ExampleMode", &AppConst::ExampleMode)
      .StaticReadOnly("UpdateMode", &AppConst::UpdateMode)
      .StaticReadOnly("LuaByteMode", &AppConst::LuaByteMode)
      .StaticReadOnly("LuaBundleMode", &AppConst::LuaBundleMode)
      .StaticReadOnly("TimerInterval", &AppConst::TimerInterval)
      .StaticReadOnly("GameFrameRate", &AppConst::GameFrameRate)
      .StaticReadOnly("AppName", &AppConst::AppName)
      .StaticReadOnly("LuaTempDir", &AppConst::LuaTempDir)
      .StaticReadOnly("AppPrefix", &AppConst::AppPrefix)
      .StaticReadOnly("ExtName", &AppConst::ExtName)
      .StaticReadOnly("WebUrl", &AppConst::WebUrl)
      .StaticReadOnly("FrameworkRoot", &AppConst::FrameworkRoot)
      .StaticField("AssetDir", &AppConst::AssetDir)
      .StaticField("UserId", &AppConst::UserId)
      .StaticField("SocketPort", &AppConst::SocketPort)
      .StaticField("SocketAddress", &AppConst::SocketAddress);
}
