#pragma once
// The grid exports: the walk and cost grid of every map, as the two JSON
// files the game's servers (server/map.json) and client (client/map.json)
// load, and the client layout of one map. Their layout, key order and number
// forms are an interface of those programs: README.md, "Grid files".

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Result.h"
#include "tools/map_editor/MapConfig.h"
#include "tools/map_editor/MapData.h"

namespace Vexor::MapEditor {

// One exported cell.
struct ExportGridData {
  GridPos pos;
  int32_t id = -1;
  bool isValid = true;
  float heigh = 0;
  float weekHeigh = 0;
  float flyHeigh = 0;
  int32_t type = 0;
  std::string typeName;
  int32_t pass = 0;
  float cost = 1;
};

// The records of one map by cell key, in the order of its cells. Keys are
// positions of the map, so a lookup is an index into the map's place of the
// cell, the same cost for any size of map.
class ExportGridTable {
 public:
  ExportGridTable() = default;
  ExportGridTable(int32_t lines, int32_t rows);

  // False, and nothing changes, when the key is there already.
  bool Add(int32_t key, ExportGridData record);
  ExportGridData* FindAt(int64_t posX, int64_t posY);
  const ExportGridData* Find(int32_t key) const;

  size_t size() const { return records_.size(); }
  const std::vector<std::pair<int32_t, ExportGridData>>& records() const { return records_; }

 private:
  int32_t lines_ = 0;
  int32_t rows_ = 0;
  std::vector<int32_t> slot_;  // place of a cell -> index in records_, -1 none
  std::vector<std::pair<int32_t, ExportGridData>> records_;
};

// One cell of a part's footprint, relative to its anchor before the turn.
struct FootprintCell {
  int32_t dx = 0;  // along posX
  int32_t dy = 0;  // along posY
  float cost = 1;
  int32_t pass = 0;
  bool operator==(const FootprintCell&) const = default;
};

class GridExport {
 public:
  // The rows the export reads: those with a template (allTerrians, allParts).
  GridExport(const ConfigTable& terrains, const ConfigTable& parts) : terrains_(terrains), parts_(parts) {}

  static int32_t GridPosId(const GridPos& pos) { return pos.posY + pos.posX * 1000000; }

  // "%.7G" of the float, whatever the machine's locale: general form with at
  // most 7 significant digits and no trailing zeros, exponent form with an
  // upper-case E and at least two exponent digits when the exponent is below
  // -4 or at least 7 ("0.3333333", "1E-05", "1.234568E+07").
  static std::string FormatFloat(float value);
  // A JSON string literal of the text (quotes, backslashes and control
  // characters escaped).
  static std::string Quote(std::string_view text);

  // "modelData": entries "index[,value]" separated by "|"; offsets index mod
  // 10000 along posX and index div 10000 along posY; value "a" pass class 1,
  // "b" pass class 2, a number above 0 that cost; entries without a usable
  // index are skipped.
  static std::vector<FootprintCell> ParseFootprint(std::string_view text, float rowCost, int32_t rowPass);

  // The records of one map. Fails for a row without the keys the export
  // needs, or a value JSON has no number for (a height or cost that is not
  // finite).
  platform::Result<ExportGridTable> Records(const MapData& map) const;

  // The server grid file, the client grid file (both of every map, in the
  // order given) and the single-map file.
  platform::Result<std::string> ServerText(const std::vector<std::shared_ptr<MapData>>& maps) const;
  platform::Result<std::string> ClientText(const std::vector<std::shared_ptr<MapData>>& maps) const;
  platform::Result<std::string> SingleMapText(const MapData& map) const;
  // Both files of every map from one pass over the maps.
  platform::Result<std::pair<std::string, std::string>> ServerAndClientText(
      const std::vector<std::shared_ptr<MapData>>& maps) const;

 private:
  struct RowValues {
    float cost = 1;
    int32_t pass = 0;
    std::vector<FootprintCell> footprint;  // parts: the cells it covers
    int64_t sizeA = 0, sizeB = 0;          // parts: "size" entries less 1
  };
  platform::Result<const RowValues*> TerrainValues(int32_t id) const;
  platform::Result<const RowValues*> PartValues(int32_t id) const;

  const ConfigTable& terrains_;
  const ConfigTable& parts_;
  mutable std::unordered_map<int32_t, std::optional<RowValues>> terrainCache_, partCache_;
};

}  // namespace Vexor::MapEditor
