#pragma once

namespace platform::render {
// Adds the renderers' Lua bindings (Renderer_lua.cpp) to every Lua state made
// afterwards; a second call adds nothing.
void RegisterRendererLua();
}  // namespace platform::render
