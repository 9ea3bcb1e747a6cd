#pragma once
// The two ways Lua plays a video in the UI: the engine's player into a
// render texture shown by a texture widget, and the native video-texture
// player whose events go to Lua. Video names come from Lua: they resolve
// under the streaming assets, and absolute names or names that climb out
// with ".." are refused.

#include <string>
#include <string_view>

#include "platform/audio/Audio.h"
#include "platform/core/Component.h"
#include "platform/lua/LuaState.h"
#include "platform/render/RenderTexture.h"
#include "platform/toolkit/Texture.h"
#include "platform/video/VideoPlayer.h"

// True for a relative name that stays below its folder.
bool IsSafeVideoName(std::string_view name);

class VideoPlayerCtrl : public platform::MonoBehaviour {
 public:
  platform::lua::LuaFunction _initOverCb;  // when the video is prepared
  platform::lua::LuaFunction _playOverCb;  // at the end of every pass
  platform::Ref<platform::render::RenderTexture> _texture;
  int width = 640;
  int height = 360;
  platform::Ref<platform::toolkit::Texture> mTex;
  std::string _videoName;  // below "Video/" in the streaming assets
  float _asVolume = 1;

  platform::video::VideoPlayer* videoPlayer() const { return _videoPlayer.get(); }
  platform::audio::AudioSource* audioSource() const { return _audioSource.get(); }

  // Adds the player and its audio source (once) and prepares the video.
  void Init();
  void Play();
  void Pause();
  void Stop();
  // Shows the first picture again, paused, with the sound stopped.
  void PauseOnFirstFrame();

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Prepared();
  void EndReached();
  void Unsubscribe();

  platform::Ref<platform::video::VideoPlayer> _videoPlayer;
  platform::Ref<platform::audio::AudioSource> _audioSource;
  int prepareSub_ = 0, endSub_ = 0;
};

class EMPlayerCtrl : public platform::MonoBehaviour {
 public:
  platform::Ref<platform::video::VideoTexturePlayer> _srcVideo;
  platform::lua::LuaFunction _firstFrameCb;
  platform::lua::LuaFunction _onEndCb;
  platform::lua::LuaFunction _errorCb;
  platform::lua::LuaFunction _onReadyCb;
  std::string _playVideoName;

  void Play();
  void Pause();
  void Stop();
  void UnLoad();

  // Loads the named video (backslashes read as slashes), then listens to
  // the player's events until the component goes.
  void Start() override;
  void OnDestroy() override;

 private:
  void Unsubscribe();
  platform::Ref<platform::video::VideoTexturePlayer> subscribed_;
  int ready_ = 0, first_ = 0, error_ = 0, end_ = 0, resize_ = 0;
};
