#pragma once
// The engine's own scene types as Lua sees them: `Object`, `GameObject`,
// `Component`, `Behaviour`, `Transform`, globals named as the scripts name
// them. Only what scripts of this client read or call is bound.

namespace platform::lua {

// Adds the binder to the registry once; later calls do nothing. Call before
// the Lua state is made.
void RegisterEngineTypes();

}  // namespace platform::lua
