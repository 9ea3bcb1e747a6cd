#include "effects/Effects.h"

#include "effects/EffectsLua.h"
#include "platform/anim/Animation.h"
#include "platform/lua/Bind.h"
#include "platform/render/Camera.h"

void RegisterEffectsLua() {
  platform::anim::RegisterAnimationLua();
  platform::render::RegisterCameraLua();
  platform::lua::Registry::AddOnce({effects_lua::BindTransformBehaviours});
}

void RegisterEffectComponents() {}
