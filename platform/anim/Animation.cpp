#include "platform/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Messages.h"
#include "platform/core/Time.h"

namespace platform::anim {

namespace {

// A frame longer than this many loops of a clip fires the events of that
// many loops and skips the rest.
constexpr int kMaxLoopsPerFrame = 16;

void Rewind(AnimationState& s) {
  s.enabled = false;
  s.time = 0;
  s.weight = 0;
}

}  // namespace

void Animation::AddClip(std::shared_ptr<AnimationClip> clip, std::string name) {
  if (!clip) {
    LogSink::Write(LogType::Error, "Animation.AddClip: no clip for '" + name + "'.", this);
    return;
  }
  auto state = std::make_shared<AnimationState>();
  state->name_ = std::move(name);
  state->clip_ = std::move(clip);
  for (auto& s : states_) {
    if (s->name_ != state->name_) continue;
    Rewind(*s);
    ++s->generation_;
    s = std::move(state);
    return;
  }
  states_.push_back(std::move(state));
}

void Animation::RemoveClip(std::string_view name) {
  std::erase_if(states_, [&](const std::shared_ptr<AnimationState>& s) {
    if (s->name_ != name) return false;
    Rewind(*s);
    ++s->generation_;
    return true;
  });
}

AnimationClip* Animation::GetClip(std::string_view name) const {
  AnimationState* s = GetState(name);
  return s ? s->clip() : nullptr;
}

AnimationState* Animation::GetState(std::string_view name) const {
  for (const auto& s : states_)
    if (s->name_ == name) return s.get();
  return nullptr;
}

std::vector<AnimationState*> Animation::states() const {
  std::vector<AnimationState*> out;
  for (const auto& s : states_) out.push_back(s.get());
  return out;
}

std::weak_ptr<AnimationState> Animation::StateHandle(std::string_view name) const {
  for (const auto& s : states_)
    if (s->name_ == name) return s;
  return {};
}

bool Animation::Play(std::string_view name, PlayMode) {
  AnimationState* target = GetState(name);
  if (target == nullptr) return false;
  // One layer: both modes stop every other state.
  for (const auto& s : states_) {
    if (s.get() == target || !s->enabled) continue;
    Rewind(*s);
    ++s->generation_;
  }
  if (!target->enabled) {
    target->enabled = true;
    target->weight = 1;
    ++target->generation_;
  }
  return true;
}

bool Animation::Play() {
  if (!clip_) return false;
  for (const auto& s : states_)
    if (s->clip_ == clip_) return Play(s->name_);
  return false;
}

bool Animation::PlayQueued(std::string_view name, QueueMode queue, PlayMode mode) {
  AnimationState* target = GetState(name);
  if (target == nullptr) return false;
  if (queue == QueueMode::CompleteOthers && isPlaying()) {
    queued_.emplace_back(name);
    return true;
  }
  Rewind(*target);
  ++target->generation_;
  return Play(name, mode);
}

void Animation::Stop() {
  queued_.clear();
  for (const auto& s : states_) {
    Rewind(*s);
    ++s->generation_;
  }
}

void Animation::Stop(std::string_view name) {
  queued_.clear();
  for (const auto& s : states_) {
    if (s->name_ != name) continue;
    Rewind(*s);
    ++s->generation_;
  }
}

bool Animation::IsPlaying(std::string_view name) const {
  AnimationState* s = GetState(name);
  return s != nullptr && s->enabled;
}

bool Animation::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled; });
}

void Animation::OnEnable() {
  if (playAutomatically && clip_) Play();
}

void Animation::Update() {
  const float dt = static_cast<float>(Time::deltaTime());
  // A handler may add, remove, stop or play states: walk the ones there now.
  auto states = states_;
  for (const auto& s : states) {
    if (IsDestroyed() || !s->enabled) continue;
    Advance(s, dt);
  }
  // The next queued play starts in the frame the last one ends, so a chain
  // of clips shows no idle frame between them.
  while (!IsDestroyed() && !queued_.empty() && !isPlaying()) {
    const std::string next = queued_.front();
    queued_.erase(queued_.begin());
    if (AnimationState* s = GetState(next)) {
      Rewind(*s);
      ++s->generation_;
      Play(next);
    }
  }
}

void Animation::Advance(const std::shared_ptr<AnimationState>& s, float dt) {
  const AnimationClip& clip = *s->clip_;
  const float length = clip.length();
  WrapMode mode = s->wrapMode != WrapMode::Default ? s->wrapMode : clip.wrapMode;
  if (mode == WrapMode::Default) mode = WrapMode::Once;
  const bool loops = (mode == WrapMode::Loop || mode == WrapMode::PingPong) && length > 0;

  std::vector<const AnimationEvent*> due;
  // Events in [lo, hi) (or [lo, hi] when the clip's end is reached) going
  // forward; (lo, hi] going backward.
  auto collect = [&](float lo, float hi, bool forward, bool toEnd) {
    for (const AnimationEvent& e : clip.events()) {
      const bool in = forward ? (e.time >= lo && (e.time < hi || (toEnd && e.time <= hi)))
                              : ((e.time > lo || (toEnd && e.time >= lo)) && e.time <= hi);
      if (in) due.push_back(&e);
    }
  };

  const float before = s->time;
  float after = before + dt * s->speed;
  if (dt * s->speed >= 0) {
    if (loops) {
      float from = before;
      int wraps = 0;
      while (after >= length && wraps < kMaxLoopsPerFrame) {
        collect(from, length, true, true);
        after -= length;
        from = 0;
        ++wraps;
      }
      if (after >= length) after = std::fmod(after, length);
      collect(from, after, true, false);
      s->time = after;
    } else if (after >= length) {
      if (!(mode == WrapMode::ClampForever && before >= length)) collect(before, length, true, true);
      if (mode == WrapMode::ClampForever) {
        s->time = length;
      } else {
        Rewind(*s);
      }
    } else {
      collect(before, after, true, false);
      s->time = after;
    }
  } else {
    if (loops) {
      float from = before;
      int wraps = 0;
      while (after < 0 && wraps < kMaxLoopsPerFrame) {
        collect(0, from, false, true);
        after += length;
        from = length;
        ++wraps;
      }
      if (after < 0) after = std::fmod(after, length) + length;
      collect(after, from, false, false);
      s->time = after;
    } else if (after <= 0) {
      if (!(mode == WrapMode::ClampForever && before <= 0)) collect(0, before, false, true);
      if (mode == WrapMode::ClampForever) {
        s->time = 0;
      } else {
        Rewind(*s);
      }
    } else {
      collect(after, before, false, false);
      s->time = after;
    }
  }
  if (due.empty()) return;

  // Copies: a handler may replace the clip's events.
  std::vector<AnimationEvent> events;
  for (const AnimationEvent* e : due) events.push_back(*e);
  const uint64_t generation = s->generation_;
  const std::shared_ptr<AnimationClip> keep = s->clip_;
  for (const AnimationEvent& e : events) {
    if (IsDestroyed() || gameObject() == nullptr || s->generation_ != generation) return;
    Messages::Send(gameObject(), e.functionName, e.stringParameter);
  }
}

void Animation::CopyStateFrom(const Animation& other) {
  if (&other == this) return;
  clip_ = other.clip_;
  states_.clear();
  for (const auto& state : other.states_) {
    auto copy = std::make_shared<AnimationState>(*state);
    states_.push_back(std::move(copy));
  }
  queued_ = other.queued_;
}

}  // namespace platform::anim
