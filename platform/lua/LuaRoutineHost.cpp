/*
 * Runs Lua functions as frame-stepped routines by pairing each Lua coroutine with a C++ one.
 * StartRoutine moves the function onto a new Lua thread and hands it to Drive, which loops: Step
 * resumes the Lua side, and the wait it yields becomes the co_await of the C++ side. The host's
 * own coroutine machinery therefore decides when a routine goes on or is stopped. The global
 * StartRoutine and StopRoutine find their host through a registry entry in each state.
 */
#include "platform/lua/LuaRoutineHost.h"

#include <memory>
#include <optional>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/lua/Bind.h"

namespace platform::lua {

namespace {

// Only the address matters as a key. Every state has its own registry, so one variable serves them
// all.
char kServingKey;  // registry: the host serving the global StartRoutine

// The raw co pointer may be used only while anchor still has its state; Step checks that before
// each resume.
struct LuaThread {
  LuaRef anchor;  // keeps the coroutine from the collector
  lua_State* co = nullptr;
};

// Runs the coroutine to its next yield: the wait it asks for, or nothing when
// it has finished, failed, or its state is gone.
std::optional<YieldInstruction> Step(LuaThread& t, LuaRoutineHost* host) {
  // A disposed state yields null here, and co went with it, so this test must come before any use
  // of co.
  LuaState* s = t.anchor.state();
  if (s == nullptr) return std::nullopt;
  lua_State* co = t.co;
  int rc = lua_resume(co, 0);
  if (rc == 0) {
    lua_settop(co, 0);
    return std::nullopt;
  }
  if (rc == LUA_YIELD) {
    std::optional<YieldInstruction> wait;
    // Both yield() and yield(nil) land here and take the default kind, NextFrame. Only the first
    // yielded value is looked at.
    if (lua_gettop(co) == 0 || lua_isnil(co, 1)) {
      wait = YieldInstruction{};
    } else if (Convert<YieldInstruction>::Match(co, 1)) {
      wait = Convert<YieldInstruction>::Check(co, 1);
    } else {
      // The wait stays empty on this path, so Drive ends the routine after the log entry.
      LogSink::Write(LogType::Error,
                     "Lua routine yielded a " + detail::TypeName(co, 1) +
                         "; yield nothing or a wait (WaitForSeconds, WaitForSecondsRealtime, WaitForEndOfFrame)",
                     host);
    }
    // Clears the yielded values once the wait has been copied out. The next resume passes no
    // arguments, so yield returns nothing to the script.
    lua_settop(co, 0);
    return wait;
  }
  // An error value that is neither string nor number is described by its type, as in "(error
  // object is a table value)".
  std::string message = lua_isstring(co, -1) ? lua_tostring(co, -1)
                                             : std::string("(error object is a ") + luaL_typename(co, -1) + " value)";
  lua_State* L = s->L();
  // A failed resume leaves the coroutine's frames in place, so the trace can still be read from
  // co. The text is built on the main stack and popped after copying.
  luaL_traceback(L, co, message.c_str(), 0);
  std::string text = lua_tostring(L, -1);
  lua_pop(L, 1);
  LogSink::Write(LogType::Error, "Lua routine error: " + text, host);
  return std::nullopt;
}

// Takes its parameters by value so that the coroutine frame owns them across every suspension.
// When the frame goes, the thread's anchor goes with it and the collector may take the Lua
// coroutine.
Routine Drive(std::shared_ptr<LuaThread> t, Ref<LuaRoutineHost> host) {
  using Kind = YieldInstruction::Kind;
  for (;;) {
    std::optional<YieldInstruction> w = Step(*t, host.get());
    if (!w) co_return;
    switch (w->kind) {
      case Kind::NextFrame: co_await NextFrame{}; break;
      case Kind::Seconds: co_await WaitForSeconds{w->seconds}; break;
      case Kind::Realtime: co_await WaitForSecondsRealtime{w->seconds}; break;
      case Kind::EndOfFrame: co_await EndOfFrame{}; break;
    }
  }
}

// Returns the host stored by ServeGlobals and never null: without a usable entry it throws a
// ScriptError that begins with the name in what.
LuaRoutineHost* ServingHost(LuaState& s, const char* what) {
  lua_State* L = s.L();
  lua_pushlightuserdata(L, &kServingKey);
  lua_rawget(L, LUA_REGISTRYINDEX);
  detail::Box* b = detail::ToBox(L, -1);
  auto* host = b ? dynamic_cast<LuaRoutineHost*>(b->Engine()) : nullptr;
  lua_pop(L, 1);
  if (host == nullptr) throw ScriptError(std::string(what) + ": no LuaRoutineHost serves the global routines");
  return host;
}

std::string WaitText(const YieldInstruction& w) {
  using Kind = YieldInstruction::Kind;
  switch (w.kind) {
    case Kind::NextFrame: return "NextFrame";
    case Kind::Seconds: return "WaitForSeconds(" + ToText(w.seconds) + ")";
    case Kind::Realtime: return "WaitForSecondsRealtime(" + ToText(w.seconds) + ")";
    case Kind::EndOfFrame: return "WaitForEndOfFrame";
  }
  return "YieldInstruction";
}

}  // namespace

Coroutine LuaRoutineHost::StartRoutine(LuaFunction fn) {
  LuaState* s = fn.state();
  if (s == nullptr || fn.type() != LUA_TFUNCTION) {
    LogSink::Write(LogType::Error, "StartRoutine: no Lua function to run", this);
    return {};
  }
  lua_State* L = s->L();
  lua_checkstack(L, 2);
  auto t = std::make_shared<LuaThread>();
  t->co = lua_newthread(L);
  // Anchored before anything else is pushed: PopRef takes the new thread off the stack, and from
  // here the registry keeps it alive.
  t->anchor = s->PopRef();
  fn.Push(L);
  // The first lua_resume expects the function on the coroutine's own stack.
  lua_xmove(L, t->co, 1);
  return StartCoroutine(Drive(std::move(t), Ref<LuaRoutineHost>(this)));
}

void LuaRoutineHost::ServeGlobals(LuaState& state) {
  lua_State* L = state.L();
  LuaState::StackGuard guard(L, 2 + detail::kConversionSlots);
  // Writing under the same key replaces the host that served before.
  lua_pushlightuserdata(L, &kServingKey);
  Convert<LuaRoutineHost*>::Push(L, this);
  lua_rawset(L, LUA_REGISTRYINDEX);
}

void detail::BindRoutineTypes(LuaState& state) {
  using Kind = YieldInstruction::Kind;
  Class<YieldInstruction>(state, "YieldInstruction").ReadOnly("seconds", &YieldInstruction::seconds).ToString(WaitText);
  // Calling a wait function only builds a value; nothing waits until the script yields it.
  Function(state, "WaitForSeconds", [](double s) { return YieldInstruction{Kind::Seconds, s}; });
  Function(state, "WaitForSecondsRealtime", [](double s) { return YieldInstruction{Kind::Realtime, s}; });
  Function(state, "WaitForEndOfFrame", [] { return YieldInstruction{Kind::EndOfFrame, 0}; });

  Class<Coroutine>(state, "LuaRoutine").Property("running", &Coroutine::running);
  Class<LuaRoutineHost>(state, "LuaRoutineHost")
      .Method("StartRoutine", &LuaRoutineHost::StartRoutine)
      .Method("StopRoutine", &LuaRoutineHost::StopRoutine)
      .Method("StopAllRoutines", &LuaRoutineHost::StopAllRoutines);

  // The functions that capture this pointer live inside the state itself, so they cannot be called
  // after it is closed.
  LuaState* s = &state;
  // The host is looked up on every call, so a later ServeGlobals takes effect without binding
  // again.
  Function(state, "StartRoutine",
           [s](LuaFunction fn) { return ServingHost(*s, "StartRoutine")->StartRoutine(std::move(fn)); });
  Function(state, "StopRoutine", [s](const Coroutine& c) { ServingHost(*s, "StopRoutine")->StopRoutine(c); });
}

}  // namespace platform::lua
