#pragma once
// What Lua sees of the asset queue (namespace com.engine.massload):
// LoaderHelp, LoaderItem, LoaderType, UnLoadType, MassLoader and
// ResourcePool. DownLoadState, LoadLevel, UrlHelp, the loaders and
// BatchLoader stay native.

namespace platform::lua {
class LuaState;
}

// Adds the asset bindings to every Lua state created afterwards. Call it
// before the state is made; calling it again adds nothing.
void RegisterAssetsLua();

namespace assets_lua {
void BindLoaderItem(platform::lua::LuaState& state);  // with LoaderType and UnLoadType
void BindLoaderHelp(platform::lua::LuaState& state);
void BindMassLoader(platform::lua::LuaState& state);
void BindResourcePool(platform::lua::LuaState& state);
}  // namespace assets_lua
