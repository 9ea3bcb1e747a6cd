#pragma once
// The component of the terrain kit that paints mesh terrains with blended
// texture layers. The map loader only switches it off on battle-map parts
// and keeps objects carrying one out of static batching, so the stand-in
// holds nothing but its enabled flag.

#include "platform/core/Component.h"

namespace platform::render {

class PaintedTerrain final : public MonoBehaviour {};

}  // namespace platform::render
