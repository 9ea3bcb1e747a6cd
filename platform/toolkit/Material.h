#pragma once
// The widgets' materials are the engine's (platform/render/Material.h); the
// toolkit binds the type for Lua, since widget fields hand it over.

#include "platform/render/Material.h"

namespace platform::toolkit {
using Material = platform::render::Material;
}  // namespace platform::toolkit
