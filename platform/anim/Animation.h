#pragma once
// The clip player (the engine's legacy animation): clips by name, each with
// its own playing state (time, speed, enabled), played by name, advanced
// once a frame in its Update, and firing the clip events it passes.
//
// - Play(name) stops every other state and plays that one from where its
//   time is (a stopped state is at 0); a playing state is not rewound.
// - Stop() stops every state and rewinds it to 0; Stop(name) that one.
// - A frame advances each playing state by the scaled frame time times its
//   speed. A clip that plays once stops (rewound) at its end; ClampForever
//   stays at its end; Loop (and PingPong, played as a loop) wraps.
// - Events whose time lies in [before, after) of a frame's advance fire,
//   the end of the clip included when it is reached, in time order, each
//   as Messages::Send(object, functionName, stringParameter): handlers
//   registered by name receive them, a missing one is logged as an error,
//   a failing one is logged and the next event still fires. A handler that
//   stops or restarts a state ends the rest of that state's events for the
//   frame.
// - Nothing advances while the component is disabled or its object inactive.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Component.h"

namespace platform::anim {

enum class AnimationCullingType : int32_t {
  AlwaysAnimate = 0,
  BasedOnRenderers = 1,
  BasedOnClipBounds = 2,
  BasedOnUserBounds = 3,
};

enum class PlayMode : int32_t { StopSameLayer = 0, StopAll = 4 };
enum class QueueMode : int32_t { CompleteOthers = 0, PlayNow = 2 };

class AnimationState {
 public:
  const std::string& name() const { return name_; }
  AnimationClip* clip() const { return clip_.get(); }
  // The clip as another player can share it (AddClip).
  std::shared_ptr<AnimationClip> sharedClip() const { return clip_; }
  float length() const { return clip_ ? clip_->length() : 0; }
  float normalizedTime() const { return length() > 0 ? time / length() : 0; }

  float time = 0;   // seconds
  float speed = 1;  // times the frame time
  bool enabled = false;
  float weight = 0;
  WrapMode wrapMode = WrapMode::Default;  // Default: the clip's

 private:
  friend class Animation;
  std::string name_;
  std::shared_ptr<AnimationClip> clip_;
  uint64_t generation_ = 0;  // changes when a call stops or starts it
};

class Animation : public MonoBehaviour {
 public:
  // Plays the default clip when the component is enabled.
  bool playAutomatically = true;
  AnimationCullingType cullingType = AnimationCullingType::BasedOnRenderers;

  // The default clip, the one Play() plays (it must have a state too).
  AnimationClip* clip() const { return clip_.get(); }
  void set_clip(std::shared_ptr<AnimationClip> clip) { clip_ = std::move(clip); }

  // Adds a state named `name` for the clip, after the others; a state of
  // that name is replaced in its place. A null clip is refused.
  void AddClip(std::shared_ptr<AnimationClip> clip, std::string name);
  void RemoveClip(std::string_view name);
  AnimationClip* GetClip(std::string_view name) const;
  int GetClipCount() const { return static_cast<int>(states_.size()); }

  // The state of that name, or nullptr.
  AnimationState* GetState(std::string_view name) const;
  // Every state, in the order the clips were added.
  std::vector<AnimationState*> states() const;
  // The state shared with a holder that must see it go with the player (Lua).
  std::weak_ptr<AnimationState> StateHandle(std::string_view name) const;

  // False (nothing changes) when there is no such state.
  bool Play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
  // The default clip's state; false without one.
  bool Play();
  // A queued play: PlayNow starts the state from its beginning at once, as
  // Play does; CompleteOthers starts it from its beginning once no state is
  // playing any more (at once when none is), queued plays in the order
  // asked. False (nothing queued) when there is no such state.
  bool PlayQueued(std::string_view name, QueueMode queue = QueueMode::CompleteOthers,
                  PlayMode mode = PlayMode::StopSameLayer);
  // Both also drop every queued play.
  void Stop();
  void Stop(std::string_view name);
  bool IsPlaying(std::string_view name) const;
  bool isPlaying() const;

  // Takes over another player's clips, default clip, states (time, speed,
  // enabled, weight, wrap mode) and queued plays, as a copy of a live object
  // made by instantiation needs them; the clips themselves are shared.
  void CopyStateFrom(const Animation& other);

  void OnEnable() override;
  void Update() override;

 private:
  void Advance(const std::shared_ptr<AnimationState>& state, float dt);

  std::shared_ptr<AnimationClip> clip_;
  std::vector<std::shared_ptr<AnimationState>> states_;
  std::vector<std::string> queued_;
};

// Lua sees Animation (Play, Stop, IsPlaying, isPlaying, GetState, GetClip,
// GetClipCount, playAutomatically, cullingType, enabled, gameObject),
// AnimationState (name, clip, length, time, speed, normalizedTime, enabled),
// borrowed from its player, and AnimationClip (name, length); a second call
// adds nothing (Animation_lua.cpp).
void RegisterAnimationLua();

}  // namespace platform::anim
