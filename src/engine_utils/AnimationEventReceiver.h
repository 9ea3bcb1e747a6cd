#pragma once
// Turns clip events named "EventCall" into calls of functions of Lua
// tables: the event text "<function>,<key>,<arg>..." calls the function of
// the table registered under the key (or of the default table) with the
// table and the texts after the function name.

#include <map>
#include <string>

#include "platform/core/Component.h"
#include "platform/lua/LuaState.h"

class AnimationEventReceiver : public platform::MonoBehaviour {
 public:
  platform::lua::LuaTable luaTable;                       // the default table
  std::map<std::string, platform::lua::LuaTable> dicTbl;  // tables by key

  void SetLuaData(platform::lua::LuaTable table);
  // The first table registered under a key stays.
  void SetLuaData(platform::lua::LuaTable table, const std::string& key);

  // Splits at commas (empty parts count). One to seven parts call the
  // function with the table and parts 2..n; eight or more call nothing.
  // No table: nothing. A table without that function throws, and so does an
  // error inside the call (the engine logs it for a clip event).
  void EventCall(const std::string& arg);
};
