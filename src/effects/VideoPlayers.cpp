/*
 * Drives two kinds of video player for Lua and passes their events on to Lua callbacks. Both
 * controllers check a video's name before loading it. The first builds its own player and audio
 * source in Init, draws into a temporary render texture held while it is enabled, and shows the
 * first picture once prepared. The second drives a player it is given and subscribes to it in
 * Start. Both remove their handlers on destruction, and each handler checks that its controller
 * still exists.
 */
#include "effects/VideoPlayers.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Text.h"
#include "settings/Debug.h"

using platform::video::VideoPlayer;
using platform::video::VideoTexturePlayer;

namespace {

// A Lua callback's error is logged where it happened; the player goes on.
void CallLua(const platform::lua::LuaFunction& f, const char* what, const platform::Object* where) {
  if (!f.valid()) return;
  try {
    f.Call();
  } catch (const std::exception& e) {
    Debug::LogError(std::string(what) + ": " + e.what(), where);
  }
}

}  // namespace

// Judges the text alone, without touching the disk. A leading slash or a drive letter is refused
// because joining an absolute path to a folder can replace the folder. A ".." part is refused
// wherever it stands: "a/../b.mp4" fails although it would stay below, while "a..b.mp4" passes
// because only whole parts count.
bool IsSafeVideoName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
  if (name.size() > 1 && name[1] == ':') return false;  // a drive letter
  std::string_view rest = name;
  while (!rest.empty()) {
    const size_t cut = rest.find_first_of("/\\");
    const std::string_view part = rest.substr(0, cut);
    if (part == "..") return false;
    if (cut == std::string_view::npos) break;
    rest.remove_prefix(cut + 1);
  }
  // File calls that take C strings stop at a zero character, so the name opened would be shorter
  // than the one checked.
  return name.find('\0') == std::string_view::npos;
}

// ---- VideoPlayerCtrl

void VideoPlayerCtrl::OnEnable() {
  if (!mTex) return;
  // The texture takes width and height as they are now; later changes count from the next enable.
  // Without a widget none is made and the player gets an empty target.
  _texture = platform::render::RenderTexture::GetTemporary(width, height, 24);
  mTex->set_mainTexture(_texture.get());
}

void VideoPlayerCtrl::OnDisable() {
  // The player and the widget let go of the texture before it is released, since a temporary
  // texture can be handed to another user afterwards.
  if (VideoPlayer* p = _videoPlayer.get()) p->targetTexture = nullptr;
  if (auto* tex = mTex.get()) tex->set_mainTexture(nullptr);
  if (_texture) platform::render::RenderTexture::ReleaseTemporary(_texture.get());
  _texture = nullptr;
}

void VideoPlayerCtrl::OnDestroy() { Unsubscribe(); }

void VideoPlayerCtrl::Unsubscribe() {
  if (VideoPlayer* p = _videoPlayer.get()) {
    p->prepareCompleted.Remove(prepareSub_);
    p->loopPointReached.Remove(endSub_);
  }
  prepareSub_ = endSub_ = 0;
}

void VideoPlayerCtrl::Init() {
  // Both checks return before the player or its settings are touched, so a refused or missing
  // video leaves an earlier one as it was.
  if (!IsSafeVideoName(_videoName)) {
    Debug::LogError("VideoPlayerCtrl.Init: refused video name \"" + platform::LogSafe(_videoName, 256) +
                        "\" (a name below Video/ in the streaming assets)",
                    this);
    return;
  }
  const std::filesystem::path file =
      std::filesystem::path(platform::Application::streamingAssetsPath) / "Video" / _videoName;
  // With an error code the check does not throw; a path that cannot be examined counts as missing.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    Debug::LogError("文件不存在:Video/" + platform::LogSafe(_videoName, 256), this);
    return;
  }
  // A second Init prepares the same player again instead of stacking players.
  if (!_videoPlayer) _videoPlayer = gameObject()->AddComponent<VideoPlayer>();
  if (!_audioSource) _audioSource = gameObject()->AddComponent<platform::audio::AudioSource>();
  VideoPlayer* player = _videoPlayer.get();
  platform::audio::AudioSource* as = _audioSource.get();
  player->playOnAwake = false;
  as->playOnAwake = false;
  as->Pause();
  as->volume = _asVolume;
  player->audioOutputMode = platform::video::VideoAudioOutputMode::AudioSource;
  player->EnableAudioTrack(0, true);
  player->SetTargetAudioSource(0, as);
  player->source = platform::video::VideoSource::Url;
  player->url = file.string();
  // The player gets the texture that exists at this moment, so the component has to be enabled
  // before Init.
  player->targetTexture = _texture;
  player->aspectRatio = platform::video::VideoAspectRatio::FitHorizontally;
  player->isLooping = true;
  player->skipOnDrop = true;
  // A repeated Init keeps the same player, and without this its old handlers would stay and call
  // Lua twice for each event.
  Unsubscribe();
  platform::Ref<VideoPlayerCtrl> self = this;
  prepareSub_ = player->prepareCompleted.Add([self](VideoPlayer*) {
    if (VideoPlayerCtrl* c = self.get()) c->Prepared();
  });
  endSub_ = player->loopPointReached.Add([self](VideoPlayer*) {
    if (VideoPlayerCtrl* c = self.get()) c->EndReached();
  });
  // Comes after the subscriptions so that the end of the preparation cannot be missed.
  player->Prepare();
}

void VideoPlayerCtrl::Prepared() {
  Debug::Log("InitOver has finished ");
  if (VideoPlayer* p = _videoPlayer.get()) {
    // Seeking to 0 and stepping one frame puts a picture on the texture without starting playback.
    // Lua is called afterwards, so a Play from the callback is not undone by the seek.
    p->set_time(0);
    p->StepForward();
  }
  CallLua(_initOverCb, "VideoPlayerCtrl._initOverCb", this);
}

void VideoPlayerCtrl::EndReached() {
  Debug::Log("PlayOver has finished ");
  CallLua(_playOverCb, "VideoPlayerCtrl._playOverCb", this);
}

// Picture and sound are separate components and are started together; before a successful Init
// both are empty and nothing happens.
void VideoPlayerCtrl::Play() {
  if (VideoPlayer* p = _videoPlayer.get()) p->Play();
  if (auto* as = _audioSource.get()) as->Play();
}

void VideoPlayerCtrl::Pause() {
  if (VideoPlayer* p = _videoPlayer.get()) p->Pause();
  if (auto* as = _audioSource.get()) as->Pause();
}

void VideoPlayerCtrl::Stop() {
  if (VideoPlayer* p = _videoPlayer.get()) p->Stop();
  if (auto* as = _audioSource.get()) as->Stop();
}

void VideoPlayerCtrl::PauseOnFirstFrame() {
  VideoPlayer* p = _videoPlayer.get();
  if (p != nullptr) p->Pause();
  // The sound is stopped, not just paused, because the picture goes back to time 0.
  if (auto* as = _audioSource.get()) as->Stop();
  if (p != nullptr) {
    p->set_time(0);
    p->StepForward();
  }
}

// ---- EMPlayerCtrl

void EMPlayerCtrl::Start() {
  VideoTexturePlayer* player = _srcVideo.get();
  if (player == nullptr) {
    Debug::LogWarning("EMPlayerCtrl: no video player to drive", this);
    return;
  }
  if (!_playVideoName.empty()) {
    std::string name = _playVideoName;
    // Runs before the check so that the name checked is exactly the name loaded. An empty or
    // refused name skips only the load; the events are still subscribed.
    std::replace(name.begin(), name.end(), '\\', '/');
    if (IsSafeVideoName(name))
      player->Load(name);
    else
      Debug::LogError("EMPlayerCtrl: refused video name \"" + platform::LogSafe(name, 256) + "\"", this);
  }
  Unsubscribe();
  // Remembers the player that holds the handlers: `_srcVideo` can be reassigned from Lua, and
  // Unsubscribe must remove them from the player they were added to.
  subscribed_ = player;
  platform::Ref<EMPlayerCtrl> self = this;
  ready_ = player->OnReady.Add([self] {
    if (EMPlayerCtrl* c = self.get()) {
      Debug::Log("OnReady");
      CallLua(c->_onReadyCb, "EMPlayerCtrl._onReadyCb", c);
    }
  });
  first_ = player->OnVideoFirstFrameReady.Add([self] {
    if (EMPlayerCtrl* c = self.get()) {
      Debug::Log("OnFirstFrameReady");
      CallLua(c->_firstFrameCb, "EMPlayerCtrl._firstFrameCb", c);
    }
  });
  // The two numbers of the event are dropped; the Lua callback is called without arguments.
  error_ = player->OnVideoError.Add([self](int, int) {
    if (EMPlayerCtrl* c = self.get()) {
      Debug::Log("OnError");
      CallLua(c->_errorCb, "EMPlayerCtrl._errorCb", c);
    }
  });
  end_ = player->OnEnd.Add([self] {
    if (EMPlayerCtrl* c = self.get()) {
      Debug::Log("OnEnd");
      CallLua(c->_onEndCb, "EMPlayerCtrl._onEndCb", c);
    }
  });
  resize_ = player->OnResize.Add([self](int, int) {
    if (self) Debug::Log("OnResize");
  });
}

void EMPlayerCtrl::OnDestroy() { Unsubscribe(); }

void EMPlayerCtrl::Unsubscribe() {
  if (VideoTexturePlayer* p = subscribed_.get()) {
    p->OnReady.Remove(ready_);
    p->OnVideoFirstFrameReady.Remove(first_);
    p->OnVideoError.Remove(error_);
    p->OnEnd.Remove(end_);
    p->OnResize.Remove(resize_);
  }
  subscribed_ = nullptr;
}

// This and the three controls below act on the current `_srcVideo` and do nothing while it is
// empty.
void EMPlayerCtrl::Play() {
  if (auto* p = _srcVideo.get()) p->Play();
}
void EMPlayerCtrl::Pause() {
  if (auto* p = _srcVideo.get()) p->Pause();
}
void EMPlayerCtrl::Stop() {
  if (auto* p = _srcVideo.get()) p->Stop();
}
void EMPlayerCtrl::UnLoad() {
  if (auto* p = _srcVideo.get()) p->UnLoad();
}
