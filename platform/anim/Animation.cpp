#include "platform/anim/Animation.h"

#include <algorithm>

namespace platform::anim {

std::shared_ptr<AnimationClip> AnimationClip::Create(std::string name, float length) {
  auto clip = std::make_shared<AnimationClip>();
  clip->set_name(std::move(name));
  clip->length = length;
  return clip;
}

void Animation::AddClip(std::shared_ptr<AnimationClip> clip, std::string name) {
  if (!clip) return;
  auto it = std::find_if(states_.begin(), states_.end(), [&](const auto& s) { return s->name == name; });
  if (it != states_.end()) {
    (*it)->clip = std::move(clip);
    return;
  }
  states_.push_back(std::make_shared<AnimationState>(AnimationState{std::move(name), std::move(clip)}));
}

AnimationClip* Animation::GetClip(std::string_view name) const {
  for (const auto& s : states_) {
    if (s->name == name) return s->clip.get();
  }
  return nullptr;
}

}  // namespace platform::anim
