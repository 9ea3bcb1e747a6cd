#include "lua_host/LuaMono.h"

#include "lua_host/Util.h"
#include "platform/core/Time.h"

// The three calls go without a traceback: they run every frame, and an error
// still reaches the engine log with its Lua text.

void LuaMono::Start() {
  updateFunc = Corvane::Util::GetMethod("MonoEvent", "Update");
  lateUpdateFunc = Corvane::Util::GetMethod("MonoEvent", "LateUpdate");
  fixedUpdateFunc = Corvane::Util::GetMethod("MonoEvent", "FixedUpdate");
}

void LuaMono::Update() { updateFunc.CallFast(platform::Time::deltaTime(), platform::Time::unscaledDeltaTime()); }

void LuaMono::LateUpdate() {
  lateUpdateFunc.CallFast();  // a missing function does nothing
}

void LuaMono::FixedUpdate() { fixedUpdateFunc.CallFast(platform::Time::fixedDeltaTime()); }

void LuaMono::Release() {
  updateFunc = {};
  lateUpdateFunc = {};
  fixedUpdateFunc = {};
}
