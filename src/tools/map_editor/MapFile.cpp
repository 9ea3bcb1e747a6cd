#include "tools/map_editor/MapFile.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

#include "tools/map_editor/Utf8.h"

namespace Vexor::MapEditor {
namespace {

using platform::Error;
using Json = nlohmann::json;

// ---------------------------------------------------------------- classes

enum class Cls { MapData, GridPos, MapGrid, MapTerrian, MapPart, Count };

struct ClassInfo {
  const char* name;
  std::vector<const char*> fields;  // in the order the editor writes them
};

const ClassInfo kClasses[] = {
    {"Vexor.MapEditor.MapData", {"scene_type", "name", "gird_line", "gird_row", "grids", "parts", "offsetPos"}},
    {"Vexor.MapEditor.GridPos", {"posX", "posY"}},
    {"Vexor.MapEditor.MapGrid",
     {"pos", "terrian", "isValid", "id", "heigh", "flyHeigh", "type", "typeName", "weekHeigh"}},
    {"Vexor.MapEditor.MapTerrian", {"id", "birth_id", "heigh_lv", "rotate", "heigh"}},
    {"Vexor.MapEditor.MapPart", {"id", "heigh_lv", "rotate", "heigh"}},
};
constexpr const char* kSceneTypeClass = "Vexor.MapEditor.SCENE_TYPE";

const ClassInfo& Info(Cls c) { return kClasses[static_cast<int>(c)]; }

// ---------------------------------------------------------------- writing

void AppendInt(std::string& out, int64_t v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

// The shortest text that reads back to the same float; the values JSON has
// no number for as strings.
void AppendFloat(std::string& out, float v) {
  if (std::isnan(v)) {
    out += "\"NaN\"";
  } else if (std::isinf(v)) {
    out += v > 0 ? "\"Infinity\"" : "\"-Infinity\"";
  } else if (v == 0 && std::signbit(v)) {
    out += "-0.0";  // "-0" would read back as the integer 0
  } else {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
  }
}

void AppendString(std::string& out, std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  out += '"';
  for (const char ch : s) {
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
}

void AppendPos(std::string& out, const GridPos& p) {
  out += '[';
  AppendInt(out, p.posX);
  out += ',';
  AppendInt(out, p.posY);
  out += ']';
}

void AppendHeader(std::string& out) {
  out += "{\"format\":\"";
  out += MapFile::kFormat;
  out += "\",\"version\":";
  AppendInt(out, MapFile::kVersion);
  out += ",\n\"classes\":{";
  bool first = true;
  for (const ClassInfo& c : kClasses) {
    if (!first) out += ',';
    first = false;
    out += "\n\"";
    out += c.name;
    out += "\":[";
    for (size_t i = 0; i < c.fields.size(); ++i) {
      if (i) out += ',';
      out += '"';
      out += c.fields[i];
      out += '"';
    }
    out += ']';
  }
  out += ",\n\"";
  out += kSceneTypeClass;
  out += "\":{\"EARTH\":1,\"UNIVERSE\":2}},\n\"map\":";
}

// ---------------------------------------------------------------- reading

// Which field of its class each declared position of a file's class holds.
struct Layout {
  bool declared = false;
  std::vector<int> fieldAt;
};

struct Reader {
  Layout layouts[static_cast<int>(Cls::Count)];

  static Error Fail(const std::string& where, const std::string& what) {
    return Error(where.empty() ? what : where + ": " + what);
  }

  platform::Status ReadClasses(const Json& classes) {
    if (!classes.is_object()) return Fail("classes", "not an object");
    for (auto it = classes.begin(); it != classes.end(); ++it) {
      const std::string& name = it.key();
      if (name == kSceneTypeClass) {
        if (!it->is_object()) return Fail(name, "not an object of member values");
        continue;
      }
      int cls = -1;
      for (int c = 0; c < static_cast<int>(Cls::Count); ++c)
        if (name == kClasses[c].name) cls = c;
      if (cls < 0) return Fail("classes", "unknown class \"" + name + "\"");
      if (!it->is_array()) return Fail(name, "its fields are not a list");
      Layout& layout = layouts[cls];
      layout.declared = true;
      const auto& known = kClasses[cls].fields;
      std::vector<bool> seen(known.size());
      for (const Json& f : *it) {
        int field = -1;
        if (f.is_string())
          for (size_t k = 0; k < known.size(); ++k)
            if (f.get_ref<const std::string&>() == known[k]) field = static_cast<int>(k);
        if (field < 0) return Fail(name, "unknown field " + f.dump());
        if (seen[field]) return Fail(name, "field \"" + std::string(known[field]) + "\" declared twice");
        seen[field] = true;
        layout.fieldAt.push_back(field);
      }
    }
    return {};
  }

  // The record's values by field, for an object of class `cls`.
  platform::Result<const Layout*> Open(Cls cls, const Json& value, const std::string& where) const {
    const Layout& layout = layouts[static_cast<int>(cls)];
    if (!layout.declared) return Fail(where, std::string("class ") + Info(cls).name + " is not declared");
    if (!value.is_array()) return Fail(where, std::string("not a ") + Info(cls).name + " record");
    if (value.size() != layout.fieldAt.size()) {
      return Fail(where, "a " + std::string(Info(cls).name) + " record of " + std::to_string(value.size()) +
                             " values, the class declares " + std::to_string(layout.fieldAt.size()));
    }
    return &layout;
  }

  static platform::Status Int(const Json& v, int32_t& out, const std::string& where) {
    if (v.is_number_integer()) {
      const auto n = v.get<int64_t>();
      if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
        return Fail(where, "out of the 32-bit range");
      if (n >= std::numeric_limits<int32_t>::min() && n <= std::numeric_limits<int32_t>::max()) {
        out = static_cast<int32_t>(n);
        return {};
      }
      return Fail(where, "out of the 32-bit range");
    }
    return Fail(where, "not a whole number");
  }

  static platform::Status Float(const Json& v, float& out, const std::string& where) {
    if (v.is_number()) {
      const double d = v.get<double>();
      const double largest = std::numeric_limits<float>::max();
      // The shortest text of the largest float reads as a double a little
      // above it.
      if (std::fabs(d) > largest * (1 + 1e-7)) return Fail(where, "beyond the range of a float");
      out = std::fabs(d) > largest ? static_cast<float>(std::copysign(largest, d)) : static_cast<float>(d);
      return {};
    }
    if (v.is_string()) {
      const auto& s = v.get_ref<const std::string&>();
      if (s == "NaN")
        out = std::numeric_limits<float>::quiet_NaN();
      else if (s == "Infinity")
        out = std::numeric_limits<float>::infinity();
      else if (s == "-Infinity")
        out = -std::numeric_limits<float>::infinity();
      else
        return Fail(where, "not a number");
      return {};
    }
    return Fail(where, "not a number");
  }

  static platform::Status Bool(const Json& v, bool& out, const std::string& where) {
    if (!v.is_boolean()) return Fail(where, "not true or false");
    out = v.get<bool>();
    return {};
  }

  static platform::Status String(const Json& v, std::string& out, const std::string& where) {
    if (!v.is_string()) return Fail(where, "not a text");
    out = v.get<std::string>();
    return {};
  }

  platform::Status Pos(const Json& v, GridPos& out, const std::string& where) const {
    auto layout = Open(Cls::GridPos, v, where);
    if (!layout) return layout.error();
    for (size_t i = 0; i < v.size(); ++i) {
      const int f = (*layout)->fieldAt[i];
      platform::Status s = Int(v[i], f == 0 ? out.posX : out.posY, where + "." + Info(Cls::GridPos).fields[f]);
      if (!s) return s;
    }
    return {};
  }

  platform::Status Terrian(const Json& v, MapTerrian& out, const std::string& where) const {
    auto layout = Open(Cls::MapTerrian, v, where);
    if (!layout) return layout.error();
    for (size_t i = 0; i < v.size(); ++i) {
      const int f = (*layout)->fieldAt[i];
      const std::string at = where + "." + Info(Cls::MapTerrian).fields[f];
      platform::Status s;
      switch (f) {
        case 0: s = Int(v[i], out.id, at); break;
        case 1: s = Int(v[i], out.birth_id, at); break;
        case 2: s = Int(v[i], out.heigh_lv, at); break;
        case 3: s = Int(v[i], out.rotate, at); break;
        default: s = Float(v[i], out.heigh, at); break;
      }
      if (!s) return s;
    }
    return {};
  }

  platform::Status Part(const Json& v, MapPart& out, const std::string& where) const {
    auto layout = Open(Cls::MapPart, v, where);
    if (!layout) return layout.error();
    for (size_t i = 0; i < v.size(); ++i) {
      const int f = (*layout)->fieldAt[i];
      const std::string at = where + "." + Info(Cls::MapPart).fields[f];
      platform::Status s;
      switch (f) {
        case 0: s = Int(v[i], out.id, at); break;
        case 1: s = Int(v[i], out.heigh_lv, at); break;
        case 2: s = Int(v[i], out.rotate, at); break;
        default: s = Float(v[i], out.heigh, at); break;
      }
      if (!s) return s;
    }
    return {};
  }

  platform::Status Grid(const Json& v, MapGrid& out, const std::string& where) const {
    auto layout = Open(Cls::MapGrid, v, where);
    if (!layout) return layout.error();
    for (size_t i = 0; i < v.size(); ++i) {
      const int f = (*layout)->fieldAt[i];
      const char* field = Info(Cls::MapGrid).fields[f];
      const Json& x = v[i];
      platform::Status s;
      switch (f) {
        case 0: s = Pos(x, out.pos, where + ".pos"); break;
        case 1:
          if (x.is_null()) {
            out.terrian.reset();
          } else {
            out.terrian.emplace();
            s = Terrian(x, *out.terrian, where + ".terrian");
          }
          break;
        case 2: s = Bool(x, out.isValid, where + "." + field); break;
        case 3: s = Int(x, out.id, where + "." + field); break;
        case 4: s = Float(x, out.heigh, where + "." + field); break;
        case 5: s = Float(x, out.flyHeigh, where + "." + field); break;
        case 6: s = Int(x, out.type, where + "." + field); break;
        case 7: s = String(x, out.typeName, where + "." + field); break;
        default: s = Float(x, out.weekHeigh, where + "." + field); break;
      }
      if (!s) return s;
    }
    return {};
  }

  static bool Inside(const MapData& m, const GridPos& p) {
    return p.posX >= 0 && p.posX < m.gird_line && p.posY >= 0 && p.posY < m.gird_row;
  }
  static std::string Where(const GridPos& p) {
    return "(" + std::to_string(p.posX) + ", " + std::to_string(p.posY) + ")";
  }

  platform::Result<std::shared_ptr<MapData>> Map(const Json& v) const {
    auto layout = Open(Cls::MapData, v, "map");
    if (!layout) return layout.error();
    auto map = std::make_shared<MapData>();
    const Json* grids = nullptr;
    const Json* parts = nullptr;
    for (size_t i = 0; i < v.size(); ++i) {
      const int f = (*layout)->fieldAt[i];
      const std::string at = std::string("map.") + Info(Cls::MapData).fields[f];
      const Json& x = v[i];
      platform::Status s;
      switch (f) {
        case 0: {
          int32_t type = 1;
          s = Int(x, type, at);
          map->scene_type = static_cast<SCENE_TYPE>(type);
          break;
        }
        case 1: s = String(x, map->name, at); break;
        case 2: s = Int(x, map->gird_line, at); break;
        case 3: s = Int(x, map->gird_row, at); break;
        case 4:
          if (!x.is_null() && !x.is_array()) s = Fail(at, "not a list of cells");
          grids = &x;
          break;
        case 5:
          if (!x.is_null() && !x.is_array()) s = Fail(at, "not a list of parts");
          parts = &x;
          break;
        default:
          if (!x.is_null()) s = Pos(x, map->offsetPos, at);
          break;
      }
      if (!s) return s.error();
    }
    if (platform::Status name = MapData::CheckName(map->name); !name) {
      return Fail("map.name", name.error().message());
    }
    if (platform::Status size = MapData::CheckSize(map->gird_line, map->gird_row); !size) {
      return Fail("map", size.error().message());
    }
    const size_t rows = static_cast<size_t>(map->gird_row);
    std::vector<bool> taken(static_cast<size_t>(map->gird_line) * rows);
    if (grids != nullptr && grids->is_array()) {
      if (grids->size() > taken.size()) return Fail("map.grids", "more cells than the map has places");
      map->grids.reserve(grids->size());
      for (size_t i = 0; i < grids->size(); ++i) {
        const std::string at = "cell " + std::to_string(i);
        MapGrid g;
        if (platform::Status s = Grid((*grids)[i], g, at); !s) return s.error();
        if (!Inside(*map, g.pos)) return Fail(at, "position " + Where(g.pos) + " is outside the map");
        const size_t slot = static_cast<size_t>(g.pos.posX) * rows + static_cast<size_t>(g.pos.posY);
        if (taken[slot]) return Fail(at, "a second cell at " + Where(g.pos));
        taken[slot] = true;
        if (g.flyHeigh < g.heigh) g.flyHeigh = g.heigh;
        map->grids.push_back(std::move(g));
      }
    }
    if (parts != nullptr && parts->is_array()) {
      for (size_t i = 0; i < parts->size(); ++i) {
        const std::string at = "part " + std::to_string(i);
        const Json& e = (*parts)[i];
        if (!e.is_array() || e.size() != 2) return Fail(at, "not a pair of a position and a part");
        GridPos pos;
        MapPart part;
        if (platform::Status s = Pos(e[0], pos, at + ".position"); !s) return s.error();
        if (platform::Status s = Part(e[1], part, at); !s) return s.error();
        if (!Inside(*map, pos)) return Fail(at, "anchor " + Where(pos) + " is outside the map");
        if (!map->parts.Add(pos, part)) return Fail(at, "a second part at " + Where(pos));
      }
    }
    return map;
  }
};

}  // namespace

platform::Result<std::string> MapFile::Write(const MapData& map) {
  if (platform::Status name = MapData::CheckName(map.name); !name) return name.error();
  if (platform::Status size = MapData::CheckSize(map.gird_line, map.gird_row); !size) return size.error();
  std::string out;
  out.reserve(1024 + map.grids.size() * 40 + map.parts.size() * 32);
  AppendHeader(out);
  out += '[';
  AppendInt(out, static_cast<int32_t>(map.scene_type));
  out += ',';
  AppendString(out, map.name);
  out += ',';
  AppendInt(out, map.gird_line);
  out += ',';
  AppendInt(out, map.gird_row);
  out += ",[";
  for (size_t i = 0; i < map.grids.size(); ++i) {
    const MapGrid& g = map.grids[i];
    if (!IsUtf8(g.typeName)) {
      return Error("the type name of cell (" + std::to_string(g.pos.posX) + ", " + std::to_string(g.pos.posY) +
                   ") is not UTF-8 text");
    }
    out += i ? ",\n[" : "\n[";
    AppendPos(out, g.pos);
    out += ',';
    if (g.terrian) {
      const MapTerrian& t = *g.terrian;
      out += '[';
      AppendInt(out, t.id);
      out += ',';
      AppendInt(out, t.birth_id);
      out += ',';
      AppendInt(out, t.heigh_lv);
      out += ',';
      AppendInt(out, t.rotate);
      out += ',';
      AppendFloat(out, t.heigh);
      out += ']';
    } else {
      out += "null";
    }
    out += g.isValid ? ",true," : ",false,";
    AppendInt(out, g.id);
    out += ',';
    AppendFloat(out, g.heigh);
    out += ',';
    AppendFloat(out, g.flyHeigh);
    out += ',';
    AppendInt(out, g.type);
    out += ',';
    AppendString(out, g.typeName);
    out += ',';
    AppendFloat(out, g.weekHeigh);
    out += ']';
  }
  out += "],[";
  bool first = true;
  for (const auto& [pos, part] : map.parts) {
    out += first ? "\n[" : ",\n[";
    first = false;
    AppendPos(out, pos);
    out += ",[";
    AppendInt(out, part.id);
    out += ',';
    AppendInt(out, part.heigh_lv);
    out += ',';
    AppendInt(out, part.rotate);
    out += ',';
    AppendFloat(out, part.heigh);
    out += "]]";
  }
  out += "],";
  AppendPos(out, map.offsetPos);
  out += "]}\n";
  return out;
}

platform::Result<std::shared_ptr<MapData>> MapFile::Read(std::string_view bytes) {
  const Json doc = Json::parse(bytes.begin(), bytes.end(), nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return Error("not a JSON document");
  if (!doc.is_object()) return Error("not a map file (the document is no object)");
  const auto format = doc.find("format");
  if (format == doc.end() || !format->is_string() || format->get_ref<const std::string&>() != kFormat)
    return Error("not a map file (no \"format\": \"" + std::string(kFormat) + "\")");
  const auto version = doc.find("version");
  if (version == doc.end() || !version->is_number_integer()) return Error("the map file has no version");
  if (version->get<int64_t>() != kVersion)
    return Error("map file version " + version->dump() + " is not supported (this editor reads version " +
                 std::to_string(kVersion) + ")");
  Reader reader;
  const auto classes = doc.find("classes");
  if (classes == doc.end()) return Error("the map file declares no classes");
  if (platform::Status s = reader.ReadClasses(*classes); !s) return s.error();
  const auto map = doc.find("map");
  if (map == doc.end()) return Error("the map file holds no map");
  return reader.Map(*map);
}

platform::Result<std::string> MapData::Serialize() const { return MapFile::Write(*this); }

platform::Result<std::shared_ptr<MapData>> MapData::Deserialize(std::string_view bytes) { return MapFile::Read(bytes); }

}  // namespace Vexor::MapEditor
