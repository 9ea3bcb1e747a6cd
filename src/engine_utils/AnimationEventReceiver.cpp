#include "engine_utils/AnimationEventReceiver.h"

#include <stdexcept>
#include <vector>

void AnimationEventReceiver::SetLuaData(platform::lua::LuaTable table) { luaTable = std::move(table); }

void AnimationEventReceiver::SetLuaData(platform::lua::LuaTable table, const std::string& key) {
  dicTbl.emplace(key, std::move(table));
}

void AnimationEventReceiver::EventCall(const std::string& arg) {
  std::vector<std::string> p;
  size_t start = 0;
  for (;;) {
    const size_t comma = arg.find(',', start);
    p.push_back(arg.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  const platform::lua::LuaTable* table = &luaTable;
  if (p.size() > 1)
    if (auto keyed = dicTbl.find(p[1]); keyed != dicTbl.end()) table = &keyed->second;
  if (!table->isTable()) return;
  auto fn = table->TryGet<platform::lua::LuaFunction>(p[0]);
  if (!fn || fn->type() != LUA_TFUNCTION)
    throw std::runtime_error("EventCall: the Lua table has no function '" + p[0] + "'");
  const platform::lua::LuaTable& t = *table;
  switch (p.size()) {
    case 1: fn->Call(t); break;
    case 2: fn->Call(t, p[1]); break;
    case 3: fn->Call(t, p[1], p[2]); break;
    case 4: fn->Call(t, p[1], p[2], p[3]); break;
    case 5: fn->Call(t, p[1], p[2], p[3], p[4]); break;
    case 6: fn->Call(t, p[1], p[2], p[3], p[4], p[5]); break;
    case 7: fn->Call(t, p[1], p[2], p[3], p[4], p[5], p[6]); break;
    default: break;  // eight parts or more call nothing
  }
}
