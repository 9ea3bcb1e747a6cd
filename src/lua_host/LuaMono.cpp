#include "lua_host/LuaMono.h"

#include "lua_host/Util.h"
#include "platform/core/Time.h"

void LuaMono::Start() {
  updateFunc = Corvane::Util::GetMethod("MonoEvent", "Update");
  lateUpdateFunc = Corvane::Util::GetMethod("MonoEvent", "LateUpdate");
  fixedUpdateFunc = Corvane::Util::GetMethod("MonoEvent", "FixedUpdate");
}

void LuaMono::Update() {
  if (updateFunc.valid()) updateFunc.Call(platform::Time::deltaTime(), platform::Time::unscaledDeltaTime());
}

void LuaMono::LateUpdate() {
  if (lateUpdateFunc.valid()) lateUpdateFunc.Call();
}

void LuaMono::FixedUpdate() {
  if (fixedUpdateFunc.valid()) fixedUpdateFunc.Call(platform::Time::fixedDeltaTime());
}

void LuaMono::Release() {
  updateFunc = {};
  lateUpdateFunc = {};
  fixedUpdateFunc = {};
}
