#pragma once
// Wires the services the lower layers and the platform ask for to the boot
// code that provides them: the loading display of the Lua start, the
// milestone marks, the widget toolkit's text filter, loaders and Lua events,
// the links the Lua host's services read (cameras, the UI root and effect
// roots, server values), the game's "Grid" layer (8), the touch-input handler
// of the start chain, the map services (occlusion layer, half-transparent
// shader, map components), the animation driver's components and clip-event
// handlers, the effect shaders, and the Lua bindings of the boot, map and
// effect classes. The executable
// (and tests that boot the whole client) call it once before the first scene
// starts.

void InstallClientServices();
