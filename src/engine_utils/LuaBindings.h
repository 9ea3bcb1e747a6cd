#pragma once
// What Lua sees of the engine utilities: the preference store
// com.engine.LocalVarManager and its key names com.engine.LocalVarConst,
// the animation driver ActionMgr and AnimationEventReceiver (with the clip
// player they hand out), and the helper library com.engine.Tools. The task
// runner and the codec are native only.

namespace platform::lua {
class LuaState;
}

// Adds these bindings to every Lua state created afterwards. Call it before
// the state is made; calling it again adds nothing.
void RegisterEngineUtilsLua();

namespace engine_utils_lua {
void BindLocalVarManager(platform::lua::LuaState& state);  // with LocalVarConst
void BindActionMgr(platform::lua::LuaState& state);
void BindAnimationEventReceiver(platform::lua::LuaState& state);
void BindTools(platform::lua::LuaState& state);
}  // namespace engine_utils_lua
