#include "platform/anim/Animation.h"
#include "platform/lua/Bind.h"

namespace platform::anim {

namespace {

void BindAnimation(lua::LuaState& s) {
  lua::Class<AnimationClip>(s, "AnimationClip").Base<Object>().Field("length", &AnimationClip::length);
  lua::Class<AnimationState>(s, "AnimationState")
      .ReadOnly("name", &AnimationState::name)
      .Property("clip", [](const AnimationState& st) { return st.clip.get(); });
  lua::Class<Animation>(s, "Animation")
      .Base<Behaviour>()
      .Method("GetClip", [](const Animation& a, const std::string& name) { return a.GetClip(name); })
      .Method("GetClipCount", &Animation::GetClipCount);
}

}  // namespace

void RegisterAnimationLua() {
  static const bool added = (lua::Registry::Add(BindAnimation), true);
  (void)added;
}

}  // namespace platform::anim
