#pragma once
// Animation clips: a named length of animation with its wrap mode and its
// clip events. A clip is an asset: every clip player holding it shares it,
// events added to it included. Owned by whoever holds it (shared_ptr).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace platform::anim {

enum class WrapMode : int32_t { Default = 0, Once = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

// A call made while a clip plays: when its time (seconds from the clip's
// start) is passed, the clip player sends the named message with the text
// parameter to the components of its object (platform/core's Messages).
struct AnimationEvent {
  float time = 0;
  std::string functionName;
  std::string stringParameter;
  int32_t intParameter = 0;
  float floatParameter = 0;
};

class AnimationClip final : public Object {
 public:
  static std::shared_ptr<AnimationClip> Create(std::string name, float length, WrapMode wrapMode = WrapMode::Default);

  float length() const { return length_; }
  WrapMode wrapMode = WrapMode::Default;

  // In time order (events of one time in the order they were added).
  const std::vector<AnimationEvent>& events() const { return events_; }
  void AddEvent(AnimationEvent event);
  void set_events(std::vector<AnimationEvent> events);

 private:
  AnimationClip() = default;
  float length_ = 0;
  std::vector<AnimationEvent> events_;
};

}  // namespace platform::anim
