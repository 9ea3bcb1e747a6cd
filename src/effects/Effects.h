#pragma once
// What the client installs at start-up for its visual effects: the effect
// shaders (InstallEffectShaders, PostEffects.h), the Lua bindings of the
// effects and behaviours, and the components templates may carry; each
// for everything made afterwards, and a second call adds nothing.

namespace effects {
// Every binding below, and the camera post effects, animators and trails.
void RegisterEffectsLua();
// The transform and camera behaviours Lua drives (Shake, the followers, the
// camera copies and position setters, RotateSameTime), the two video
// controllers, with AnimationCurve for their curve fields.
void RegisterBehavioursLua();
// The component registry learns the weather components, the behaviours and
// the activation timers, under their class names, with their saved fields.
void RegisterEffectComponents();
}  // namespace effects
