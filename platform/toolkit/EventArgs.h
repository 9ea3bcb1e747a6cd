#pragma once
// The record one UI event hands to Lua ("EventHandle.Call"): the event's key
// and argument, the object that raised it, and a Lua table only some reports
// fill. A new one is made for every report.

#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/lua/LuaState.h"

namespace platform::toolkit {

struct EventArgs {
  lua::LuaTable luaTbl;
  std::string evtKey;
  std::string arg;
  Ref<GameObject> obj;

  EventArgs() = default;
  // The argument order callers use, which is not the field order.
  EventArgs(std::string evtKey_, std::string arg_, GameObject* obj_, lua::LuaTable luaTbl_ = {})
      : luaTbl(std::move(luaTbl_)), evtKey(std::move(evtKey_)), arg(std::move(arg_)), obj(obj_) {}
};

using EventArgsPtr = std::shared_ptr<EventArgs>;

}  // namespace platform::toolkit
