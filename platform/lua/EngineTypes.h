#pragma once
// The engine's own scene types as Lua sees them: `Object`, `GameObject`,
// `Component`, `Behaviour`, `Transform`, globals named as the scripts name
// them. Only what scripts of this client read or call is bound.

namespace platform::lua {

// Adds the binder to every Lua state made afterwards; calling it again adds
// nothing.
void RegisterEngineTypes();

}  // namespace platform::lua
