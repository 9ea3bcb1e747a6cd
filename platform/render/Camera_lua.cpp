/*
 * Offers the camera to Lua scripts as a class with its culling mask and the main camera, once the
 * engine types are registered.
 */
#include "platform/lua/Bind.h"
#include "platform/lua/EngineTypes.h"
#include "platform/render/Camera.h"

namespace platform::render {

namespace {

void BindCamera(lua::LuaState& s) {
  lua::Class<Camera>(s, "Camera")
      .Base<Behaviour>()
      .Field("cullingMask", &Camera::cullingMask)
      .StaticProperty("main", [] { return Camera::main(); });
}

}  // namespace

void RegisterCameraLua() {
  lua::RegisterEngineTypes();
  lua::Registry::AddOnce({BindCamera});
}

}  // namespace platform::render
