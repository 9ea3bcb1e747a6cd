#pragma once
// What Lua sees of the settings layer: GameConsts, GameDefine.UISoundType,
// Channel and TheChannel. The rest (DebugConsts, the log gate, LogUtils,
// StringPlus) stays native.

namespace platform::lua {
class LuaState;
}

// Adds the settings bindings to every Lua state created afterwards. Call it
// before the state is made; calling it again adds nothing.
void RegisterSettingsLua();

namespace settings_lua {
void BindGameConsts(platform::lua::LuaState& state);
void BindGameDefine(platform::lua::LuaState& state);
void BindChannel(platform::lua::LuaState& state);
}  // namespace settings_lua
