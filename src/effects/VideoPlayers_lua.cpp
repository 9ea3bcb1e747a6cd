/*
 * Registers the native video player and the two video controllers as Lua classes, so that scripts
 * can name a video, set callbacks and control playback. The quoted names are what scripts use and
 * have to stay in step with them.
 */
#include "effects/EffectsLua.h"
#include "effects/VideoPlayers.h"
#include "platform/lua/Bind.h"

namespace lua = platform::lua;

namespace effects_lua {

// The target texture and the widget (`_texture`, `mTex`) join the binding
// once the render targets and the toolkit's texture widget are bound
// classes: until then no Lua value can hold either.
void BindVideoPlayers(lua::LuaState& s) {
  using platform::video::VideoTexturePlayer;
  // Bound as a class of its own, so Lua can hold a player and assign it to the `_srcVideo` field
  // of EMPlayerCtrl.
  Behaviour(lua::Class<VideoTexturePlayer>(s, "VideoTexturePlayer"))
      .Method("Load", &VideoTexturePlayer::Load)
      .Method("Play", &VideoTexturePlayer::Play)
      .Method("Pause", &VideoTexturePlayer::Pause)
      .Method("Stop", &VideoTexturePlayer::Stop)
      .Method("UnLoad", &VideoTexturePlayer::UnLoad);
  // `_videoName` and `_asVolume` are read in Init, so a later change waits for the next Init;
  // `width` and `height` wait for the next enable.
  Behaviour(lua::Class<VideoPlayerCtrl>(s, "VideoPlayerCtrl"))
      .Method("Init", &VideoPlayerCtrl::Init)
      .Method("Play", &VideoPlayerCtrl::Play)
      .Method("Pause", &VideoPlayerCtrl::Pause)
      .Method("Stop", &VideoPlayerCtrl::Stop)
      .Method("PauseOnFirstFrame", &VideoPlayerCtrl::PauseOnFirstFrame)
      .Field("_initOverCb", &VideoPlayerCtrl::_initOverCb)
      .Field("_playOverCb", &VideoPlayerCtrl::_playOverCb)
      .Field("width", &VideoPlayerCtrl::width)
      .Field("height", &VideoPlayerCtrl::height)
      .Field("_videoName", &VideoPlayerCtrl::_videoName)
      .Field("_asVolume", &VideoPlayerCtrl::_asVolume);
  // `_playVideoName` is read once, in Start; after that a script switches videos through the
  // player's own Load.
  Behaviour(lua::Class<EMPlayerCtrl>(s, "EMPlayerCtrl"))
      .Method("Play", &EMPlayerCtrl::Play)
      .Method("Pause", &EMPlayerCtrl::Pause)
      .Method("Stop", &EMPlayerCtrl::Stop)
      .Method("UnLoad", &EMPlayerCtrl::UnLoad)
      .Field("_srcVideo", &EMPlayerCtrl::_srcVideo)
      .Field("_firstFrameCb", &EMPlayerCtrl::_firstFrameCb)
      .Field("_onEndCb", &EMPlayerCtrl::_onEndCb)
      .Field("_errorCb", &EMPlayerCtrl::_errorCb)
      .Field("_onReadyCb", &EMPlayerCtrl::_onReadyCb)
      .Field("_playVideoName", &EMPlayerCtrl::_playVideoName);
}

}  // namespace effects_lua
