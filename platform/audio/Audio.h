#pragma once
// Audio sources and listeners as recording stand-ins: nothing is heard;
// the playing state and the calls made are what tests read.

#include <string>
#include <vector>

#include "platform/assets/Sprite.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace platform::audio {

class AudioListener : public Behaviour {};

class AudioSource : public Behaviour {
 public:
  float volume = 1;
  bool playOnAwake = true;
  bool loop = false;
  // The sound Play starts (or, by PlayOneShot, the sound played once over it).
  Ref<AudioClip> clip;

  void Play();
  // Plays `oneShot` once without changing `clip`; recorded as
  // "PlayOneShot:" + its name. Nothing for a null clip.
  void PlayOneShot(AudioClip* oneShot);
  void Pause();
  void UnPause();
  void Stop();
  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  // Every call in the order made: "Play", "Pause", "UnPause", "Stop".
  const std::vector<std::string>& calls() const { return calls_; }

 private:
  bool playing_ = false;
  bool paused_ = false;
  std::vector<std::string> calls_;
};

}  // namespace platform::audio
