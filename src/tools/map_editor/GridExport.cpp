#include "tools/map_editor/GridExport.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/core/Parse.h"
#include "platform/core/Text.h"
#include "settings/Debug.h"

namespace Vexor::MapEditor {

using platform::Error;

namespace {

constexpr int32_t kKeyLine = 1000000;

void AppendInt(std::string& out, int64_t v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, static_cast<size_t>(r.ptr - buf));
}

void AppendFloat(std::string& out, float v) {
  char buf[32];
  auto r = std::to_chars(buf, buf + sizeof buf, static_cast<double>(v), std::chars_format::general, 7);
  for (char* p = buf; p != r.ptr; ++p)
    if (*p == 'e') *p = 'E';
  out.append(buf, static_cast<size_t>(r.ptr - buf));
}

std::string CellText(const MapData& map, const GridPos& p) {
  return "map " + GridExport::Quote(map.name) + ", cell (" + std::to_string(p.posX) + ", " + std::to_string(p.posY) +
         ")";
}

// JSON has no number for these: an export that wrote them would not load.
platform::Status Finite(const MapData& map, const ExportGridData& r) {
  const std::pair<const char*, float> values[] = {
      {"heigh", r.heigh}, {"weekHeigh", r.weekHeigh}, {"flyHeigh", r.flyHeigh}, {"cost", r.cost}};
  for (const auto& [name, v] : values)
    if (!std::isfinite(v)) return Error(CellText(map, r.pos) + ": " + name + " is not a finite number");
  return {};
}

enum class Layout { Server, Client, Single };

void AppendRecord(std::string& out, int32_t key, const ExportGridData& r, Layout layout) {
  out += "\t\"";
  AppendInt(out, key);
  out += "\": {\"id\": ";
  AppendInt(out, r.id);
  out += ", \"heigh\": ";
  AppendFloat(out, r.heigh);
  if (layout != Layout::Server) {
    out += ", \"weekheigh\": ";
    AppendFloat(out, r.weekHeigh);
    out += ", \"flyheigh\": ";
    AppendFloat(out, r.flyHeigh);
    out += ", \"type\": ";
    AppendInt(out, r.type);
  }
  if (layout != Layout::Single) {
    out += ", \"cost\": ";
    AppendFloat(out, r.cost);
    out += ", \"pass\": ";
    AppendInt(out, r.pass);
  }
  out += '}';
}

void AppendMap(std::string& out, const MapData& map, const ExportGridTable& records, Layout layout) {
  out += "{\n\t\"assetsId\": ";
  out += GridExport::Quote(map.name);
  out += ",\n";
  if (layout == Layout::Single) {
    out += "\t\"type\": \"";
    AppendInt(out, static_cast<int32_t>(map.scene_type));
    out += "\",\n";
  }
  out += "\t\"offset\": {\"x\": ";
  AppendInt(out, map.offsetPos.posX);
  out += ", \"z\": ";
  AppendInt(out, map.offsetPos.posY);
  out += "},\n\t\"grid\":{\n";
  const auto& all = records.records();
  for (size_t i = 0; i < all.size(); ++i) {
    AppendRecord(out, all[i].first, all[i].second, layout);
    out += i + 1 < all.size() ? ",\n" : "\n";
  }
  out += "}\n";
}

// [first, last] ∩ [0, limit]; empty when first > last.
std::pair<int64_t, int64_t> Clip(int64_t first, int64_t last, int64_t limit) {
  return {std::max<int64_t>(first, 0), std::min<int64_t>(last, limit)};
}

}  // namespace

// ---------------------------------------------------------------- the table

ExportGridTable::ExportGridTable(int32_t lines, int32_t rows)
    : lines_(std::max(lines, 0)),
      rows_(std::max(rows, 0)),
      slot_(static_cast<size_t>(lines_) * static_cast<size_t>(rows_), -1) {
  records_.reserve(slot_.size());
}

ExportGridData* ExportGridTable::FindAt(int64_t posX, int64_t posY) {
  if (posX < 0 || posX >= lines_ || posY < 0 || posY >= rows_) return nullptr;
  const int32_t at = slot_[static_cast<size_t>(posX) * static_cast<size_t>(rows_) + static_cast<size_t>(posY)];
  return at < 0 ? nullptr : &records_[static_cast<size_t>(at)].second;
}

const ExportGridData* ExportGridTable::Find(int32_t key) const {
  if (key < 0) return nullptr;
  return const_cast<ExportGridTable*>(this)->FindAt(key / kKeyLine, key % kKeyLine);
}

bool ExportGridTable::Add(int32_t key, ExportGridData record) {
  const GridPos p = record.pos;
  if (p.posX < 0 || p.posX >= lines_ || p.posY < 0 || p.posY >= rows_) return false;
  int32_t& at = slot_[static_cast<size_t>(p.posX) * static_cast<size_t>(rows_) + static_cast<size_t>(p.posY)];
  if (at >= 0) return false;
  at = static_cast<int32_t>(records_.size());
  records_.emplace_back(key, std::move(record));
  return true;
}

// ---------------------------------------------------------------- texts

std::string GridExport::FormatFloat(float value) {
  std::string out;
  AppendFloat(out, value);
  return out;
}

std::string GridExport::Quote(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += ch;
    } else if (c < 0x20) {
      out += "\\u00";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += ch;
    }
  }
  out += '"';
  return out;
}

std::vector<FootprintCell> GridExport::ParseFootprint(std::string_view text, float rowCost, int32_t rowPass) {
  std::vector<FootprintCell> cells;
  size_t start = 0;
  while (start <= text.size()) {
    size_t bar = text.find('|', start);
    if (bar == std::string_view::npos) bar = text.size();
    const std::string_view entry = text.substr(start, bar - start);
    start = bar + 1;
    const size_t comma = entry.find(',');
    const std::optional<int32_t> index = platform::ParseInt32(entry.substr(0, comma));
    if (!index || *index < 0) continue;
    FootprintCell cell{*index % 10000, *index / 10000, rowCost, rowPass};
    if (comma != std::string_view::npos) {
      std::string_view value = entry.substr(comma + 1);
      value = value.substr(0, value.find(','));  // further fields are ignored
      if (value == "a") {
        cell.pass = 1;
      } else if (value == "b") {
        cell.pass = 2;
      } else if (std::optional<float> cost = platform::ParseFloat(value); cost && *cost > 0) {
        cell.cost = *cost;
      }
    }
    cells.push_back(cell);
  }
  return cells;
}

// ---------------------------------------------------------------- rows

namespace {

// "cost" (1 when it is not a number) and "pass" (0 when it is not a whole
// number) of a row; a row without them cannot be exported.
platform::Status CostAndPass(const ConfigRow& row, const std::string& what, float& cost, int32_t& pass) {
  const std::optional<std::string> costText = row.Text("cost");
  if (!costText) return Error(what + " has no \"cost\"");
  const std::optional<std::string> passText = row.Text("pass");
  if (!passText) return Error(what + " has no \"pass\"");
  cost = platform::ParseFloat(*costText).value_or(1.0f);
  pass = platform::ParseInt32(*passText).value_or(0);
  return {};
}

}  // namespace

platform::Result<const GridExport::RowValues*> GridExport::TerrainValues(int32_t id) const {
  auto cached = terrainCache_.find(id);
  if (cached == terrainCache_.end()) {
    const ConfigRow* row = terrains_.Find(id);
    std::optional<RowValues> values;
    if (row != nullptr) {
      values.emplace();
      if (platform::Status s =
              CostAndPass(*row, "terrain row \"ID\" " + std::to_string(id), values->cost, values->pass);
          !s)
        return s.error();
    }
    cached = terrainCache_.emplace(id, std::move(values)).first;
  }
  return cached->second ? &*cached->second : nullptr;
}

platform::Result<const GridExport::RowValues*> GridExport::PartValues(int32_t id) const {
  auto cached = partCache_.find(id);
  if (cached == partCache_.end()) {
    const ConfigRow* row = parts_.Find(id);
    std::optional<RowValues> values;
    if (row != nullptr) {
      const std::string what = "part row \"ID\" " + std::to_string(id);
      values.emplace();
      if (platform::Status s = CostAndPass(*row, what, values->cost, values->pass); !s) return s.error();
      const std::optional<std::string> model = row->Text("modelData");
      if (!model) return Error(what + " has no \"modelData\"");
      const platform::lua::LuaTable size = row->Table("size");
      if (!size.isTable()) return Error(what + " has no \"size\" list");
      auto extent = [&size](int k) -> int64_t {
        const std::optional<platform::lua::LuaValue> entry = size.TryGet<platform::lua::LuaValue>(k);
        const std::optional<std::string> t = entry ? TextForm(*entry) : std::nullopt;
        const std::optional<int32_t> n = t ? platform::ParseInt32(*t) : std::nullopt;
        return n ? *n : 1;
      };
      values->sizeA = extent(1) - 1;
      values->sizeB = extent(2) - 1;
      if (!model->empty()) values->footprint = ParseFootprint(*model, values->cost, values->pass);
    }
    cached = partCache_.emplace(id, std::move(values)).first;
  }
  return cached->second ? &*cached->second : nullptr;
}

// ---------------------------------------------------------------- records

platform::Result<ExportGridTable> GridExport::Records(const MapData& map) const {
  ExportGridTable table(map.gird_line, map.gird_row);
  for (const MapGrid& cell : map.grids) {
    if (!cell.isValid) continue;
    const int32_t groundId = cell.id > 0 ? cell.id : cell.terrian ? cell.terrian->id : cell.id;
    ExportGridData r;
    r.pos = cell.pos;
    r.id = groundId;
    r.heigh = cell.heigh;
    r.weekHeigh = cell.weekHeigh;
    r.flyHeigh = cell.flyHeigh;
    r.type = cell.type;
    r.typeName = cell.typeName;
    if (groundId >= 0) {
      platform::Result<const RowValues*> values = TerrainValues(groundId);
      if (!values) return values.error();
      if (*values != nullptr) {
        r.cost = (*values)->cost;
        r.pass = (*values)->pass;
      } else {
        Debug::LogError("地形表没有该配置ID:" + std::to_string(groundId));
      }
    }
    if (cell.pos.posX < 0 || cell.pos.posX >= map.gird_line || cell.pos.posY < 0 || cell.pos.posY >= map.gird_row) {
      Debug::LogError(CellText(map, cell.pos) + " lies outside the map and is not exported");
      continue;
    }
    const int32_t key = GridPosId(cell.pos);
    if (!table.Add(key, std::move(r))) Debug::LogWarning("SameKey:" + std::to_string(key));
  }

  const int64_t lines = map.gird_line, rows = map.gird_row;
  for (const auto& entry : map.parts) {
    // Named, not bound: clang 14's lambdas cannot capture structured bindings.
    const GridPos& anchor = entry.first;
    const MapPart& part = entry.second;
    platform::Result<const RowValues*> found = PartValues(part.id);
    if (!found) return found.error();
    const RowValues* values = *found;
    if (values == nullptr) continue;  // no row with a template: not exported
    const int64_t x = anchor.posX, y = anchor.posY, A = values->sizeA, B = values->sizeB;
    auto turn = [&](int64_t dx, int64_t dy) -> std::pair<int64_t, int64_t> {
      switch (part.rotate) {
        case 90: return {x + dy, y + B - dx};
        case 180: return {x + B - dx, y + A - dy};
        case 270: return {x + A - dy, y + dx};
        default: return {x + dx, y + dy};
      }
    };
    auto cover = [&](int64_t dx, int64_t dy, float cost, int32_t pass) {
      const auto [cx, cy] = turn(dx, dy);
      // Outside the map (or a cell that is not exported): nothing to change.
      ExportGridData* r = table.FindAt(cx, cy);
      if (r == nullptr) return;
      r->id = part.id;
      r->cost = cost;
      r->pass = pass;
      r->pos = GridPos(static_cast<int32_t>(cx), static_cast<int32_t>(cy));
    };
    if (!values->footprint.empty()) {
      for (const FootprintCell& c : values->footprint) cover(c.dx, c.dy, c.cost, c.pass);
      continue;
    }
    // The whole A+1 by B+1 rectangle, walked only where it lies on the map
    // (a "size" of a million covers no more cells than the map has).
    std::pair<int64_t, int64_t> dxs, dys;
    switch (part.rotate) {
      case 90:
        dys = Clip(-x, lines - 1 - x, A);
        dxs = Clip(y + B - (rows - 1), y + B, B);
        break;
      case 180:
        dxs = Clip(x + B - (lines - 1), x + B, B);
        dys = Clip(y + A - (rows - 1), y + A, A);
        break;
      case 270:
        dys = Clip(x + A - (lines - 1), x + A, A);
        dxs = Clip(-y, rows - 1 - y, B);
        break;
      default:
        dxs = Clip(-x, lines - 1 - x, B);
        dys = Clip(-y, rows - 1 - y, A);
        break;
    }
    for (int64_t dy = dys.first; dy <= dys.second; ++dy)
      for (int64_t dx = dxs.first; dx <= dxs.second; ++dx) cover(dx, dy, values->cost, values->pass);
  }
  for (const auto& [key, r] : table.records())
    if (platform::Status s = Finite(map, r); !s) return s.error();
  return table;
}

platform::Result<std::pair<std::string, std::string>> GridExport::ServerAndClientText(
    const std::vector<std::shared_ptr<MapData>>& maps) const {
  std::string server = "[\n", client = "[\n";
  for (size_t i = 0; i < maps.size(); ++i) {
    platform::Result<ExportGridTable> records = Records(*maps[i]);
    if (!records) return records.error();
    const size_t bytes = 128 + records->size() * 110;
    server.reserve(server.size() + bytes);
    client.reserve(client.size() + bytes * 3 / 2);
    AppendMap(server, *maps[i], *records, Layout::Server);
    AppendMap(client, *maps[i], *records, Layout::Client);
    const char* after = i + 1 < maps.size() ? "},\n" : "}\n";
    server += after;
    client += after;
  }
  server += "]";
  client += "]";
  return std::make_pair(std::move(server), std::move(client));
}

platform::Result<std::string> GridExport::ServerText(const std::vector<std::shared_ptr<MapData>>& maps) const {
  auto both = ServerAndClientText(maps);
  if (!both) return both.error();
  return std::move(both->first);
}

platform::Result<std::string> GridExport::ClientText(const std::vector<std::shared_ptr<MapData>>& maps) const {
  auto both = ServerAndClientText(maps);
  if (!both) return both.error();
  return std::move(both->second);
}

platform::Result<std::string> GridExport::SingleMapText(const MapData& map) const {
  platform::Result<ExportGridTable> records = Records(map);
  if (!records) return records.error();
  std::string out;
  AppendMap(out, map, *records, Layout::Single);
  out += "}\n";
  return out;
}

}  // namespace Vexor::MapEditor
