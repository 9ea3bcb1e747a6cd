#include "engine_utils/LocalVarManager.h"
#include "engine_utils/LuaBindings.h"
#include "platform/lua/Bind.h"

namespace lua = platform::lua;
using com::engine::LocalVarConst;
using com::engine::LocalVarManager;

void engine_utils_lua::BindLocalVarManager(lua::LuaState& s) {
  // The cache crosses as a copy of its texts; the password never enters it.
  lua::StaticClass(s, "com.engine.LocalVarManager", typeid(LocalVarManager))
      .Static("SetInt", &LocalVarManager::SetInt)
      .Static("GetInt", &LocalVarManager::GetInt, lua::Defaults(0))
      .Static("SetBool", &LocalVarManager::SetBool)
      .Static("GetBool", &LocalVarManager::GetBool)
      .Static("SetString", &LocalVarManager::SetString)
      .Static("GetString", &LocalVarManager::GetString)
      .Static("SetFloat", &LocalVarManager::SetFloat)
      .Static("GetFloat", &LocalVarManager::GetFloat, lua::Defaults(0.0f))
      .Static("ClearData", &LocalVarManager::ClearData)
      .StaticField("useUserIdKey", &LocalVarManager::useUserIdKey)
      .StaticField("cache", &LocalVarManager::cache);
  lua::StaticClass(s, "com.engine.LocalVarConst", typeid(LocalVarConst))
      .StaticReadOnly("LoginName", &LocalVarConst::LoginName)
      .StaticReadOnly("LoginPsw", &LocalVarConst::LoginPsw)
      .StaticReadOnly("LoginServer", &LocalVarConst::LoginServer);
}
