#pragma once
// What the client installs at start-up for its visual effects: the effect
// shaders (InstallEffectShaders, PostEffects.h) and the Lua bindings of the
// effects, for every Lua state made afterwards; a second call adds nothing.

namespace effects {
void RegisterEffectsLua();
}  // namespace effects
