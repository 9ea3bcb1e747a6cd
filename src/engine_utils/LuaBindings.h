#pragma once
// What Lua sees of the engine utilities: the preference store
// com.engine.LocalVarManager and its key names com.engine.LocalVarConst, and
// the helper library com.engine.Tools (with the animation types it takes).
// The task runner is native only.

namespace platform::lua {
class LuaState;
}

// Adds these bindings to every Lua state created afterwards. Call it before
// the state is made; calling it again adds nothing.
void RegisterEngineUtilsLua();

namespace engine_utils_lua {
void BindLocalVarManager(platform::lua::LuaState& state);  // with LocalVarConst
void BindTools(platform::lua::LuaState& state);
}  // namespace engine_utils_lua
