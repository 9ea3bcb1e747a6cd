#pragma once
// The map editor's configuration rows: the ground pieces and building parts
// that can be placed, as the map config script gives them. The script runs
// in a Lua state of the editor's own, apart from the game's; the rows stay
// tables of that state for as long as the config lives.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Result.h"
#include "platform/lua/LuaState.h"
#include "tools/map_editor/OrderedMap.h"

namespace Vexor::MapEditor {

// One row: a Lua table whose values are read through their text form.
class ConfigRow {
 public:
  ConfigRow() = default;
  explicit ConfigRow(platform::lua::LuaTable table) : table_(std::move(table)) {}

  // The text form of the value under `key` (a text as it is, a number in
  // general form with up to 15 digits, "True"/"False", "table" or
  // "function"); none when the key holds nil.
  std::optional<std::string> Text(std::string_view key) const;
  // The table under `key`; an empty reference when it holds no table.
  platform::lua::LuaTable Table(std::string_view key) const;
  const platform::lua::LuaTable& table() const { return table_; }

 private:
  platform::lua::LuaTable table_;
};

// Rows by their "ID", in the order the script listed them.
using ConfigTable = OrderedMap<int32_t, ConfigRow>;

// The text form of a Lua value, as rows are read; none for nil.
std::optional<std::string> TextForm(const platform::lua::LuaValue& value);

class MapConfig {
 public:
  // Scripts are read below `scriptFolder` (name + ".lua"; a name with dots,
  // as require gives it, reads as folders).
  explicit MapConfig(std::string scriptFolder);
  ~MapConfig();
  MapConfig(const MapConfig&) = delete;
  MapConfig& operator=(const MapConfig&) = delete;

  // A new private state that runs the script `name`. The error names the
  // script and gives Lua's message.
  platform::Status Run(std::string_view name);

  // Calls the global function `function` without arguments; it must return
  // a list of rows and their count n. Rows 1..n, each a table with a unique
  // whole-number "ID". Errors name the function and the row.
  platform::Result<ConfigTable> Rows(std::string_view function) const;

  platform::lua::LuaState* state() const { return state_.get(); }

 private:
  std::string folder_;
  std::unique_ptr<platform::lua::LuaState> state_;
};

}  // namespace Vexor::MapEditor
