#pragma once
// Lua functions run as frame-stepped routines of a component. The Lua side:
//
//   local r = host:StartRoutine(function()
//     coroutine.yield()                          -- the next frame
//     coroutine.yield(WaitForSeconds(0.5))       -- scaled game time
//     coroutine.yield(WaitForSecondsRealtime(1)) -- unscaled time
//     coroutine.yield(WaitForEndOfFrame())       -- end of this frame
//   end)
//   r.running; host:StopRoutine(r); host:StopAllRoutines()
//   StartRoutine(fn) / StopRoutine(r)            -- on the host that serves globals
//
// The waits follow the core's routine rules (platform/core/Routine.h). A Lua
// error ends the routine and is logged with its Lua text and traceback; so is
// a yield of anything but nil or a wait. Deactivating or destroying the host
// ends its routines, as for any routine.

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/lua/Convert.h"
#include "platform/lua/LuaState.h"

namespace platform::lua {

// What a Lua routine yields to wait.
struct YieldInstruction {
  enum class Kind { NextFrame, Seconds, Realtime, EndOfFrame };
  Kind kind = Kind::NextFrame;
  double seconds = 0;
};

template <>
struct Convert<YieldInstruction> : ValueConvert<YieldInstruction> {};
template <>
struct Convert<Coroutine> : ValueConvert<Coroutine> {};

class LuaRoutineHost : public MonoBehaviour {
 public:
  // Runs `fn` as a Lua coroutine hosted here. Its first step runs inside the
  // call. An empty or released function is refused (empty handle, logged).
  Coroutine StartRoutine(LuaFunction fn);
  void StopRoutine(const Coroutine& c) { StopCoroutine(c); }
  void StopAllRoutines() { StopAllCoroutines(); }

  // Makes this host the one the global StartRoutine/StopRoutine of `state`
  // use, until another host takes over.
  void ServeGlobals(LuaState& state);
};

}  // namespace platform::lua
