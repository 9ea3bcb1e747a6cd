#pragma once
// The clip-animation component as the system sees it: named clip states in
// the order they were added, each playing one clip. Nothing is sampled or
// played headless; the clips and states are there to be listed and copied.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform::anim {

// An animation clip asset; several animations may share one.
class AnimationClip : public Object {
 public:
  static std::shared_ptr<AnimationClip> Create(std::string name, float length = 0);
  float length = 0;
};

// One clip state of an animation: its name and the clip it plays.
struct AnimationState {
  std::string name;
  std::shared_ptr<AnimationClip> clip;
};

class Animation : public Behaviour {
 public:
  // Adds a state `name` playing `clip`; a state of that name is replaced in
  // place. A null clip adds nothing.
  void AddClip(std::shared_ptr<AnimationClip> clip, std::string name);
  // The clip of the state `name`, or nullptr.
  AnimationClip* GetClip(std::string_view name) const;
  int GetClipCount() const { return static_cast<int>(states_.size()); }
  // The states in order.
  const std::vector<std::shared_ptr<AnimationState>>& states() const { return states_; }

 private:
  std::vector<std::shared_ptr<AnimationState>> states_;
};

// Lua sees Animation (GetClip, GetClipCount), AnimationClip (name, length)
// and AnimationState (name, clip) in every state made afterwards; calling it
// again adds nothing. Register the engine types (platform/lua) first.
void RegisterAnimationLua();

}  // namespace platform::anim
