#pragma once
// The per-frame pump into Lua: "MonoEvent.Update" (frame time, unscaled frame
// time), "MonoEvent.LateUpdate" () and "MonoEvent.FixedUpdate" (fixed step).
// The three functions are looked up once, when the pump starts; one missing
// then is never called.

#include "platform/core/Component.h"
#include "platform/lua/LuaState.h"

class LuaMono : public platform::MonoBehaviour {
 public:
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;
  void OnDestroy() override { Release(); }
  void Release();

 private:
  platform::lua::LuaFunction updateFunc;
  platform::lua::LuaFunction lateUpdateFunc;
  platform::lua::LuaFunction fixedUpdateFunc;
};
