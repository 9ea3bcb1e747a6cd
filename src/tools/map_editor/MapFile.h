#pragma once
// The map file's form (README.md, "The map file"): a JSON document that
// declares its classes and their fields once and then holds each object as
// an array of its field values in that declared order.

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Result.h"
#include "tools/map_editor/MapData.h"

namespace Vexor::MapEditor {

struct MapFile {
  static constexpr const char* kFormat = "vexor map";
  static constexpr int kVersion = 1;

  // Fails for a map the form cannot carry faithfully (a cell type name that
  // is not UTF-8) or that the editor would refuse to read back (a bad name,
  // a size beyond the limits).
  static platform::Result<std::string> Write(const MapData& map);
  // The map, or what is wrong and where. Reads every file Write gives, and
  // files whose classes declare fewer fields or another field order (a
  // field not declared takes its default); refuses another format or
  // version, a class or field it does not know, values of the wrong kind or
  // range, cells or part anchors outside the map, a position given twice.
  static platform::Result<std::shared_ptr<MapData>> Read(std::string_view bytes);
};

}  // namespace Vexor::MapEditor
