#include "platform/video/VideoPlayer.h"

#include "platform/core/Text.h"

namespace platform::video {

bool VideoPlayer::IsAudioTrackEnabled(uint16_t track) const {
  auto it = tracks_.find(track);
  return it != tracks_.end() && it->second.enabled;
}

audio::AudioSource* VideoPlayer::GetTargetAudioSource(uint16_t track) const {
  auto it = tracks_.find(track);
  return it != tracks_.end() ? it->second.source.get() : nullptr;
}

void VideoPlayer::Prepare() {
  calls_.emplace_back("Prepare");
  if (!prepared_) preparing_ = true;
}

void VideoPlayer::Play() {
  calls_.emplace_back("Play");
  // Playing an unprepared video prepares it first; it starts once prepared.
  if (!prepared_) preparing_ = true;
  playing_ = true;
  paused_ = false;
}

void VideoPlayer::Pause() {
  calls_.emplace_back("Pause");
  playing_ = false;
  paused_ = true;
}

void VideoPlayer::Stop() {
  calls_.emplace_back("Stop");
  playing_ = paused_ = preparing_ = prepared_ = false;
  time_ = 0;
  frame_ = 0;
}

void VideoPlayer::set_time(double seconds) {
  calls_.push_back("time=" + ToText(seconds));
  time_ = seconds < 0 ? 0 : seconds;
}

void VideoPlayer::StepForward() {
  calls_.emplace_back("StepForward");
  ++frame_;
}

void VideoPlayer::FinishPreparing() {
  if (!preparing_) return;
  preparing_ = false;
  prepared_ = true;
  prepareCompleted.Invoke(this);
}

void VideoPlayer::ReachEnd() {
  if (!prepared_) return;
  if (!isLooping) {
    playing_ = false;
    time_ = 0;
    frame_ = 0;
  } else {
    time_ = 0;
  }
  loopPointReached.Invoke(this);
}

void VideoTexturePlayer::Load(const std::string& fileName) {
  calls_.push_back("Load " + fileName);
  loaded_ = fileName;
  state_ = State::NotReady;
}

void VideoTexturePlayer::Play() {
  calls_.emplace_back("Play");
  if (state_ != State::NotReady && state_ != State::Error) state_ = State::Playing;
}

void VideoTexturePlayer::Pause() {
  calls_.emplace_back("Pause");
  if (state_ == State::Playing) state_ = State::Paused;
}

void VideoTexturePlayer::Stop() {
  calls_.emplace_back("Stop");
  if (state_ != State::NotReady && state_ != State::Error) state_ = State::Stopped;
}

void VideoTexturePlayer::UnLoad() {
  calls_.emplace_back("UnLoad");
  loaded_.clear();
  state_ = State::NotReady;
}

void VideoTexturePlayer::FireReady() {
  state_ = State::Ready;
  OnReady.Invoke();
}

void VideoTexturePlayer::FireError(int code, int extra) {
  state_ = State::Error;
  OnVideoError.Invoke(code, extra);
}

void VideoTexturePlayer::FireEnd() {
  state_ = State::End;
  OnEnd.Invoke();
}

}  // namespace platform::video
