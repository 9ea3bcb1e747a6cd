#pragma once
// Start-up calls of the toolkit.

namespace platform::lua {
class LuaState;
}

namespace platform::toolkit {

// Registers every widget and component of the toolkit (and the box collider
// they use) with the component registry under its class name, with its saved
// fields. Call once at start-up, before bundles build their templates;
// calling again is harmless.
void RegisterComponents();

// Adds the toolkit's Lua bindings (Toolkit_lua.cpp) to every Lua state made
// afterwards; a second call adds nothing.
void RegisterToolkitLua();
// The chart's binder (Polygon_lua.cpp), one of those RegisterToolkitLua adds.
void BindPolygon(lua::LuaState& state);

}  // namespace platform::toolkit
