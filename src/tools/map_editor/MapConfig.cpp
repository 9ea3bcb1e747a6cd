#include "tools/map_editor/MapConfig.h"

#include <algorithm>

#include "platform/core/Files.h"
#include "platform/core/Parse.h"
#include "platform/core/Text.h"

namespace Vexor::MapEditor {

using platform::Error;
using platform::lua::LuaRef;
using platform::lua::LuaTable;
using platform::lua::LuaValue;

namespace {

// A script is read only from below the scripts folder: a name is a relative
// path without "..".
std::optional<std::string> ScriptPath(const std::string& folder, std::string_view name) {
  if (name.empty() || name.front() == '/' || name.find("..") != std::string_view::npos ||
      name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos)
    return std::nullopt;
  std::string relative(name);
  if (relative.find('/') == std::string::npos)
    for (char& c : relative)
      if (c == '.') c = '/';
  return folder + "/" + relative + ".lua";
}

std::string RowWhere(std::string_view function, int k) {
  return "row " + std::to_string(k) + " of " + std::string(function);
}

}  // namespace

std::optional<std::string> TextForm(const LuaValue& value) {
  struct Visit {
    std::optional<std::string> operator()(std::monostate) const { return std::nullopt; }
    std::optional<std::string> operator()(bool b) const { return platform::ToText(b); }
    std::optional<std::string> operator()(double d) const { return platform::ToText(d); }
    std::optional<std::string> operator()(const std::string& s) const { return s; }
    std::optional<std::string> operator()(const LuaRef& r) const {
      return std::string(r.type() == LUA_TTABLE ? "table" : r.type() == LUA_TFUNCTION ? "function" : "userdata");
    }
  };
  return std::visit(Visit{}, value);
}

std::optional<std::string> ConfigRow::Text(std::string_view key) const {
  const std::optional<LuaValue> value = table_.TryGet<LuaValue>(key);
  if (!value) return std::nullopt;
  return TextForm(*value);
}

LuaTable ConfigRow::Table(std::string_view key) const {
  std::optional<LuaTable> t = table_.TryGet<LuaTable>(key);
  return t && t->isTable() ? *t : LuaTable{};
}

MapConfig::MapConfig(std::string scriptFolder) : folder_(std::move(scriptFolder)) {}

MapConfig::~MapConfig() = default;

platform::Status MapConfig::Run(std::string_view name) {
  // Plain Lua with its standard libraries: the script needs none of the
  // game's bindings.
  state_ = std::make_unique<platform::lua::LuaState>(platform::lua::LuaState::Bindings::ByOwner);
  state_->SetFileLoader([folder = folder_](std::string_view script) -> std::optional<std::string> {
    const std::optional<std::string> path = ScriptPath(folder, script);
    if (!path) return std::nullopt;
    platform::Result<std::string> code = platform::ReadWholeFile(*path);
    if (!code) return std::nullopt;
    return std::move(code).value();
  });
  const std::string where = "map config script " + ScriptPath(folder_, name).value_or(std::string(name));
  try {
    state_->DoFile(name);
  } catch (const platform::lua::LuaException& e) {
    return Error(where + ": " + e.what());
  }
  return {};
}

platform::Result<ConfigTable> MapConfig::Rows(std::string_view function) const {
  const std::string fn(function);
  if (!state_) return Error("the map config script has not run");
  platform::lua::LuaFunction f = state_->GetFunction(fn, /*logMiss=*/false);
  if (!f.valid()) return Error("the map config script defines no function " + fn);
  std::vector<LuaValue> results;
  try {
    results = f.CallResults();
  } catch (const platform::lua::LuaException& e) {
    return Error(fn + ": " + e.what());
  }
  results.resize(std::max<size_t>(results.size(), 2));
  const std::optional<std::string> countText = TextForm(results[1]);
  const std::optional<int32_t> count = countText ? platform::ParseInt32(*countText) : std::nullopt;
  if (!count || *count < 0) {
    return Error(fn + " must return its rows and their count; the count is " +
                 (countText ? "\"" + platform::LogSafe(*countText, 64) + "\"" : std::string("missing")));
  }
  const LuaRef* list = std::get_if<LuaRef>(&results[0]);
  if (list == nullptr || list->type() != LUA_TTABLE) {
    return Error(fn + " must return its rows as a table first");
  }
  const LuaTable rows(*list);
  ConfigTable table;
  std::vector<int> rowOf;  // the row number that holds each ID, for messages
  for (int k = 1; k <= *count; ++k) {
    std::optional<LuaTable> row = rows.TryGet<LuaTable>(k);
    if (!row || !row->isTable()) {
      const std::optional<LuaValue> raw = rows.TryGet<LuaValue>(k);
      const bool missing = !raw || std::holds_alternative<std::monostate>(*raw);
      return Error(RowWhere(fn, k) +
                   (missing ? " is missing (the count is " + std::to_string(*count) + ")" : " is not a table"));
    }
    ConfigRow config(*row);
    const std::optional<std::string> idText = config.Text("ID");
    if (!idText) return Error(RowWhere(fn, k) + " has no \"ID\"");
    const std::optional<int32_t> id = platform::ParseInt32(*idText);
    if (!id) return Error(RowWhere(fn, k) + ": \"ID\" " + platform::LogSafe(*idText, 64) + " is not a whole number");
    if (!table.Add(*id, config)) {
      int first = 0;
      for (size_t i = 0; i < table.size(); ++i)
        if (table.at(i).first == *id) first = rowOf[i];
      return Error(fn + ": rows " + std::to_string(first) + " and " + std::to_string(k) + " have the same \"ID\" " +
                   std::to_string(*id));
    }
    rowOf.push_back(k);
  }
  return table;
}

}  // namespace Vexor::MapEditor
