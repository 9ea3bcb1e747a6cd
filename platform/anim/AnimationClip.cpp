#include "platform/anim/AnimationClip.h"

#include <algorithm>

namespace platform::anim {

std::shared_ptr<AnimationClip> AnimationClip::Create(std::string name, float length, WrapMode wrapMode) {
  std::shared_ptr<AnimationClip> clip(new AnimationClip());
  clip->set_name(std::move(name));
  clip->length_ = length < 0 ? 0 : length;
  clip->wrapMode = wrapMode;
  return clip;
}

void AnimationClip::AddEvent(AnimationEvent event) {
  auto at = std::upper_bound(events_.begin(), events_.end(), event.time,
                             [](float t, const AnimationEvent& e) { return t < e.time; });
  events_.insert(at, std::move(event));
}

void AnimationClip::set_events(std::vector<AnimationEvent> events) {
  std::stable_sort(events.begin(), events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  events_ = std::move(events);
}

}  // namespace platform::anim
