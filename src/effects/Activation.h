#pragma once
// Components that switch things on and off on a timetable once they
// appear, and developer aids (axis lines, a stopwatch). They live in a
// namespace because their class names (Destroy, Hide, Timing) are the
// engine's own verbs.

#include <memory>
#include <vector>

#include "platform/anim/Animation.h"
#include "platform/anim/AnimationClip.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/gui/ImmediateGui.h"

namespace activation {

// Enables the listed components that are off, delayTime seconds of game
// time after it first started.
class Timing : public platform::MonoBehaviour {
 public:
  std::vector<platform::Ref<platform::Behaviour>> monos;
  float delayTime = 1;

  void Start() override;
};

// The timetables: each entry is handled once per enable, at its time after
// the enable (an entry without its component or object at once).
class ActiveComs : public platform::MonoBehaviour {
 public:
  struct active_info {
    platform::Ref<platform::GameObject> obj;  // kept, not read
    platform::Ref<platform::Behaviour> com;
    std::vector<platform::Ref<platform::Behaviour>> coms;  // kept, not read
    float time = 0;
  };
  std::vector<active_info> infos;

  // Switches every listed component off first, then starts the timetable.
  void OnEnable() override;
  void Update() override;

 private:
  std::vector<size_t> dones;
  double time = 0;
};

class DisActiveComs : public platform::MonoBehaviour {
 public:
  using active_info = ActiveComs::active_info;
  std::vector<active_info> infos;

  void OnEnable() override;
  void Update() override;

 private:
  std::vector<size_t> dones;
  double time = 0;
};

class ActiveObjs : public platform::MonoBehaviour {
 public:
  struct active_info {
    platform::Ref<platform::GameObject> obj;
    float time = 0;
  };
  std::vector<active_info> infos;

  // Deactivates every listed object first; one switched on by something
  // else before its time counts as handled.
  void OnEnable() override;
  void Update() override;

 private:
  std::vector<size_t> dones;
  double time = 0;
};

// Plays its clips one after another: the first at once (stopping all
// others), each later one when those before it have completed.
class PlayMultAninationClips : public platform::MonoBehaviour {
 public:
  platform::Ref<platform::anim::Animation> ani;
  std::vector<std::shared_ptr<platform::anim::AnimationClip>> clips;

  void OnEnable() override;
};

// Puts the object's tweener in the phase of the global game clock.
class ActiveLumoTween : public platform::MonoBehaviour {
 public:
  void OnEnable() override;
};

// Restarts every tweener on the object and its active children.
class AutoPlayUITween : public platform::MonoBehaviour {
 public:
  void OnEnable() override;
};

// Deactivates its object `time` seconds of game time after each enable.
class Hide : public platform::MonoBehaviour {
 public:
  float time = 1;
  void OnEnable() override;

 private:
  platform::Routine Wait();
};

// Destroys its object `lifetime` seconds after it was made: 0 or less at
// the end of that very frame.
class Destroy : public platform::MonoBehaviour {
 public:
  float lifetime = 2;
  void Awake() override;
};

// Shows the game time since it was enabled, in blue, at the top left.
class ViewTime : public platform::gui::GuiBehaviour {
 public:
  void OnEnable() override;
  void OnGUI() override;

 private:
  double time = 0;
};

}  // namespace activation

namespace Assets::Scripts::com::engine::tools {

// Three debug lines along the object's (or the world's) axes, every frame.
class DrawAxis : public platform::MonoBehaviour {
 public:
  platform::Space space = platform::Space::World;
  int length = 3;
  void Update() override;
};

}  // namespace Assets::Scripts::com::engine::tools
