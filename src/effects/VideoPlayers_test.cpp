/*
 * Runs two video controllers against the platform's player components and checks what reaches the
 * player, the sound, the log and Lua. Nothing is decoded: a test calls the player's own report
 * methods (FinishPreparing, ReachEnd, the Fire calls) where a decoder would, then reads the
 * recorded calls. Callbacks are Lua closures that add their name to one shared list, so a joined
 * string shows both order and count. Settings go in while the object is inactive, because enabling
 * already acts on them.
 */
#include "effects/VideoPlayers.h"

#include <fstream>
#include <string>
#include <vector>

#include "effects/Effects.h"
#include "effects/testing/EffectTest.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/lua/testing/LuaProbe.h"
#include "platform/testing/TempDir.h"

using platform::GameObject;
using platform::LogType;
using platform::render::RenderTexture;
using platform::video::VideoPlayer;
using platform::video::VideoTexturePlayer;

namespace {

class VideoPlayersTest : public effects_test::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    // The url a player gets is built from this global path, so it has to point at the temporary
    // folder before a test calls Init.
    platform::Application::streamingAssetsPath = assets.path().string();
    std::filesystem::create_directories(assets / "Video");
    // Only the file's presence matters here; its text is not video. A name without a file, such as
    // none.mp4, takes the error path instead.
    std::ofstream(assets / "Video" / "intro.mp4") << "not a real video";
    // Each call of cb returns a closure with its own name, so many callbacks can share the one
    // list.
    lua.DoString("calls = {} function cb(name) return function() table.insert(calls, name) end end");
  }

  // The global __cb is overwritten by the next call, so the tests rely on the returned handle
  // holding the closure itself and not looking the name up later. The name is pasted into Lua
  // source and must not contain a quote.
  platform::lua::LuaFunction Callback(const std::string& name) {
    lua.DoString("__cb = cb('" + name + "')");
    return lua.GetFunction("__cb");
  }
  // Joining an empty list gives an empty string, which is how a test checks that no callback has
  // run yet.
  std::string Calls() { return platform::lua::testing::Text(lua, "table.concat(calls, ',')"); }

  // A texture widget and a controller on one object, made hidden so the
  // settings are in before the first enable.
  VideoPlayerCtrl* MakeCtrl(const std::string& name) {
    GameObject* go = GameObject::Create("video");
    go->SetActive(false);
    widget = go->AddComponent<platform::toolkit::Texture>();
    auto* ctrl = go->AddComponent<VideoPlayerCtrl>();
    ctrl->mTex = widget;
    ctrl->_videoName = name;
    ctrl->_initOverCb = Callback("init");
    ctrl->_playOverCb = Callback("over");
    ctrl->_asVolume = 0.5f;
    // Enabling makes the render texture and gives it to the widget. The player and the sound come
    // only with Init, which is left to the test.
    go->SetActive(true);
    return ctrl;
  }

  platform::testing::TempDir assets;
  platform::lua::LuaState lua;
  // Belongs to the latest MakeCtrl call; a second call in the same test replaces it.
  platform::toolkit::Texture* widget = nullptr;
};

}  // namespace

TEST_F(VideoPlayersTest, InitPreparesTheStreamingAssetVideoAndItsEventsLogThenCallLua) {
  VideoPlayerCtrl* ctrl = MakeCtrl("intro.mp4");
  // These checks come before Init on purpose: the texture is the work of the enable alone.
  ASSERT_NE(ctrl->_texture.get(), nullptr);
  EXPECT_EQ(ctrl->_texture->width(), 640);
  EXPECT_EQ(ctrl->_texture->height(), 360);
  EXPECT_EQ(ctrl->_texture->depth(), 24);
  EXPECT_EQ(widget->mainTexture(), ctrl->_texture.get());

  ctrl->Init();
  VideoPlayer* player = ctrl->videoPlayer();
  platform::audio::AudioSource* as = ctrl->audioSource();
  ASSERT_TRUE(player && as);
  EXPECT_EQ(player->url, (assets / "Video" / "intro.mp4").string());
  EXPECT_EQ(player->source, platform::video::VideoSource::Url);
  EXPECT_FALSE(player->playOnAwake);
  EXPECT_TRUE(player->isLooping);
  EXPECT_TRUE(player->skipOnDrop);
  EXPECT_EQ(player->aspectRatio, platform::video::VideoAspectRatio::FitHorizontally);
  EXPECT_EQ(player->targetTexture.get(), ctrl->_texture.get());
  EXPECT_TRUE(player->IsAudioTrackEnabled(0));
  EXPECT_EQ(player->GetTargetAudioSource(0), as);
  EXPECT_FALSE(as->playOnAwake);
  EXPECT_EQ(as->volume, 0.5f);
  // The exact list shows that Init paused the sound and sent it nothing else.
  EXPECT_EQ(as->calls(), (std::vector<std::string>{"Pause"}));
  // Init only starts preparing. The init callback has to wait for the player's report, so the list
  // is still empty.
  EXPECT_TRUE(player->isPreparing());
  EXPECT_EQ(Calls(), "");

  // decoder report -> log line -> Lua callback, every pass of the loop.
  const struct {
    // A pointer to the report method lets one loop fire different events.
    void (VideoPlayer::*report)();
    const char* line;
    const char* calls;
  } table[] = {
      {&VideoPlayer::FinishPreparing, "InitOver has finished ", "init"},
      {&VideoPlayer::ReachEnd, "PlayOver has finished ", "init,over"},
      {&VideoPlayer::ReachEnd, "PlayOver has finished ", "init,over,over"},
      {&VideoPlayer::ReachEnd, "PlayOver has finished ", "init,over,over,over"},
  };
  // The log is cleared for each row but the Lua list is not, so the calls column grows: after the
  // last row it holds one init and three overs, one for each pass of the loop.
  for (const auto& row : table) {
    log.Clear();
    (player->*row.report)();
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log.records()[0].type, LogType::Log);
    EXPECT_EQ(log.records()[0].text, row.line);
    EXPECT_EQ(Calls(), row.calls);
  }
  // Prepared: seek to 0 and one frame forward, so the first picture shows.
  EXPECT_EQ(player->calls(), (std::vector<std::string>{"Prepare", "time=0", "StepForward"}));
}

TEST_F(VideoPlayersTest, PlayPauseStopAndPauseOnFirstFrameDriveBothPlayerAndSound) {
  VideoPlayerCtrl* ctrl = MakeCtrl("intro.mp4");
  ctrl->PauseOnFirstFrame();  // before Init: nothing to drive
  ctrl->Init();
  VideoPlayer* player = ctrl->videoPlayer();
  platform::audio::AudioSource* as = ctrl->audioSource();
  player->FinishPreparing();
  ctrl->Play();
  EXPECT_TRUE(player->isPlaying());
  EXPECT_TRUE(as->isPlaying());
  ctrl->Pause();
  EXPECT_TRUE(player->isPaused());
  EXPECT_TRUE(as->isPaused());
  ctrl->Play();
  player->StepForward();
  player->StepForward();
  ctrl->PauseOnFirstFrame();
  EXPECT_TRUE(player->isPaused());
  // Neither playing nor paused is how a stopped source reads.
  EXPECT_FALSE(as->isPlaying() || as->isPaused()) << "the sound is stopped, not paused";
  EXPECT_EQ(player->time(), 0);
  const auto& calls = player->calls();
  // Guards the iterator arithmetic below: end() - 3 needs at least three entries.
  ASSERT_GE(calls.size(), 3u);
  // Only the tail is compared, because the earlier steps of this test are in the same list.
  EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()),
            (std::vector<std::string>{"Pause", "time=0", "StepForward"}));
  ctrl->Stop();
  EXPECT_FALSE(player->isPlaying() || player->isPaused());
  EXPECT_EQ(as->calls().back(), "Stop");

  // A second Init keeps the one player.
  ctrl->Init();
  EXPECT_EQ(ctrl->gameObject()->GetComponents<VideoPlayer>().size(), 1u);
}

// The rows cover climbing out with either slash, absolute paths, a drive letter and the empty
// name. The last row differs: its name is acceptable but the file does not exist, so the error
// names the file.
TEST_F(VideoPlayersTest, NamesOutsideTheVideoFolderOrMissingFilesAreRefusedWithAnError) {
  const struct {
    const char* name;
    const char* line;
  } table[] = {
      {"../secret.mp4", "refused video name"},   {"Movie/../../x.mp4", "refused video name"},
      {"/etc/passwd", "refused video name"},     {"C:\\video.mp4", "refused video name"},
      {"..\\x.mp4", "refused video name"},       {"", "refused video name"},
      {"none.mp4", "文件不存在:Video/none.mp4"},
  };
  for (const auto& row : table) {
    VideoPlayerCtrl* ctrl = MakeCtrl(row.name);
    // Cleared after MakeCtrl, so the error found below must come from Init.
    log.Clear();
    ctrl->Init();
    EXPECT_TRUE(log.Contains(LogType::Error, row.line)) << row.name;
    // A refused name leaves no player behind, which is why Play below has to cope with a null one.
    EXPECT_EQ(ctrl->videoPlayer(), nullptr) << row.name;
    ctrl->Play();  // nothing to play: no fault
  }
  // Two dots inside a file name do not climb: intro..mp4 is a single path part. Subfolders are
  // allowed too.
  EXPECT_TRUE(IsSafeVideoName("Movie/intro..mp4"));
  EXPECT_TRUE(IsSafeVideoName("a/b/c.mp4"));
}

TEST_F(VideoPlayersTest, DisablingReleasesTheTargetAndEnablingShowsANewEmptyOne) {
  // The count is global, so the test compares against its value at the start and not against 0.
  const int before = RenderTexture::temporaryCount();
  VideoPlayerCtrl* ctrl = MakeCtrl("intro.mp4");
  ctrl->Init();
  // A Ref turns empty when its object is released, so holding one here does not hide the release
  // checked below.
  platform::Ref<RenderTexture> first = ctrl->_texture;
  EXPECT_EQ(RenderTexture::temporaryCount(), before + 1);
  ctrl->set_enabled(false);
  EXPECT_FALSE(first) << "released";
  EXPECT_EQ(RenderTexture::temporaryCount(), before);
  EXPECT_EQ(ctrl->videoPlayer()->targetTexture.get(), nullptr);
  EXPECT_EQ(widget->mainTexture(), nullptr);
  ctrl->set_enabled(true);
  ASSERT_NE(ctrl->_texture.get(), nullptr);
  EXPECT_EQ(widget->mainTexture(), ctrl->_texture.get()) << "the widget shows the new texture";
  EXPECT_EQ(ctrl->videoPlayer()->targetTexture.get(), nullptr) << "the player is not given it";

  // Without a widget no texture is made.
  GameObject* bare = GameObject::Create("bare");
  // The object is active, so the component is enabled as it is added, with mTex still unset.
  auto* noWidget = bare->AddComponent<VideoPlayerCtrl>();
  EXPECT_EQ(noWidget->_texture.get(), nullptr);

  // The subscriptions end with the component.
  VideoPlayer* player = ctrl->videoPlayer();
  // Still one after a disable and an enable, so the cycle did not subscribe twice.
  EXPECT_EQ(player->prepareCompleted.count(), 1);
  // Only the controller goes. The player stays on the object, so its counts can still be read.
  platform::Object::DestroyImmediate(ctrl);
  EXPECT_EQ(player->prepareCompleted.count(), 0);
  EXPECT_EQ(player->loopPointReached.count(), 0);
}

TEST_F(VideoPlayersTest, TheNativePlayerLoadsWithSlashesAndForwardsItsEventsToLua) {
  GameObject* go = GameObject::Create("em");
  go->SetActive(false);
  auto* native = go->AddComponent<VideoTexturePlayer>();
  auto* ctrl = go->AddComponent<EMPlayerCtrl>();
  ctrl->_srcVideo = native;
  ctrl->_playVideoName = "Movie\\intro.mp4";
  ctrl->_onReadyCb = Callback("ready");
  ctrl->_firstFrameCb = Callback("first");
  ctrl->_onEndCb = Callback("end");
  ctrl->_errorCb = Callback("error");
  go->SetActive(true);
  driver->Step();  // started: loaded and listening
  EXPECT_EQ(native->loadedName(), "Movie/intro.mp4");

  const struct {
    // Plain function pointers to small lambdas, since FireResize and FireError need arguments that
    // a common method pointer could not carry.
    void (*fire)(VideoTexturePlayer&);
    const char* line;
    const char* calls;
  } table[] = {
      {[](VideoTexturePlayer& p) { p.FireReady(); }, "OnReady", "ready"},
      {[](VideoTexturePlayer& p) { p.FireFirstFrame(); }, "OnFirstFrameReady", "ready,first"},
      {[](VideoTexturePlayer& p) { p.FireResize(1280, 720); }, "OnResize", "ready,first"},
      {[](VideoTexturePlayer& p) { p.FireEnd(); }, "OnEnd", "ready,first,end"},
      {[](VideoTexturePlayer& p) { p.FireError(3, -1); }, "OnError", "ready,first,end,error"},
  };
  // The list grows from row to row, except at OnResize: that event writes its log line but reaches
  // no Lua callback.
  for (const auto& row : table) {
    log.Clear();
    row.fire(*native);
    EXPECT_EQ(log.texts(), (std::vector<std::string>{row.line}));
    EXPECT_EQ(Calls(), row.calls) << row.line;
  }
  ctrl->_onEndCb = {};
  log.Clear();
  native->FireEnd();
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"OnEnd"})) << "an unset callback: the line alone";
  EXPECT_EQ(Calls(), "ready,first,end,error");

  ctrl->Play();
  ctrl->Pause();
  ctrl->Stop();
  ctrl->UnLoad();
  // An exact list: the one load from the start, then the four commands. The events fired above
  // sent nothing back to the player.
  EXPECT_EQ(native->calls(), (std::vector<std::string>{"Load Movie/intro.mp4", "Play", "Pause", "Stop", "UnLoad"}));

  platform::Object::DestroyImmediate(ctrl);
  EXPECT_EQ(native->OnReady.count() + native->OnEnd.count() + native->OnVideoError.count() +
                native->OnVideoFirstFrameReady.count() + native->OnResize.count(),
            0)
      << "the subscriptions end with the component";

  // An empty name loads nothing; one that climbs out is refused.
  for (const char* name : {"", "..\\..\\x.mp4"}) {
    GameObject* other = GameObject::Create("em2");
    auto* p2 = other->AddComponent<VideoTexturePlayer>();
    // Hidden after the player is added but before the controller, so that the controller is first
    // enabled with its settings in place.
    other->SetActive(false);
    auto* c2 = other->AddComponent<EMPlayerCtrl>();
    c2->_srcVideo = p2;
    c2->_playVideoName = name;
    other->SetActive(true);
    log.Clear();
    driver->Step();
    EXPECT_TRUE(p2->calls().empty()) << name;
    // An error is expected exactly when the name is not empty: an empty name is silent, the
    // climbing one is refused.
    EXPECT_EQ(log.Contains(LogType::Error, "refused"), std::string(name).size() > 0) << name;
    EXPECT_EQ(p2->OnReady.count(), 1) << "still drives a player a view set up";
  }
}

TEST_F(VideoPlayersTest, LuaSeesTheVideoControllers) {
  effects::RegisterBehavioursLua();
  // The fixture's own state existed before the registration above, so the test uses one made after
  // it.
  platform::lua::LuaState state;
  VideoPlayerCtrl* ctrl = MakeCtrl("intro.mp4");
  state.DoString(
      "function setup(c) c._videoName = 'intro.mp4' c.width = 320 c._asVolume = 0.25 "
      "c._initOverCb = function() done = true end c:Init() return c.height end");
  auto h = state.GetFunction("setup").CallResult(ctrl);
  // A Lua number comes back as a double. The height was not set by the script, so it is still 360
  // while the width became 320.
  EXPECT_EQ(std::get<double>(h), 360);
  EXPECT_EQ(ctrl->width, 320);
  ASSERT_NE(ctrl->videoPlayer(), nullptr);
  // The report runs the closure the script stored in _initOverCb, which sets the global read
  // below.
  ctrl->videoPlayer()->FinishPreparing();
  EXPECT_TRUE(platform::lua::testing::IsTrue(state, "done"));
}
