/*
 * Exposes TimerInfo and TimerManager to Lua. Scripts build an event, hand it to AddTimerEvent and
 * may write its fields directly, which Run reads on its next pass. Interval goes through
 * accessors, and a new value counts from the next wait of Repeat. Run and the event list are not
 * bound.
 */
#include "lua_host/LuaBindings.h"
#include "lua_host/TimerManager.h"
#include "platform/lua/Bind.h"

namespace lua = platform::lua;
using namespace Corvane;

void lua_host_lua::BindTimerManager(lua::LuaState& s) {
  lua::Class<TimerInfo>(s, "Corvane.TimerInfo")
      .Constructor<std::string, platform::Object*>()
      .Field("tick", &TimerInfo::tick)
      .Field("stop", &TimerInfo::stop)
      .Field("delete", &TimerInfo::delete_)
      .Field("target", &TimerInfo::target)
      .Field("className", &TimerInfo::className);
  lua::Class<TimerManager>(s, "Corvane.TimerManager")
      .Property("Interval", &TimerManager::Interval, &TimerManager::set_Interval)
      .Method("StartTimer", &TimerManager::StartTimer)
      .Method("StopTimer", &TimerManager::StopTimer)
      .Method("AddTimerEvent", &TimerManager::AddTimerEvent)
      .Method("RemoveTimerEvent", &TimerManager::RemoveTimerEvent)
      .Method("StopTimerEvent", &TimerManager::StopTimerEvent)
      .Method("ResumeTimerEvent", &TimerManager::ResumeTimerEvent);
}
