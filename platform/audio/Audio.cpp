#include "platform/audio/Audio.h"

namespace platform::audio {

void AudioSource::Play() {
  calls_.emplace_back("Play");
  playing_ = true;
  paused_ = false;
}

void AudioSource::PlayOneShot(AudioClip* oneShot) {
  if (oneShot == nullptr) return;
  calls_.push_back("PlayOneShot:" + oneShot->name());
}

void AudioSource::Pause() {
  calls_.emplace_back("Pause");
  if (playing_) paused_ = true;
  playing_ = false;
}

void AudioSource::UnPause() {
  calls_.emplace_back("UnPause");
  if (paused_) playing_ = true;
  paused_ = false;
}

void AudioSource::Stop() {
  calls_.emplace_back("Stop");
  playing_ = false;
  paused_ = false;
}

}  // namespace platform::audio
