#pragma once
// The map model of the map editor: a battle map is a grid of cells, each
// optionally carrying a ground piece, plus building parts anchored on cells.
// Records are values; a map is shared (the engine's list and the window hold
// the same map object, and "is this map in the list" is a question of that
// object). Map files: MapFile.h; the format is in README.md.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Result.h"

namespace Vexor::MapEditor {

// The kind of battle map. Files may carry other numbers, which stay as they
// are (GetSceneTypeName names them "未知场景").
enum class SCENE_TYPE : int32_t { EARTH = 1, UNIVERSE = 2 };

struct GridPos {
  int32_t posX = -1;  // line, 0 .. gird_line - 1
  int32_t posY = -1;  // row, 0 .. gird_row - 1

  GridPos() = default;
  GridPos(int32_t x, int32_t y) : posX(x), posY(y) {}
  bool operator==(const GridPos&) const = default;
};

// A ground piece on one cell.
struct MapTerrian {
  int32_t id = -1;        // "ID" of its terrain row
  int32_t birth_id = -1;  // spawn point number; -1 none
  int32_t heigh_lv = 3;
  int32_t rotate = 0;  // degrees about the vertical axis: 0, 90, 180, 270
  float heigh = 0;

  static MapTerrian Clone(const MapTerrian& t) { return t; }
  bool operator==(const MapTerrian&) const = default;
};

// A building part, anchored on the cell whose position keys it.
struct MapPart {
  int32_t id = -1;  // "ID" of its part row
  int32_t heigh_lv = 3;
  int32_t rotate = 0;  // turns its footprint and its preview
  float heigh = 0;

  static MapPart Clone(const MapPart& p) { return p; }
  bool operator==(const MapPart&) const = default;
};

// One cell.
struct MapGrid {
  GridPos pos;
  std::optional<MapTerrian> terrian;
  bool isValid = true;  // walkable; only such cells are exported
  int32_t id = -1;      // a ground id of the cell itself, preferred by the export when above 0
  float heigh = 0;
  float flyHeigh = 0;  // never below heigh after loading
  int32_t type = 0;
  std::string typeName;
  float weekHeigh = 0;

  MapGrid() = default;
  explicit MapGrid(GridPos p) : pos(p) {}
  static MapGrid Clone(const MapGrid& g) { return g; }
  bool operator==(const MapGrid&) const = default;
};

// The parts of a map by anchor position, in the order they were added (the
// order the export overrides cells in); at most one part per position.
// Positions compare by both coordinates.
class PartTable {
 public:
  using Entry = std::pair<GridPos, MapPart>;

  // False, and nothing changes, when the position has a part already.
  bool Add(GridPos pos, MapPart part);
  MapPart* Find(int32_t posX, int32_t posY);
  const MapPart* Find(int32_t posX, int32_t posY) const;
  bool Remove(GridPos pos);
  void Clear() { entries_.clear(); }

  size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  auto begin() { return entries_.begin(); }
  auto end() { return entries_.end(); }
  bool operator==(const PartTable&) const = default;

 private:
  std::vector<Entry> entries_;
};

class MapData {
 public:
  // The cell key of the exports and the preview, posY + posX * 1000000,
  // must fit a signed 32-bit integer: at most 2147 lines, fewer than
  // 1000000 rows. kMaxCells keeps a map within what the editor can hold and
  // export (a 2048 x 2048 map).
  static constexpr int32_t kMaxLines = 2147;
  static constexpr int32_t kMaxRows = 999999;
  static constexpr int64_t kMaxCells = 2048 * 2048;
  // Bytes of a name; the file and backup names built from it stay below the
  // file system's 255.
  static constexpr size_t kMaxNameBytes = 200;

  SCENE_TYPE scene_type = SCENE_TYPE::EARTH;
  std::string name;
  int32_t gird_line = 0;
  int32_t gird_row = 0;
  // Line by line: posX 0 with posY 0 .. gird_row - 1, then posX 1, ...
  std::vector<MapGrid> grids;
  PartTable parts;
  GridPos offsetPos{0, 0};

  MapData() = default;
  // All cells walkable and bare, no parts, offset (0, 0); 0 or fewer lines
  // or rows make no cells. Sizes beyond the limits above throw
  // std::length_error: check them with CheckSize first.
  MapData(std::string _name, SCENE_TYPE _type, int32_t _line, int32_t _row);

  // A map name the editor accepts: it names the map's file and stands in
  // the exported JSON, so it must be a plain file name: not empty, at most
  // kMaxNameBytes bytes of UTF-8, without "/", "\", "..", a double quote or
  // a control character. The error says which rule the name breaks.
  static platform::Status CheckName(std::string_view name);
  // Lines and rows within the limits above (0 is allowed: a map without cells).
  static platform::Status CheckSize(int64_t lines, int64_t rows);

  // A deep copy; none for none.
  static std::shared_ptr<MapData> Clone(const MapData* data);
  static std::shared_ptr<MapData> Clone(const std::shared_ptr<MapData>& data) { return Clone(data.get()); }

  // Load-time repair against the config rows: a ground id of a cell without
  // a terrain row becomes -1, flying heights rise to the ground height,
  // parts without a part row go.
  void CheckData(const std::function<bool(int32_t)>& hasTerrainRow, const std::function<bool(int32_t)>& hasPartRow);

  // The first cell with both coordinates; none when there is none.
  MapGrid* GetGrid(int32_t posX, int32_t posY);
  const MapGrid* GetGrid(int32_t posX, int32_t posY) const;
  // The part anchored there; none when there is none.
  MapPart* GetPart(int32_t posX, int32_t posY) { return parts.Find(posX, posY); }
  const MapPart* GetPart(int32_t posX, int32_t posY) const { return parts.Find(posX, posY); }

  // "普通场景", "星际空间" or "未知场景".
  std::string GetSceneTypeName() const;

  // The map file's bytes (MapFile.h), and a map read from them: the offset
  // defaults to (0, 0), flying heights rise to the ground height; no checks
  // against the config rows.
  platform::Result<std::string> Serialize() const;
  static platform::Result<std::shared_ptr<MapData>> Deserialize(std::string_view bytes);

  bool operator==(const MapData&) const = default;
};

}  // namespace Vexor::MapEditor
