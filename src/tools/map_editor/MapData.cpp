#include "tools/map_editor/MapData.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Utf8.h"

namespace Vexor::MapEditor {

bool PartTable::Add(GridPos pos, MapPart part) {
  if (Find(pos.posX, pos.posY) != nullptr) return false;
  entries_.emplace_back(pos, part);
  return true;
}

MapPart* PartTable::Find(int32_t posX, int32_t posY) {
  for (auto& [pos, part] : entries_)
    if (pos.posX == posX && pos.posY == posY) return &part;
  return nullptr;
}

const MapPart* PartTable::Find(int32_t posX, int32_t posY) const {
  return const_cast<PartTable*>(this)->Find(posX, posY);
}

bool PartTable::Remove(GridPos pos) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->first == pos) {
      entries_.erase(it);
      return true;
    }
  }
  return false;
}

MapData::MapData(std::string _name, SCENE_TYPE _type, int32_t _line, int32_t _row)
    : scene_type(_type), name(std::move(_name)), gird_line(_line), gird_row(_row) {
  if (!CheckSize(std::max(_line, 0), std::max(_row, 0))) {
    throw std::length_error("a map of " + std::to_string(_line) + " lines and " + std::to_string(_row) +
                            " rows is beyond the editor's limits");
  }
  if (_line <= 0 || _row <= 0) return;
  grids.reserve(static_cast<size_t>(_line) * static_cast<size_t>(_row));
  for (int32_t x = 0; x < _line; ++x)
    for (int32_t y = 0; y < _row; ++y) grids.emplace_back(GridPos(x, y));
}

platform::Status MapData::CheckName(std::string_view name) {
  if (name.empty()) return platform::Error("a map name cannot be empty");
  if (name.size() > kMaxNameBytes) {
    return platform::Error("a map name has at most " + std::to_string(kMaxNameBytes) + " bytes");
  }
  if (!platform::utf8::IsUtf8(name)) return platform::Error("a map name must be UTF-8 text");
  if (name.find("..") != std::string_view::npos) return platform::Error("a map name cannot hold \"..\"");
  for (size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    if (c == '/' || c == '\\') return platform::Error("a map name cannot hold a path separator");
    if (c == '"') return platform::Error("a map name cannot hold a double quote");
    const bool c1 = c == 0xC2 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) <= 0x9F;
    if (c < 0x20 || c == 0x7F || c1) return platform::Error("a map name cannot hold a control character");
  }
  return {};
}

platform::Status MapData::CheckSize(int64_t lines, int64_t rows) {
  if (lines < 0 || rows < 0) return platform::Error("a map cannot have a negative size");
  if (lines > kMaxLines) return platform::Error("a map has at most " + std::to_string(kMaxLines) + " lines");
  if (rows > kMaxRows) return platform::Error("a map has at most " + std::to_string(kMaxRows) + " rows");
  if (lines * rows > kMaxCells) return platform::Error("a map has at most " + std::to_string(kMaxCells) + " cells");
  return {};
}

std::shared_ptr<MapData> MapData::Clone(const MapData* data) {
  if (data == nullptr) return nullptr;
  return std::make_shared<MapData>(*data);  // every member is a value
}

void MapData::CheckData(const std::function<bool(int32_t)>& hasTerrainRow,
                        const std::function<bool(int32_t)>& hasPartRow) {
  for (MapGrid& g : grids) {
    if (g.id != -1 && !hasTerrainRow(g.id)) g.id = -1;
    if (g.flyHeigh < g.heigh) g.flyHeigh = g.heigh;
  }
  std::vector<GridPos> orphans;
  for (const auto& [pos, part] : parts)
    if (!hasPartRow(part.id)) orphans.push_back(pos);
  for (const GridPos& pos : orphans) parts.Remove(pos);
}

MapGrid* MapData::GetGrid(int32_t posX, int32_t posY) {
  // The cells are laid out line by line; a map changed by hand may not be.
  if (posX >= 0 && posY >= 0 && posY < gird_row) {
    const size_t at = static_cast<size_t>(posX) * static_cast<size_t>(gird_row) + static_cast<size_t>(posY);
    // Maps from the constructor and from files hold each position once, so
    // the cell in its place is also the first one with it.
    if (at < grids.size() && grids[at].pos.posX == posX && grids[at].pos.posY == posY) return &grids[at];
  }
  for (MapGrid& g : grids)
    if (g.pos.posX == posX && g.pos.posY == posY) return &g;
  return nullptr;
}

const MapGrid* MapData::GetGrid(int32_t posX, int32_t posY) const {
  return const_cast<MapData*>(this)->GetGrid(posX, posY);
}

std::string MapData::GetSceneTypeName() const {
  switch (scene_type) {
    case SCENE_TYPE::EARTH: return "普通场景";
    case SCENE_TYPE::UNIVERSE: return "星际空间";
  }
  return "未知场景";
}

}  // namespace Vexor::MapEditor
