#pragma once
// Test-only: small maps whose every field differs from its default.

#include <cmath>
#include <memory>

#include "tools/map_editor/MapData.h"

namespace Vexor::MapEditor::testing {

// 2 lines x 3 rows, the universe kind, an offset; every cell field set, one
// cell bare (no ground piece) and one not walkable; three parts added out of
// coordinate order.
inline std::shared_ptr<MapData> EveryFieldMap(std::string name = "全字段 map") {
  auto map = std::make_shared<MapData>(std::move(name), SCENE_TYPE::UNIVERSE, 2, 3);
  map->offsetPos = {-3, 7};
  int n = 0;
  for (MapGrid& g : map->grids) {
    ++n;
    g.id = 100 + n;
    g.heigh = 0.25f * static_cast<float>(n);
    g.flyHeigh = g.heigh + 1.5f;
    g.weekHeigh = -0.1f * static_cast<float>(n);
    g.type = n;
    g.typeName = n % 2 ? "水" : "wall \"q\"\t\\";
    if (n != 2) g.terrian = MapTerrian{10 + n, n == 1 ? 4 : -1, n, (n % 4) * 90, 1.0f / 3.0f * static_cast<float>(n)};
  }
  map->grids[3].isValid = false;
  map->grids[4].heigh = std::nextafter(1.0f, 2.0f);
  map->grids[4].flyHeigh = 1e-7f;  // below heigh: a reader raises it, a writer keeps it
  map->parts.Add({1, 2}, MapPart{501, 1, 90, 2.5f});
  map->parts.Add({0, 0}, MapPart{502, 5, 270, -0.75f});
  map->parts.Add({1, 0}, MapPart{503, 0, 180, 1e6f});
  return map;
}

}  // namespace Vexor::MapEditor::testing
