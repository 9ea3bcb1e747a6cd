// The playing side of the preview player on a small stage of its own: the
// player is armed directly (prepared list and clock fields), no staging.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "effects/Followers.h"
#include "platform/anim/Animation.h"
#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/gui/ImmediateGui.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "tools/battle_anim/PlayBattleAni.h"
#include "tools/battle_anim/PlayBattleAni_testing.h"
#include "tools/battle_anim/testing/StageKit.h"

using namespace Vexor::BattleAniEditor;
using platform::GameObject;
using platform::LogCapture;
using platform::LogType;
using platform::Quaternion;
using platform::Ref;
using platform::Transform;
using platform::Vector3;
using platform::anim::Animation;
using platform::anim::AnimationClip;
using platform::anim::WrapMode;
using A = PlayBattleAniTestAccess;

namespace {

// Each axis is compared on its own with a strict bound, so a difference of exactly eps already
// counts as different.
bool Near(Vector3 a, Vector3 b, float eps = 1e-4f) {
  return std::abs(a.x - b.x) < eps && std::abs(a.y - b.y) < eps && std::abs(a.z - b.z) < eps;
}
// The same rotation (q and -q included).
bool Same(Quaternion a, Quaternion b) {
  // For unit quaternions the dot product is the cosine of half the angle between them, so 1 and -1
  // both mean the same rotation. The 1e-5 margin lets through about half a degree. Both arguments
  // must be normalized.
  return std::abs(std::abs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w) - 1) < 1e-5f;
}

// A clip player on a new object with clips of the given names (2 seconds
// each; a name ending in "_loop" loops).
Animation* AddClipPlayer(GameObject* go, std::initializer_list<const char*> clips) {
  // The clip player starts silent: with playAutomatically off, whatever plays later was started by
  // the player under test or by the test itself.
  auto* ani = go->AddComponent<Animation>();
  ani->playAutomatically = false;
  for (const char* name : clips) {
    // The wrap mode comes from the name alone, so "idle_loop" loops and "attack" gets the default
    // mode. Renaming a clip here can change how PlayAni treats it.
    const bool loop = std::string_view(name).ends_with("_loop");
    ani->AddClip(AnimationClip::Create(name, 2.0f, loop ? WrapMode::Loop : WrapMode::Default), name);
  }
  return ani;
}

// Builds an event whose type code is taken from its own class, so code and concrete type can't
// disagree when ExcuteEvent picks the action. The other fields keep their defaults, which many
// tests lean on.
template <class E>
std::shared_ptr<E> Make(float startTime) {
  auto e = std::make_shared<E>();
  e->type = Value(E::kType);
  e->startTime = startTime;
  return e;
}

// The clip need not exist on the rig: PlayAni writes its log line for missing clips too, so names
// such as "a" or "never" serve as plain markers in the clock tests.
std::shared_ptr<CameraAniEvent> CameraClip(float startTime, const char* clip) {
  auto e = Make<CameraAniEvent>(startTime);
  e->clipName = clip;
  return e;
}

// The stage: an attacker, three defenders (the first is hurtMech), an
// assisting mecha, two camera rigs with offset holders, a map root and the
// stage root, each with a clip player where the player expects one.
class TimelineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::GlobalState::Reset();
    // One Step is one frame of 0.5 game seconds. Tests that need finer times replace the driver
    // with one of 0.125.
    driver = std::make_unique<platform::FixedStepDriver>(0.5);
    GameObject* go = GameObject::Create("Player");
    player = go->AddComponent<PlayBattleAni>();
    PlayBattleAni& p = *player;

    A::showGo(p) = GameObject::Create("ShowGo");
    A::mapRootGo(p) = GameObject::Create("MapRoot");
    A::atkMech(p) = A::showGo(p)->CreateChild("Atk");
    A::atkMechAni(p) = AddClipPlayer(A::atkMech(p).get(), {"attack", "idle_loop"});
    A::atkMech(p)->CreateChild("Bip001")->CreateChild("hand_R");
    for (int i = 0; i < 3; ++i) {
      GameObject* mech = A::showGo(p)->CreateChild("Hurt" + std::to_string(i));
      A::hurtMechs(p).push_back(mech);
      A::hurtMechAnis(p).push_back(AddClipPlayer(mech, {"hurt", "hurt_sky2"}));
    }
    // The single-defender fields refer to the same object and clip player as entry 0 of the lists.
    // SetActive and the multi-target events depend on that identity.
    A::hurtMech(p) = A::hurtMechs(p)[0];
    A::hurtMechAni(p) = A::hurtMechAnis(p)[0];
    A::suppyBeforeMech(p) = A::showGo(p)->CreateChild("Assist");
    A::suppyBeforeMechAni(p) = AddClipPlayer(A::suppyBeforeMech(p).get(), {"attack"});

    // Both cameras get the same chain, node, then "Offset", then "Rig". The two rigs share the
    // name "Rig", so a log line can't tell them apart; tests that care which one plays ask the
    // clip players directly.
    for (bool supply : {false, true}) {
      GameObject* node = A::showGo(p)->CreateChild(supply ? "SuppyCameraNode" : "CameraNode");
      GameObject* offset = node->CreateChild("Offset");
      GameObject* rig = offset->CreateChild("Rig");
      Animation* rigAni = AddClipPlayer(rig, {"cam_in", "cam_far"});
      (supply ? A::suppyCameraNode(p) : A::cameraNode(p)) = node;
      (supply ? A::suppyCameraOffsetNode(p) : A::cameraOffsetNode(p)) = offset;
      (supply ? A::suppyCameraAni(p) : A::weaponCameraAni(p)) = rigAni;
    }

    // Music and effects have separate sources on one object, so the calls recorded for one don't
    // mix with the other's.
    GameObject* audio = A::showGo(p)->CreateChild("AudioManager");
    A::bgmAudioSource(p) = audio->AddComponent<platform::audio::AudioSource>();
    A::soundAudioSource(p) = audio->AddComponent<platform::audio::AudioSource>();
    A::data(p) = std::make_shared<BattleAniData>();
  }
  void TearDown() override {
    // The driver goes before the global state is reset, the reverse of the order in SetUp.
    driver.reset();
    platform::GlobalState::Reset();
  }

  PlayBattleAni& P() { return *player; }
  // Puts the player in the state just before its clock starts: startPlay is set and playing is
  // not, so the next frame starts the clock and the one after it is the first that can run events.
  // The list is stored as given, without sorting. Calling it again restarts the clock.
  void Arm(EventList events, float totallTime) {
    A::aniEvents(P()) = std::move(events);
    A::totallTime(P()) = totallTime;
    A::startPlay(P()) = true;
    A::playing(P()) = false;
  }
  // The clip names the log shows played, "<object>,<clip>", in order.
  static std::vector<std::string> Played(const LogCapture& log) {
    std::vector<std::string> out;
    // The prefix "PlayAni:" has 8 characters, so "PlayAni:Rig,a" becomes "Rig,a". Lines that begin
    // with "PlayAniByTime:" don't match, because the colon must follow directly.
    for (const auto& r : log.records())
      if (r.text.starts_with("PlayAni:")) out.push_back(r.text.substr(8));
    return out;
  }

  // As a fixture member it is alive before SetUp and until after TearDown, so it also covers the
  // building and clearing of the stage.
  LogCapture quiet;  // the console stays quiet; tests read their own captures
  std::unique_ptr<platform::FixedStepDriver> driver;
  // A plain pointer to a component of the "Player" object; the fixture doesn't own it, and it must
  // not be used once that object is destroyed.
  PlayBattleAni* player = nullptr;
};

// ---- The clock.

TEST_F(TimelineTest, EventsRunFromTheSecondFrameAndTheEndIsTheFirstFrameAboveTheTotal) {
  // With frames of 0.5 and a total of 2.0 the clock reads 0.5, 1.0, 1.5, 2.0, 2.5. The event at
  // 2.5 lies past the total yet falls in the ending frame, while the one at 5.0 is out of reach.
  Arm({CameraClip(0, "a"), CameraClip(0, "b"), CameraClip(1.0f, "c"), CameraClip(2.5f, "e"),
       CameraClip(5.0f, "never")},
      2.0f);
  LogCapture log(false);
  driver->Step();
  EXPECT_TRUE(P().startPlayState());
  EXPECT_TRUE(P().playingState()) << "the first frame starts the clock";
  EXPECT_TRUE(Played(log).empty()) << "and runs nothing";

  driver->Step();  // elapsed 0.5
  EXPECT_EQ(Played(log), (std::vector<std::string>{"Rig,a", "Rig,b"})) << "same time: list order, one frame";
  EXPECT_EQ(P().preparedEvents().size(), 3u) << "what ran is removed";

  driver->Step();  // 1.0
  // "c" starts at 1.0 and runs in the frame that reads 1.0, so an event is due as soon as the
  // elapsed time equals its start time.
  EXPECT_EQ(Played(log).size(), 3u);
  driver->Step(2);  // 1.5, 2.0
  EXPECT_TRUE(P().startPlayState()) << "an elapsed time of exactly the total does not end it";
  EXPECT_FALSE(log.Contains("PlayEnd"));

  driver->Step();  // 2.5
  EXPECT_FALSE(P().startPlayState());
  EXPECT_FALSE(P().playingState());
  const auto texts = log.texts();
  // Guards the index size() - 2 below, which would wrap around on a shorter log.
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[texts.size() - 2], "PlayAni:Rig,e") << "the frame's due events run before the end";
  EXPECT_EQ(texts.back(), "PlayEnd");
  EXPECT_TRUE(log.Contains(LogType::Warning, "PlayEnd"));

  driver->Step(10);
  EXPECT_EQ(Played(log).size(), 4u) << "an event beyond the end never runs";
  // Ending doesn't clear the list: the event at 5.0 is still in it, and only the stopped clock
  // keeps it from running.
  ASSERT_EQ(P().preparedEvents().size(), 1u);
}

TEST_F(TimelineTest, StartingTheClockStartsTheMusicWhenAsked) {
  auto bgm = platform::AudioClip::Create("bgm", 60);
  // The clip is registered under the name GetBgmAssetName derives from type 3, the same name the
  // player has to look up when its clock starts.
  A::soundAssetDic(P())[PlayBattleAni::GetBgmAssetName(3)] = bgm.get();
  A::mBattleAniBgmType(P()) = 3;
  A::mIsOpenBgm(P()) = false;
  Arm({}, 10);
  // Two frames cover both the start of the clock and the first running frame, so music begun in
  // either would show up in the recorded calls.
  driver->Step(2);
  EXPECT_TRUE(A::bgmAudioSource(P())->calls().empty());

  A::mIsOpenBgm(P()) = true;
  // Arming again clears playing, which makes the next frame a clock start once more; the music is
  // tied to that moment.
  Arm({}, 10);
  driver->Step();
  EXPECT_EQ(A::bgmAudioSource(P())->clip.get(), bgm.get());
  EXPECT_TRUE(A::bgmAudioSource(P())->isPlaying());

  // Without this Stop the music from the previous part would still be playing and the check below
  // could not tell whether the clock had started any.
  A::bgmAudioSource(P())->Stop();
  A::mBattleAniBgmType(P()) = 4;  // nothing loaded under its name
  Arm({}, 10);
  driver->Step();
  EXPECT_FALSE(A::bgmAudioSource(P())->isPlaying());
}

TEST_F(TimelineTest, TheLabelShowsTheElapsedTimeCutToTwoDecimalsWhileRunning) {
  // 0.125 and its multiples are exact in binary, so the third running frame reads exactly 0.375.
  // Cutting gives 0.37 where rounding would give 0.38, which is the difference checked below.
  driver = std::make_unique<platform::FixedStepDriver>(0.125);
  std::vector<float> told;
  A::mSimulateAction(P()) = [&](float t) { told.push_back(t); };
  auto labels = [] {
    std::vector<platform::gui::GuiRecorder::Control> out;
    // Reads what the most recent GUI pass drew and keeps only the labels, so it has to be called
    // after the Step of interest.
    for (const auto& c : platform::gui::GuiRecorder::LastPass())
      if (c.kind == platform::gui::GuiRecorder::Control::Kind::Label) out.push_back(c);
    return out;
  };
  driver->Step();
  EXPECT_TRUE(labels().empty()) << "idle: nothing drawn";
  EXPECT_TRUE(told.empty());

  Arm({}, 10);
  driver->Step(4);  // armed, then 0.125, 0.25, 0.375
  const auto shown = labels();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].text, "0.37") << "cut, not rounded";
  ASSERT_TRUE(shown[0].rect.has_value());
  EXPECT_EQ(shown[0].rect->width, 100);
  EXPECT_EQ(shown[0].rect->height, 50);
  EXPECT_EQ(shown[0].color, (platform::Color{0, 0, 1, 1}));
  // The label is drawn in blue, but the shared GUI color must be white again afterwards, or later
  // controls would inherit the blue.
  EXPECT_EQ(platform::gui::GUI::color, platform::Color::white());
  ASSERT_FALSE(told.empty());
  EXPECT_FLOAT_EQ(told.back(), 0.375f) << "the callback gets the unrounded time";
}

TEST_F(TimelineTest, NullEntriesAndCodesWithoutAnActionRunNothingAndAreDropped) {
  // The valid clip comes last on purpose: it only plays if the null entry and the unknown code
  // 4242 before it don't stop the pass through the list.
  Arm({nullptr, BaseEvent::NewEvent(4242, 0), CameraClip(0, "a")}, 1);
  LogCapture log(false);
  // The first frame starts the clock, the second reads 0.5 and takes all three entries, which are
  // due at 0 or null.
  driver->Step(2);
  EXPECT_EQ(Played(log), (std::vector<std::string>{"Rig,a"}));
  EXPECT_TRUE(P().preparedEvents().empty()) << "null entries are dropped too";
}

// ---- Helpers.

TEST_F(TimelineTest, SetActiveOnTheFirstDefenderSwitchesEveryDefender) {
  for (auto& m : A::hurtMechs(P())) m->SetActive(false);
  P().SetActive(A::hurtMech(P()).get(), true);
  for (auto& m : A::hurtMechs(P())) EXPECT_TRUE(m->activeSelf());

  // Only the first defender's own state decides whether anything happens. It is still active here,
  // so the call returns without reaching the second, which stays off.
  A::hurtMechs(P())[1]->SetActive(false);
  P().SetActive(A::hurtMech(P()).get(), true);
  EXPECT_FALSE(A::hurtMechs(P())[1]->activeSelf()) << "already active itself: nothing";

  P().SetActive(A::atkMech(P()).get(), false);
  EXPECT_FALSE(A::atkMech(P())->activeSelf());
  // The spread to all defenders belongs to the first defender only; switching the attacker leaves
  // them alone.
  EXPECT_TRUE(A::hurtMech(P())->activeSelf());
  // A null object must be accepted without effect.
  P().SetActive(nullptr, true);
}

TEST_F(TimelineTest, PlayAniRestartsOnlyWhenAskedOrLoopingAndPlayAniByTimeSetsTheSpeed) {
  Animation* ani = A::atkMechAni(P()).get();
  // Each row starts from a clip playing at time 1.0 with speed 3. A kept time of 1.0 means
  // playback went on, 0.0 means it was rewound. The speed returns to 1 either way, so an earlier
  // timed play can't leak into a normal one.
  const struct {
    const char* clip;
    bool playSoon;
    float expectedTime;  // of a state that was at 1.0 and playing
  } rows[] = {
      {"attack", false, 1.0f},
      {"attack", true, 0.0f},
      {"idle_loop", false, 0.0f},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.clip);
    ASSERT_TRUE(ani->Play(row.clip));
    ani->GetState(row.clip)->time = 1.0f;
    ani->GetState(row.clip)->speed = 3;
    P().PlayAni(ani, row.clip, row.playSoon);
    EXPECT_TRUE(ani->IsPlaying(row.clip));
    EXPECT_FLOAT_EQ(ani->GetState(row.clip)->time, row.expectedTime);
    EXPECT_FLOAT_EQ(ani->GetState(row.clip)->speed, 1);
  }

  LogCapture log(false);
  // The speed is clip length over wanted time, here 2 / 0.5 = 4.
  P().PlayAniByTime(ani, "attack", 0.5f);
  EXPECT_FLOAT_EQ(ani->GetState("attack")->speed, 4) << "a 2-second clip in half a second";
  EXPECT_TRUE(log.Contains(LogType::Warning, "PlayAniByTime:Atk,attack,0.5"));
  // A zero or negative time has no usable speed, so nothing plays. The Stop in each pass makes
  // sure a clip left running from before can't hide that.
  for (float t : {-1.0f, 0.0f}) {
    ani->Stop();
    P().PlayAniByTime(ani, "attack", t);
    EXPECT_FALSE(ani->isPlaying()) << t;
  }
  // The log line is written before it is known whether the clip exists, so a missing name still
  // shows up in the log while nothing plays.
  P().PlayAni(ani, "missing", false);
  EXPECT_TRUE(log.Contains(LogType::Warning, "PlayAni:Atk,missing"));
  EXPECT_FALSE(ani->isPlaying());
  P().PlayAni(nullptr, "attack", false);
}

TEST_F(TimelineTest, GetAllNodeAndSetRenderComActive) {
  GameObject* mech = A::atkMech(P()).get();
  GameObject* hand = mech->transform()->Find("Bip001/hand_R")->gameObject();
  // A second "hand_R" sits under "weapon" and is inactive, so the search has to look below every
  // child and must not skip inactive objects.
  GameObject* hidden = mech->CreateChild("weapon");
  hidden->CreateChild("hand_R")->SetActive(false);
  const auto found = PlayBattleAni::GetAllNode(mech->transform(), "hand_R");
  ASSERT_EQ(found.size(), 2u) << "inactive ones included";
  EXPECT_EQ(found[0], hand->transform()) << "hierarchy order";
  // An empty name gives an empty result instead of matching everything.
  EXPECT_TRUE(PlayBattleAni::GetAllNode(mech->transform(), "").empty());
  EXPECT_EQ(PlayBattleAni::GetAllNode(mech->transform(), "Atk").size(), 1u) << "the root counts";

  // Three renderers cover three cases: one deep under "Bip001", one skinned on a direct child, and
  // a plain one on the child "weapon". Only the first two belong to what SetRenderComActive
  // switches.
  auto* body = hand->AddComponent<platform::render::MeshRenderer>();
  GameObject* skin = mech->CreateChild("skin");
  auto* skinned = skin->AddComponent<platform::render::SkinnedMeshRenderer>();
  auto* weapon = hidden->AddComponent<platform::render::MeshRenderer>();
  PlayBattleAni::SetRenderComActive(mech, false);
  EXPECT_FALSE(body->enabled()) << "under Bip001";
  EXPECT_FALSE(skinned->enabled()) << "a child with a skinned mesh";
  EXPECT_TRUE(weapon->enabled()) << "other children keep theirs";
  EXPECT_TRUE(hand->activeSelf()) << "objects stay active";
  PlayBattleAni::SetRenderComActive(mech, true);
  EXPECT_TRUE(body->enabled());
  PlayBattleAni::SetRenderComActive(nullptr, true);
}

// ---- Code 1 and code 2.

TEST_F(TimelineTest, CameraClipsPlayOnTheChosenRigAndActivateIt) {
  // The rig starts switched off, so the event has to activate it as well as play the clip.
  A::suppyCameraAni(P())->gameObject()->SetActive(false);
  auto e = CameraClip(0, "cam_in");
  e->isSuppyCamera = true;
  P().ExcuteEvent(e.get());
  EXPECT_TRUE(A::suppyCameraAni(P())->gameObject()->activeSelf());
  EXPECT_TRUE(A::suppyCameraAni(P())->IsPlaying("cam_in"));
  EXPECT_FALSE(A::weaponCameraAni(P())->isPlaying());
  // A null event must simply do nothing.
  P().ExcuteEvent(nullptr);
}

TEST_F(TimelineTest, MechaClipsByMechaTypeTargetsAndCutScene) {
  // Mecha type 1 is the attacker, 2 the defenders, 3 the assisting mecha; 0 and 4 match nobody.
  // isMulTarget widens type 2 to all three defenders in normal play only: the SupplyAtk row has it
  // set and still plays on Hurt0 alone.
  const struct {
    AniDataType kind;
    int32_t mechaType;
    bool isMulTarget;
    std::vector<std::string> played;
  } rows[] = {
      {AniDataType::Normal, 1, false, {"Atk"}},
      {AniDataType::Normal, 2, false, {"Hurt0"}},
      {AniDataType::Normal, 2, true, {"Hurt0", "Hurt1", "Hurt2"}},
      {AniDataType::Normal, 3, true, {"Assist"}},
      {AniDataType::Normal, 4, false, {}},
      {AniDataType::SupplyAtk, 1, false, {"Atk"}},
      {AniDataType::SupplyAtk, 2, true, {"Hurt0"}},
      {AniDataType::SupplyDefend, 3, false, {"Assist"}},
      {AniDataType::SupplyDefend, 0, false, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(row.kind) << "/" << row.mechaType << "/" << row.isMulTarget);
    A::aniDataType(P()) = row.kind;
    auto e = Make<MechaAniEvent>(0);
    e->clipName = row.mechaType == 3 || row.mechaType == 1 ? "attack" : "hurt";
    e->mechaType = row.mechaType;
    e->isMulTarget = row.isMulTarget;
    // A fresh capture for each row keeps the lines of earlier rows out of the comparison.
    LogCapture log(false);
    P().ExcuteEvent(e.get());
    std::vector<std::string> played;
    // Cuts the line at the comma, so "Hurt1,hurt" leaves "Hurt1": the rows name objects, not
    // clips.
    for (const auto& line : Played(log)) played.push_back(line.substr(0, line.find(',')));
    EXPECT_EQ(played, row.played);
  }
}

TEST_F(TimelineTest, ASupplyCutSceneIgnoresTimedPlayAndMoves) {
  // In the supply cut scene the same event plays at speed 1 and leaves the attacker at the origin,
  // although it asks for a half-second play and a move to x = 9.
  A::aniDataType(P()) = AniDataType::SupplyAtk;
  auto e = Make<MechaAniEvent>(0);
  e->clipName = "attack";
  e->mechaType = 1;
  e->isPlayByTime = true;
  e->playTime = 0.5f;
  e->isMove = true;
  e->posToX = 9;
  P().ExcuteEvent(e.get());
  EXPECT_FLOAT_EQ(A::atkMechAni(P())->GetState("attack")->speed, 1);
  EXPECT_EQ(A::atkMech(P())->transform()->position(), Vector3{});

  // The identical event in normal play now takes effect in full: the inactive attacker is switched
  // on, the speed becomes 2 / 0.5 = 4, and the move is carried out.
  A::aniDataType(P()) = AniDataType::Normal;
  A::atkMech(P())->SetActive(false);
  P().ExcuteEvent(e.get());
  EXPECT_TRUE(A::atkMech(P())->activeSelf());
  EXPECT_FLOAT_EQ(A::atkMechAni(P())->GetState("attack")->speed, 4);
  EXPECT_EQ(A::atkMech(P())->transform()->position(), (Vector3{9, 0, 0})) << "moveTime 0: a jump";
}

TEST_F(TimelineTest, OnlyTheLastHurtSky2ClipSounds) {
  auto sound = platform::AudioClip::Create("hurt_sky2", 1);
  A::soundAssetDic(P())["hurt_sky2"] = sound.get();
  // The sound needs two things at once: the clip is "hurt_sky2" and the event's start time equals
  // this stored time. Each of the first two rows fails one of them.
  A::lastPlayHurtSky2Time(P()) = 1.5f;
  const struct {
    const char* clip;
    float startTime;
    bool sounds;
  } rows[] = {{"hurt_sky2", 0.5f, false}, {"hurt", 1.5f, false}, {"hurt_sky2", 1.5f, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.clip << "@" << row.startTime);
    auto e = Make<MechaAniEvent>(row.startTime);
    e->clipName = row.clip;
    e->mechaType = 2;
    // The source's call list grows over all rows, so each row compares against the count taken
    // just before its event.
    const size_t before = A::soundAudioSource(P())->calls().size();
    P().ExcuteEvent(e.get());
    const auto& calls = A::soundAudioSource(P())->calls();
    EXPECT_EQ(calls.size() - before, row.sounds ? 1u : 0u);
    if (row.sounds) {
      EXPECT_EQ(calls.back(), "PlayOneShot:hurt_sky2");
    }
  }
  // With the dictionary empty the event meets both conditions but finds no sound. The total stays
  // at the one call from the last row above.
  A::soundAssetDic(P()).clear();
  auto e = Make<MechaAniEvent>(1.5f);
  e->clipName = "hurt_sky2";
  e->mechaType = 2;
  P().ExcuteEvent(e.get());
  EXPECT_EQ(A::soundAudioSource(P())->calls().size(), 1u) << "no sound loaded: none plays";
}

TEST_F(TimelineTest, AMoveWithDefaultCurvesIsLinearOverItsGameTime) {
  driver = std::make_unique<platform::FixedStepDriver>(0.125);
  GameObject* mech = A::atkMech(P()).get();
  // The parent stands at x = 100, so world and local positions differ by 100 and the checks show
  // which of the two a move writes.
  A::showGo(P())->transform()->set_position({100, 0, 0});
  auto e = Make<MechaAniEvent>(0);
  e->clipName = "attack";
  e->mechaType = 1;
  e->isMove = true;
  // Half a second is four frames of 0.125, so going from 0 to 8 advances x by 2 each frame: 2, 4,
  // 6, 8. The loop runs two frames longer to show that the mecha then stays put.
  e->moveTime = 0.5f;
  e->posFromX = 0;
  e->posToX = 8;
  e->posFromY = 2;
  e->posToY = 2;
  P().ExcuteEvent(e.get());
  std::vector<float> xs;
  for (int i = 0; i < 6; ++i) {
    driver->Step();
    xs.push_back(mech->transform()->position().x);
  }
  EXPECT_NEAR(xs[0], 2, 1e-3);
  EXPECT_NEAR(xs[1], 4, 1e-3);
  EXPECT_NEAR(xs[2], 6, 1e-3);
  EXPECT_NEAR(xs[3], 8, 1e-3);
  EXPECT_NEAR(xs[5], 8, 1e-3) << "stays at the end";
  EXPECT_FLOAT_EQ(mech->transform()->position().y, 2) << "world positions by default";

  // Local, and a second move replaces the running one.
  e->isMoveLocal = true;
  // Two moves start with no frame between them, one toward local x = -4 and one toward 4. Five
  // frames are 0.625 seconds, longer than the move, and the mecha ends at 4, so the first move no
  // longer writes its position.
  e->posFromX = 0;
  e->posToX = -4;
  P().ExcuteEvent(e.get());
  e->posToX = 4;
  P().ExcuteEvent(e.get());
  driver->Step(5);
  EXPECT_TRUE(Near(mech->transform()->localPosition(), {4, 2, 0}));

  // Opposed: both ends are offsets from where the mecha stands.
  e->isOpposeMove = true;
  e->isMoveLocal = true;  // ignored for an opposed move
  // With no duration the mecha jumps straight to the end. It stands at world x = 104, the parent's
  // 100 plus local 4, and the offset of 1 takes it to 105.
  e->moveTime = 0;
  e->posFromX = 0;
  e->posToX = 1;
  // As an offset, 0 keeps the height of 2; the earlier value of 2 would now add to it.
  e->posToY = 0;
  P().ExcuteEvent(e.get());
  EXPECT_TRUE(Near(mech->transform()->position(), {105, 2, 0}));
}

TEST_F(TimelineTest, AMechaDestroyedDuringItsMoveEndsTheMoveQuietly) {
  auto e = Make<MechaAniEvent>(0);
  e->clipName = "attack";
  e->mechaType = 1;
  e->isMove = true;
  // The move takes two frames of 0.5 and the mecha is destroyed after the first, so the running
  // move must notice the missing object by itself.
  e->moveTime = 1.0f;
  e->posToX = 8;
  P().ExcuteEvent(e.get());
  driver->Step();
  platform::Object::Destroy(A::atkMech(P()).get());
  driver->Step(4);
  EXPECT_FALSE(A::atkMech(P()));
  P().ExcuteEvent(e.get());  // every handle reads null now
}

// ---- Code 3, code 5 and code 6.

TEST_F(TimelineTest, TerrainChangesDeriveTheAttackGeometry) {
  // atkZW and hurtZW are the terrains before the event, mechaType says whose terrain changes (1
  // attacker, 2 defender), zwType is the new one, and expected is the resulting atkType. Codes 1,
  // 2 and 3 are sky, ground and sea.
  struct Case {
    int32_t atkZW, hurtZW, mechaType, zwType, expected;
  };
  // Marks rows where no geometry fits and atkType must keep its old value.
  const int32_t kKeep = -1;
  // The diff is the defender's code minus the attacker's after the change, and the attacker's
  // terrain matters too. A diff of 1 from sky (1 to 2) gives Down, while the same diff from ground
  // (2 to 3) gives LandSea.
  const Case cases[] = {
      {2, 2, 2, 3, 7},      // Ground -> Sea: LandSea
      {2, 2, 1, 3, 6},      // Sea -> Ground: SeaLand
      {1, 1, 2, 3, 1},      // Sky -> Sea, diff 2: Sky
      {3, 3, 1, 1, 1},      // Sky -> Sea: diff 2
      {2, 2, 1, 2, 3},      // Ground -> Ground: Same
      {1, 2, 2, 1, 3},      // Sky -> Sky: Same
      {3, 2, 2, 3, 8},      // Sea -> Sea: SeaSea
      {1, 1, 2, 2, 2},      // Sky -> Ground: Down
      {2, 2, 2, 1, 4},      // Ground -> Sky: Up
      {3, 3, 2, 1, 5},      // Sea -> Sky, diff -2: Sea
      {1, 1, 2, 7, kKeep},  // diff 6: no geometry
      {3, 3, 2, 7, kKeep},  // diff 4
      {1, 1, 2, 0, kKeep},  // diff -1 from Sky
      {3, 3, 2, 4, kKeep},  // diff 1 from Sea
      {1, 1, 0, 5, 3},      // mechaType 0 sets nothing; the pair Sky/Sky is Same
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.atkZW << "/" << c.hurtZW << " type " << c.mechaType << " zw "
                                      << c.zwType);
    A::atkZW(P()) = c.atkZW;
    A::hurtZW(P()) = c.hurtZW;
    // 42 is none of the expected results, so a value left alone can be told from one that was
    // derived again.
    A::atkType(P()) = 42;
    auto e = Make<MechaZWChange>(0);
    e->mechaType = c.mechaType;
    e->zwType = c.zwType;
    P().ExcuteEvent(e.get());
    EXPECT_EQ(A::atkType(P()), c.expected == kKeep ? 42 : c.expected);
    // Only the side named by mechaType takes the new terrain, even when the pair that results has
    // no geometry.
    EXPECT_EQ(A::atkZW(P()), c.mechaType == 1 ? c.zwType : c.atkZW);
    EXPECT_EQ(A::hurtZW(P()), c.mechaType == 2 ? c.zwType : c.hurtZW);
  }
}

TEST_F(TimelineTest, TheSameGeometryAgainLeavesTheNodesWhereTheyAre) {
  A::atkNode(P()) = A::showGo(P())->CreateChild("AtkNode");
  A::hurtNode(P()) = A::showGo(P())->CreateChild("HurtNode");
  A::data(P())->isMeAtk = true;
  A::atkZW(P()) = A::hurtZW(P()) = 2;
  // The stored geometry already matches the ground/ground pair, so the first event derives Same
  // again and finds no change.
  A::atkType(P()) = Value(BatttleAniAtkType::Same);
  auto e = Make<MechaZWChange>(0);
  e->mechaType = 2;
  e->zwType = 2;
  // A position no placement is expected to produce; if it survives, the nodes weren't touched.
  A::atkNode(P())->transform()->set_localPosition({7, 7, 7});
  P().ExcuteEvent(e.get());
  EXPECT_EQ(A::atkNode(P())->transform()->localPosition(), (Vector3{7, 7, 7})) << "Same again: not re-placed";

  e->zwType = 1;  // the defender takes off: Up
  P().ExcuteEvent(e.get());
  EXPECT_EQ(A::atkType(P()), Value(BatttleAniAtkType::Up));
  const Vector3 atkAt = A::atkNode(P())->transform()->localPosition();
  const Vector3 hurtAt = A::hurtNode(P())->transform()->localPosition();
  EXPECT_NE(atkAt, (Vector3{7, 7, 7})) << "a new geometry re-places the nodes";
  // Only the relation is checked, not exact coordinates, so the placement values can be tuned
  // without touching this test.
  EXPECT_GT(hurtAt.y, atkAt.y) << "the defender is now above the attacker";
}

TEST_F(TimelineTest, TheBattleAreaFollowsTheSideAndTheTurnedScene) {
  Vexor::BattleAniEditor::testing::StageKit kit;
  auto configs = kit.ConfigMap(R"(return { [1] = {
      sky = { "0,30,0" }, land = { "1,0,2" }, sea = { "0,-30,0" },
      enemysky = { "5,40,5" }, enemyland = { "-1,0,-2" }, enemysea = { "0,-20,0" } } })");
  A::battleSceneTb(P()) = configs.at(1);
  A::atkZW(P()) = 2;  // land
  A::hurtZW(P()) = 1;  // sky
  Transform* root = A::mapRootGo(P())->transform();
  // The map root goes so that the zone's stand point is at the origin.
  const struct {
    // Area type 1 takes the attacker's terrain and 2 the defender's. isMeAtk then decides whether
    // that fighter uses the plain or the "enemy" stand point. The root goes to the negated point:
    // land "1,0,2" gives (-1, 0, -2). When the scene is turned by 180 degrees, x and z flip sign
    // to (1, 0, 2) and the height keeps its value.
    int32_t areaType;
    bool isMeAtk, isTurnScene;
    Vector3 position;
    float yaw;
  } rows[] = {
      {1, true, false, {-1, 0, -2}, 0},     // the attacker's land, my side
      {1, false, false, {1, 0, 2}, 0},      // the attacker is the enemy
      {2, true, false, {-5, -40, -5}, 0},   // the defender's sky, the enemy's
      {2, false, false, {0, -30, 0}, 0},    // the defender's sky, mine
      {1, true, true, {1, 0, 2}, 180},      // turned: x and z mirrored, yawed
      {2, true, true, {5, -40, 5}, 180},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.areaType << "/" << row.isMeAtk << "/" << row.isTurnScene);
    A::data(P())->isMeAtk = row.isMeAtk;
    A::isTurnScene(P()) = row.isTurnScene;
    // Starting from a yaw of 45 shows that the event sets the rotation outright, also in the rows
    // where the result is 0.
    root->set_rotation(Quaternion::Euler(0, 45, 0));
    auto e = Make<ChangeBattleAreaEvent>(0);
    e->areaType = row.areaType;
    P().ExcuteEvent(e.get());
    EXPECT_TRUE(Near(root->position(), row.position));
    EXPECT_TRUE(Same(root->rotation(), Quaternion::Euler(0, row.yaw, 0)));
  }
  root->set_position({3, 3, 3});
  auto e = Make<ChangeBattleAreaEvent>(0);
  e->areaType = 3;
  P().ExcuteEvent(e.get());
  EXPECT_EQ(root->position(), (Vector3{3, 3, 3})) << "another area type: nothing";
  A::mapRootGo(P()) = nullptr;
  e->areaType = 1;
  P().ExcuteEvent(e.get());  // no map root: nothing
  // The kit is a local and ends with this test body, while the player lives on until TearDown. The
  // player's hold on the Lua table has to be dropped while that state still exists.
  A::battleSceneTb(P()) = {};  // the kit's Lua state goes first
}

TEST_F(TimelineTest, ShowOrHideNodesOrBodiesByNodeType) {
  auto* uiCam = GameObject::Create("UICamera")->AddComponent<platform::render::Camera>();
  P().uiCamera = uiCam;
  uiCam->gameObject()->CreateChild("hud");
  // Every defender gets its own inactive "fx" node, so the checks show exactly which of them the
  // event reached.
  for (auto& mech : A::hurtMechs(P())) mech->CreateChild("fx")->SetActive(false);
  auto e = Make<EnableEvent>(0);

  e->nodeType = 2;
  e->nodeName = "fx";
  e->enable = true;
  P().ExcuteEvent(e.get());
  EXPECT_TRUE(A::hurtMechs(P())[0]->transform()->Find("fx")->gameObject()->activeSelf());
  EXPECT_FALSE(A::hurtMechs(P())[1]->transform()->Find("fx")->gameObject()->activeSelf()) << "the first only";
  e->isMulTarget = true;
  P().ExcuteEvent(e.get());
  for (auto& mech : A::hurtMechs(P())) EXPECT_TRUE(mech->transform()->Find("fx")->gameObject()->activeSelf());

  e->isMulTarget = false;
  // Node type 4 looks for the name below the UI camera.
  e->nodeType = 4;
  e->nodeName = "hud";
  e->enable = false;
  P().ExcuteEvent(e.get());
  EXPECT_FALSE(uiCam->transform()->Find("hud")->gameObject()->activeSelf());

  auto* body = A::atkMech(P())->transform()->Find("Bip001")->gameObject()->AddComponent<platform::render::MeshRenderer>();
  // nodeName still reads "hud" and enable is still false. The attacker has no such node, so with
  // ignoreNode set the name plays no part and the flag goes to the body's renderers.
  e->nodeType = 1;
  e->ignoreNode = true;
  P().ExcuteEvent(e.get());
  EXPECT_FALSE(body->enabled()) << "ignoreNode: the body's renderers";
  EXPECT_TRUE(A::atkMech(P())->transform()->Find("Bip001")->gameObject()->activeSelf());

  // enable is still false and the name is that of the stage root, so a wrong lookup that landed
  // there would switch it off and be seen.
  for (int32_t nodeType : {3, 6, 0}) {
    e->nodeType = nodeType;
    e->ignoreNode = false;
    e->nodeName = "ShowGo";
    P().ExcuteEvent(e.get());
    EXPECT_TRUE(A::showGo(P())->activeSelf()) << nodeType << " has no target";
  }
}

TEST_F(TimelineTest, TransformsByNodeTypeLocalOrWorldWithTheDefendersOffset) {
  // With the stage root at x = 10, an event position of x = 1 ends at world 11 when read as local,
  // and at local -9 when read as world.
  A::showGo(P())->transform()->set_position({10, 0, 0});
  // The offset is added for the defender only, which is why z is 3 in the type 2 rows and 0 in the
  // others.
  A::hurtMechaOffset(P()) = {0, 0, 3};
  const struct {
    int32_t nodeType;
    const char* nodeName;
    bool isLocal;
    // A function pointer rather than an object, because the node is looked up afresh for each row;
    // it works since the lambdas capture nothing.
    GameObject* (*node)(PlayBattleAni&);
    Vector3 local, world;
  } rows[] = {
      {1, "hand_R", true,
       [](PlayBattleAni& p) { return p.GetNode(A::atkMech(p)->transform(), "hand_R")->gameObject(); },
       {1, 2, 0}, {11, 2, 0}},
      {1, "", false, [](PlayBattleAni& p) { return A::atkMech(p).get(); }, {-9, 2, 0}, {1, 2, 0}},
      {2, "", true, [](PlayBattleAni& p) { return A::hurtMech(p).get(); }, {1, 2, 3}, {11, 2, 3}},
      {2, "", false, [](PlayBattleAni& p) { return A::hurtMech(p).get(); }, {-9, 2, 3}, {1, 2, 3}},
      {5, "Offset", true, [](PlayBattleAni& p) { return A::cameraOffsetNode(p).get(); }, {1, 2, 0}, {11, 2, 0}},
      {6, "", true, [](PlayBattleAni& p) { return A::showGo(p).get(); }, {1, 2, 0}, {1, 2, 0}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::Message() << row.nodeType << " " << row.nodeName << " " << row.isLocal);
    // The type 6 row moves the stage root itself, so its position and scale are set back for each
    // row. The rotation isn't, which is why that row comes last: a root yawed by 90 degrees would
    // swing the world positions of later rows.
    A::showGo(P())->transform()->set_localPosition({10, 0, 0});
    A::showGo(P())->transform()->set_localScale(Vector3::one());
    GameObject* node = row.node(P());
    // Starts the node away from every expected position, so an event that does nothing can't pass.
    node->transform()->set_localPosition({5, 5, 5});
    auto e = Make<TransformEvent>(0);
    e->nodeType = row.nodeType;
    e->nodeName = row.nodeName;
    e->isLocal = row.isLocal;
    e->isChangePos = e->isChangeRotate = e->isChangeScale = true;
    e->posX = 1;
    e->posY = 2;
    e->rotateY = 90;
    e->scaleX = e->scaleY = e->scaleZ = 1;
    P().ExcuteEvent(e.get());
    EXPECT_TRUE(Near(node->transform()->localPosition(), row.local));
    EXPECT_TRUE(Near(node->transform()->position(), row.world));
    EXPECT_TRUE(Same(node->transform()->rotation(), Quaternion::Euler(0, 90, 0)));
  }

  GameObject* hand = P().GetNode(A::atkMech(P())->transform(), "hand_R")->gameObject();
  hand->transform()->set_localPosition({5, 5, 5});
  auto e = Make<TransformEvent>(0);
  e->nodeType = 1;
  e->nodeName = "hand_R";
  e->isLocal = true;
  // Position and rotation flags stay off, so only the scale may change. The y and z scales keep
  // the event's defaults, which give 1.
  e->isChangeScale = true;
  e->scaleX = 2;
  P().ExcuteEvent(e.get());
  EXPECT_EQ(hand->transform()->localPosition(), (Vector3{5, 5, 5})) << "only what is asked changes";
  EXPECT_EQ(hand->transform()->localScale(), (Vector3{2, 1, 1}));
  // An unknown name and two types without a target. The scale of 7 must turn up nowhere: the last
  // checks show that a missing node doesn't fall back to the mecha itself.
  for (auto [nodeType, name] : {std::pair{1, "missing"}, std::pair{3, ""}, std::pair{0, ""}}) {
    e->nodeType = nodeType;
    e->nodeName = name;
    e->scaleX = 7;
    P().ExcuteEvent(e.get());
  }
  EXPECT_EQ(hand->transform()->localScale(), (Vector3{2, 1, 1}));
  EXPECT_EQ(A::atkMech(P())->transform()->localScale(), Vector3::one());
}

// ---- Code 8 and code 9.

TEST_F(TimelineTest, FollowGrabsTheDefenderByAnAttackerNodeAndPutDownReleasesIt) {
  LogCapture log(false);
  auto follow = Make<FollowNodeEvent>(0);
  follow->eType = 1;
  follow->nodeName = "hand_R";
  follow->posX = 1;
  follow->rotateY = 90;
  P().ExcuteEvent(follow.get());
  // The follower component sits on the defender and points at the attacker's hand, so the grabbed
  // mecha trails the node without being re-parented to it.
  auto* f = A::hurtMech(P())->GetComponent<FollowNode>();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->parentNode.get(), A::atkMech(P())->transform()->Find("Bip001/hand_R"));
  EXPECT_EQ(f->offsetPos, (Vector3{1, 0, 0}));
  EXPECT_EQ(f->offsetRotate, (Vector3{0, 90, 0}));
  EXPECT_TRUE(log.Contains(LogType::Warning, "FollowStart"));

  auto putDown = Make<FollowNodeEvent>(1);
  putDown->eType = 2;
  P().ExcuteEvent(putDown.get());
  // A frame runs before the check, so a removal that takes effect only at the end of the frame is
  // counted too.
  driver->Step();
  EXPECT_EQ(A::hurtMech(P())->GetComponent<FollowNode>(), nullptr);
  P().ExcuteEvent(putDown.get());  // nothing to release

  follow->nodeName = "no_such_node";
  P().ExcuteEvent(follow.get());
  f = A::hurtMech(P())->GetComponent<FollowNode>();
  ASSERT_NE(f, nullptr) << "added even without a node";
  EXPECT_FALSE(f->parentNode);
  // The event still carries posX = 1, but without a node to follow the offsets aren't copied.
  EXPECT_EQ(f->offsetPos, Vector3{});

  follow->eType = 3;
  P().ExcuteEvent(follow.get());
  // One component is left from the event before, so kind 3 neither adds a second nor releases the
  // first.
  EXPECT_EQ(A::hurtMech(P())->GetComponents<FollowNode>().size(), 1u) << "other kinds do nothing";
}

TEST_F(TimelineTest, AnOffsetClipMovesTheHolderWithTheRigsClipAndResetsTheRig) {
  Animation* rig = A::weaponCameraAni(P()).get();
  GameObject* holder = A::cameraOffsetNode(P()).get();
  // The rig is moved, scaled, playing and inactive beforehand, so every part of the reset leaves a
  // visible change.
  rig->transform()->set_localPosition({1, 2, 3});
  rig->transform()->set_localScale({2, 2, 2});
  ASSERT_TRUE(rig->Play("cam_far"));
  rig->gameObject()->SetActive(false);

  auto e = Make<CameraTargetAniEvent>(0);
  e->clipName = "cam_in";
  P().ExcuteEvent(e.get());
  EXPECT_TRUE(rig->gameObject()->activeSelf());
  EXPECT_FALSE(rig->isPlaying()) << "the rig's own playback stops";
  EXPECT_EQ(rig->transform()->localPosition(), Vector3{});
  // The rig's rest pose is a yaw of 180 degrees, not the identity; position and scale go to zero
  // and one.
  EXPECT_TRUE(Same(rig->transform()->localRotation(), Quaternion::Euler(0, 180, 0)));
  EXPECT_EQ(rig->transform()->localScale(), Vector3::one());
  auto* holderAni = holder->GetComponent<Animation>();
  ASSERT_NE(holderAni, nullptr) << "a clip player is added";
  EXPECT_EQ(holderAni->GetClip("cam_in"), rig->GetClip("cam_in")) << "the same clip, shared";
  EXPECT_EQ(holderAni->clip(), rig->GetClip("cam_in")) << "made the default";
  EXPECT_TRUE(holderAni->IsPlaying("cam_in"));

  P().ExcuteEvent(e.get());
  EXPECT_EQ(holderAni->GetClipCount(), 1) << "not added twice";

  rig->transform()->set_localPosition({5, 5, 5});
  // The clip is looked up before anything is reset, so with an unknown name the rig keeps its
  // position.
  e->clipName = "missing";
  P().ExcuteEvent(e.get());
  EXPECT_EQ(rig->transform()->localPosition(), (Vector3{5, 5, 5})) << "a clip the rig lacks: nothing";

  // For the supply camera both the clip and the holder come from the supply side, so the battle
  // holder still has its single clip.
  e->clipName = "cam_far";
  e->isSuppyCamera = true;
  P().ExcuteEvent(e.get());
  ASSERT_NE(A::suppyCameraOffsetNode(P())->GetComponent<Animation>(), nullptr);
  EXPECT_TRUE(A::suppyCameraOffsetNode(P())->GetComponent<Animation>()->IsPlaying("cam_far"));
  EXPECT_EQ(holderAni->GetClipCount(), 1) << "the battle holder is not touched";
}

// ---- Delayed actions.

TEST_F(TimelineTest, DelayedActionsWaitGameTimeAndSurviveTheirObjects) {
  int runs = 0;
  // Frames are 0.5 seconds: after one frame the delay of 1.0 is still running, after three it has
  // passed. The second routine has no action, and its delay must run out without harm.
  P().StartCoroutine(P().IE_DeleteExcute([&] { ++runs; }, 1.0f));
  P().StartCoroutine(P().IE_DeleteExcute(nullptr, 0.5f));
  driver->Step();
  EXPECT_EQ(runs, 0);
  driver->Step(2);
  EXPECT_EQ(runs, 1);
  driver->Step(4);
  EXPECT_EQ(runs, 1) << "once";

  GameObject* temp = GameObject::Create("temp");
  Ref<GameObject> tempHandle = temp;
  GameObject* overlay = GameObject::Create("overlay");
  // IE_Delete also hides this overlay when its delay ends, besides destroying the object it was
  // given.
  P().uiRt_newCamera = overlay;
  P().StartCoroutine(P().IE_Delete(temp, 1.0f));
  GameObject* gone = GameObject::Create("gone");
  P().StartCoroutine(P().IE_Delete(gone, 1.0f));
  // The object is gone before its delay ends, so the routine wakes up holding a dead object and
  // has to cope with that.
  platform::Object::DestroyImmediate(gone);
  driver->Step(3);
  EXPECT_FALSE(tempHandle);
  EXPECT_FALSE(overlay->activeSelf());

  // The player going away ends its routines: the action never runs.
  P().StartCoroutine(P().IE_DeleteExcute([&] { ++runs; }, 1.0f));
  // From here on player points to an object being destroyed, so P() must not be used again. The
  // four frames that follow are 2.0 seconds, twice the delay, and the count still stays at 1.
  platform::Object::Destroy(player->gameObject());
  driver->Step(4);
  EXPECT_EQ(runs, 1);
}

}  // namespace
