#pragma once
// Effects for Lua: an effect template loaded from its bundle and placed
// under a parent, the UI effect root or the world effect root.

#include <string>

#include "lua_host/Managers.h"
#include "platform/core/Transform.h"
#include "platform/lua/LuaState.h"
#include "platform/render/Camera.h"

namespace Corvane {

class EffectManager : public Manager {
 public:
  static EffectManager* instance() { return instance_.get(); }
  // Lua may replace it.
  static void set_instance(EffectManager* m) { instance_ = m; }

  platform::Ref<platform::render::Camera> mainCamera;
  platform::Ref<platform::render::Camera> uiCamera;
  // The world effect container ("container_effect") and the UI effect root
  // (the float layer container, which the panel manager publishes after this
  // manager is made: taken at the first use that finds it empty).
  platform::Ref<platform::Transform> mainEffectRoot;
  platform::Ref<platform::Transform> uiEffectRoot;

  void Awake() override;
  void OnDestroy() override;

  // Requests the bundle `url` (back-slashes as "/"; release policy Part,
  // pooled, level 200) and, when it holds an object template, places one
  // instance named after the last "/" segment of url under parent (none: the
  // UI effect root when isUIEffect, else the world root) with local scale
  // one, rotation identity and position zero, on the parent object's layer
  // with all its descendants; then luafunc(instance, arg). A failed load or
  // an asset of another kind creates and calls nothing.
  void CreateEffect(const std::string& url, bool isUIEffect, platform::Transform* parent,
                    platform::lua::LuaFunction luafunc, platform::lua::LuaTable arg);

  platform::Transform* UIEffectRoot();

 private:
  static inline platform::Ref<EffectManager> instance_;
};

}  // namespace Corvane
