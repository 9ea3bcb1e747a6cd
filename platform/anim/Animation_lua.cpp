/*
 * Exposes clips, their playing states and the animation player to Lua. One binder describes the
 * three classes to a single Lua state, and the registration function hands that binder to the
 * shared Lua registry. Scripts reach states and clips by name through the player.
 */
#include "platform/anim/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/lua/Bind.h"

namespace platform::anim {

namespace {

// Each binds as itself, whether or not the engine's Object and Component
// classes are bound.
void BindAnimation(lua::LuaState& s) {
  lua::Class<AnimationClip>(s, "AnimationClip")
      .ReadOnly("name", [](const AnimationClip& c) { return c.name(); })
      .ReadOnly("length", &AnimationClip::length);
  // Scripts can write time, speed and enabled, so they can seek, change the rate or switch a state
  // off, but they can't swap its clip.
  lua::Class<AnimationState>(s, "AnimationState")
      .ReadOnly("name", [](const AnimationState& a) { return a.name(); })
      .ReadOnly("clip", &AnimationState::clip)
      .ReadOnly("length", &AnimationState::length)
      .ReadOnly("normalizedTime", &AnimationState::normalizedTime)
      .Field("time", &AnimationState::time)
      .Field("speed", &AnimationState::speed)
      .Field("enabled", &AnimationState::enabled);
  // Play and Stop are each bound twice, with and without a clip name, so the arguments passed pick
  // the overload. GetState in Lua goes to StateHandle, not to the C++ GetState.
  lua::Class<Animation>(s, "Animation")
      .Property("enabled", &Animation::enabled, &Animation::set_enabled)
      .ReadOnly("gameObject", [](const Animation& a) { return a.gameObject(); })
      .Field("playAutomatically", &Animation::playAutomatically)
      .Field("cullingType", &Animation::cullingType)
      .ReadOnly("isPlaying", &Animation::isPlaying)
      .Method("Play", [](Animation& a, const std::string& name) { return a.Play(name); })
      .Method("Play", [](Animation& a) { return a.Play(); })
      .Method("Stop", [](Animation& a, const std::string& name) { a.Stop(name); })
      .Method("Stop", [](Animation& a) { a.Stop(); })
      .Method("IsPlaying", [](const Animation& a, const std::string& name) { return a.IsPlaying(name); })
      .Method("GetState", [](const Animation& a, const std::string& name) { return a.StateHandle(name); })
      .Method("GetClip", [](const Animation& a, const std::string& name) { return a.GetClip(name); })
      .Method("GetClipCount", &Animation::GetClipCount);
}

}  // namespace

void RegisterAnimationLua() { lua::Registry::AddOnce({BindAnimation}); }

}  // namespace platform::anim
