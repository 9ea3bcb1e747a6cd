#pragma once
// The engine's video player and the native video-texture player, as
// recording stand-ins: nothing is decoded. Their state machines and their
// calls are what the system sees; tests raise what a decoder would report
// (prepared, end reached; ready, first frame, error, end, resize), on the
// main thread as the real players do.

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/core/Component.h"
#include "platform/render/RenderTexture.h"
#include "platform/video/VideoEvent.h"

namespace platform::video {

enum class VideoSource : int { VideoClip = 0, Url = 1 };
enum class VideoRenderMode : int {
  CameraFarPlane = 0,
  CameraNearPlane = 1,
  RenderTexture = 2,
  MaterialOverride = 3,
  APIOnly = 4
};
enum class VideoAspectRatio : int {
  NoScaling = 0,
  FitVertically = 1,
  FitHorizontally = 2,
  FitInside = 3,
  FitOutside = 4,
  Stretch = 5
};
enum class VideoAudioOutputMode : int { None = 0, AudioSource = 1, Direct = 2, APIOnly = 3 };

class VideoPlayer : public Behaviour {
 public:
  VideoSource source = VideoSource::VideoClip;
  std::string url;
  bool playOnAwake = true;
  VideoRenderMode renderMode = VideoRenderMode::RenderTexture;
  Ref<render::RenderTexture> targetTexture;
  VideoAspectRatio aspectRatio = VideoAspectRatio::FitVertically;
  bool isLooping = false;
  bool skipOnDrop = true;
  VideoAudioOutputMode audioOutputMode = VideoAudioOutputMode::AudioSource;

  void EnableAudioTrack(uint16_t track, bool enabled) { tracks_[track].enabled = enabled; }
  bool IsAudioTrackEnabled(uint16_t track) const;
  void SetTargetAudioSource(uint16_t track, audio::AudioSource* source) { tracks_[track].source = source; }
  audio::AudioSource* GetTargetAudioSource(uint16_t track) const;

  // Preparing ends when the decoder reports it (FinishPreparing).
  void Prepare();
  bool isPreparing() const { return preparing_; }
  bool isPrepared() const { return prepared_; }
  void Play();
  void Pause();
  // Back to the start, unprepared.
  void Stop();
  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }
  // Seconds into the video; setting it seeks.
  double time() const { return time_; }
  void set_time(double seconds);
  int64_t frame() const { return frame_; }
  void StepForward();

  VideoEvent<VideoPlayer*> prepareCompleted;
  VideoEvent<VideoPlayer*> loopPointReached;

  // Every call in order: "Prepare", "Play", "Pause", "Stop", "time=<s>", "StepForward".
  const std::vector<std::string>& calls() const { return calls_; }

  // What the decoder reports. A player not preparing ignores the first; the
  // end goes on looping, or stops the player when it does not loop.
  void FinishPreparing();
  void ReachEnd();

 private:
  struct Track {
    bool enabled = false;
    Ref<audio::AudioSource> source;
  };
  std::map<uint16_t, Track> tracks_;
  bool preparing_ = false, prepared_ = false, playing_ = false, paused_ = false;
  double time_ = 0;
  int64_t frame_ = 0;
  std::vector<std::string> calls_;
};

// The native player that decodes into a texture: load, play, pause, stop
// and unload by name, and five events.
class VideoTexturePlayer : public MonoBehaviour {
 public:
  enum class State { NotReady, Ready, Playing, Paused, Stopped, End, Error };

  void Load(const std::string& fileName);
  void Play();
  void Pause();
  void Stop();
  void UnLoad();
  State state() const { return state_; }
  const std::string& loadedName() const { return loaded_; }
  const std::vector<std::string>& calls() const { return calls_; }

  VideoEvent<> OnReady;
  VideoEvent<> OnVideoFirstFrameReady;
  VideoEvent<int, int> OnVideoError;  // the error codes
  VideoEvent<> OnEnd;
  VideoEvent<int, int> OnResize;  // the new width and height

  // What the decoder reports.
  void FireReady();
  void FireFirstFrame() { OnVideoFirstFrameReady.Invoke(); }
  void FireError(int code, int extra);
  void FireEnd();
  void FireResize(int width, int height) { OnResize.Invoke(width, height); }

 private:
  State state_ = State::NotReady;
  std::string loaded_;
  std::vector<std::string> calls_;
};

}  // namespace platform::video
