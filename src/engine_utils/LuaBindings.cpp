#include "engine_utils/LuaBindings.h"

#include "platform/lua/Bind.h"

void RegisterEngineUtilsLua() { platform::lua::Registry::AddOnce({engine_utils_lua::BindLocalVarManager}); }
