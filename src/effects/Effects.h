#pragma once
// The effects' start-up: Lua bindings and the components that templates
// and scenes in bundles may carry. Each call adds its part once; calling
// again adds nothing.

// Lua sees the transform and camera behaviours it drives (Shake, the
// followers, the camera copies and position setters, RotateSameTime) and the
// two video players, with AnimationCurve for their curve fields.
void RegisterEffectsLua();

// The component registry learns the weather components, the behaviours and
// the activation timers, under their class names, with their saved fields.
void RegisterEffectComponents();
