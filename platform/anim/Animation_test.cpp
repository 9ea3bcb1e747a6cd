/*
 * Drives the animation player at a fixed 0.1 seconds per frame and checks clip times, wrap modes,
 * events, queued plays and copying. SetUp resets the engine, registers the event handlers and
 * builds one model with a Receiver and an Animation; each test then starts clips and steps the
 * driver. Clip events travel through Messages to the Receiver, whose static list holds text and
 * frame number, so an assertion covers order and timing together. Failed deliveries are read from
 * the captured log.
 */
#include "platform/anim/Animation.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"
#include "platform/core/Messages.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Time.h"

using namespace platform;
using namespace platform::anim;

namespace {

// Receives the clip events "Hit" and "Boom" ("Boom" throws) and records
// them with the frame they arrived in.
struct Receiver : MonoBehaviour {
  // One list is shared by every Receiver, so events sent to two models land in it in order of
  // arrival. It outlives a single test, which is why SetUp clears it.
  static std::vector<std::string>& Got() {
    static std::vector<std::string> got;
    return got;
  }
  std::function<void(const std::string&)> onHit;
  void Hit(const std::string& text) {
    Got().push_back(text + "@" + std::to_string(Time::frameCount()));
    // The text is recorded before the callback runs, so an event whose callback stops the player
    // still shows up in the list.
    if (onHit) onHit(text);
  }
  void Boom(const std::string&) { throw std::runtime_error("boom"); }
};

class AnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalState::Reset();
    driver = std::make_unique<FixedStepDriver>(0.1);
    Receiver::Got().clear();
    Messages::Register<Receiver>("Hit", &Receiver::Hit);
    Messages::Register<Receiver>("Boom", &Receiver::Boom);
    model = GameObject::Create("model");
    receiver = model->AddComponent<Receiver>();
    ani = model->AddComponent<Animation>();
  }
  void TearDown() override {
    Messages::Unregister<Receiver>("Hit");
    Messages::Unregister<Receiver>("Boom");
    GlobalState::Reset();
  }

  // The clip is stored under its own name. Calling this again with a name already in use is
  // expected to put the new clip in place, as the wrap mode test does with "c" in each round.
  std::shared_ptr<AnimationClip> Clip(const char* name, float length, WrapMode mode = WrapMode::Default) {
    auto clip = AnimationClip::Create(name, length, mode);
    ani->AddClip(clip, name);
    return clip;
  }

  std::unique_ptr<FixedStepDriver> driver;
  GameObject* model = nullptr;
  Receiver* receiver = nullptr;
  Animation* ani = nullptr;
  LogCapture log;
};

}  // namespace

TEST_F(AnimationTest, PlayStopsTheOthersAndStopRewinds) {
  Clip("idle", 1);
  Clip("run", 1);
  EXPECT_FALSE(ani->Play("fly"));
  ASSERT_TRUE(ani->Play("idle"));
  // Three frames of 0.1 put the state at 0.3, a value that a second Play of the same clip must
  // leave alone.
  driver->Step(3);
  EXPECT_NEAR(ani->GetState("idle")->time, 0.3f, 1e-5);
  ASSERT_TRUE(ani->Play("idle"));
  EXPECT_NEAR(ani->GetState("idle")->time, 0.3f, 1e-5) << "a playing clip is not rewound";

  ASSERT_TRUE(ani->Play("run"));
  EXPECT_FALSE(ani->IsPlaying("idle"));
  EXPECT_EQ(ani->GetState("idle")->time, 0) << "a stopped state is rewound";
  EXPECT_TRUE(ani->IsPlaying("run"));
  ani->Stop();
  EXPECT_FALSE(ani->isPlaying());
  EXPECT_EQ(ani->GetClipCount(), 2);
  EXPECT_EQ(ani->states()[1]->name(), "run") << "states keep the order the clips were added in";
}

TEST_F(AnimationTest, ClipsEndLoopOrHoldByTheirWrapModeAtTheirSpeed) {
  // Each row plays a 0.5 second clip for some frames of 0.1. Once at speed 1 passes the end by
  // frame 6 and is rewound to 0; Loop is then at 0.6 - 0.5 = 0.1. ClampForever holds 0.5 and still
  // counts as playing. Loop at speed 10 covers exactly two rounds in one frame and lands on 0, and
  // at speed -1 two frames back from 0 wrap to 0.5 - 0.2 = 0.3.
  struct Case {
    WrapMode mode;
    float speed;
    int frames;
    bool playing;
    float time;
  } cases[] = {
      {WrapMode::Default, 1, 4, true, 0.4f}, {WrapMode::Once, 1, 6, false, 0},
      {WrapMode::Loop, 1, 6, true, 0.1f},    {WrapMode::ClampForever, 1, 9, true, 0.5f},
      {WrapMode::Once, 2, 2, true, 0.4f},    {WrapMode::Once, 2, 3, false, 0},
      {WrapMode::Loop, 10, 1, true, 0.0f},   {WrapMode::Loop, -1, 2, true, 0.3f},
  };
  for (const auto& c : cases) {
    Clip("c", 0.5f, c.mode);
    ani->GetState("c")->speed = c.speed;
    ani->GetState("c")->time = 0;
    ani->Play("c");
    driver->Step(c.frames);
    EXPECT_EQ(ani->IsPlaying("c"), c.playing) << int(c.mode) << " speed " << c.speed;
    EXPECT_NEAR(ani->GetState("c")->time, c.time, 1e-4) << int(c.mode) << " speed " << c.speed;
    ani->Stop();
  }

  Clip("d", 1);
  ani->Play("d");
  ani->set_enabled(false);
  driver->Step(2);
  EXPECT_EQ(ani->GetState("d")->time, 0) << "a disabled player does not advance";
}

TEST_F(AnimationTest, EventsFireOnceWhenTheirTimeIsPassedEndIncluded) {
  // The events are added out of time order, yet must arrive sorted by time, and the two at 0.2 in
  // the order they were added.
  auto clip = Clip("attack", 0.5f);
  clip->AddEvent({0.5f, "Hit", "end"});
  clip->AddEvent({0.0f, "Hit", "start"});
  clip->AddEvent({0.2f, "Hit", "mid"});
  clip->AddEvent({0.2f, "Hit", "mid2"});
  ani->Play("attack");
  driver->Step(7);
  // Frame 1 covers [0, 0.1), frame 3 [0.2, 0.3), frame 5 reaches the end.
  EXPECT_EQ(Receiver::Got(), (std::vector<std::string>{"start@1", "mid@3", "mid2@3", "end@5"}));

  Receiver::Got().clear();
  // The frame count runs on from the seven frames above, so the first step arrives in frame 8. A
  // round lasts three frames, which puts the next ones in 11 and 14.
  auto loop = Clip("walk", 0.3f, WrapMode::Loop);
  loop->AddEvent({0.0f, "Hit", "step"});
  ani->Play("walk");
  driver->Step(7);
  EXPECT_EQ(Receiver::Got(), (std::vector<std::string>{"step@8", "step@11", "step@14"})) << "once a loop";
}

TEST_F(AnimationTest, EventsReachTheirHandlersAndFailuresAreLoggedNotFatal) {
  auto clip = Clip("hurt", 1);
  // All three events fall within the first frame. The first handler throws and the second message
  // has no handler, so "after" arriving shows that neither failure cuts the frame's events short.
  clip->AddEvent({0.05f, "Boom", ""});
  clip->AddEvent({0.06f, "Nobody", ""});
  clip->AddEvent({0.07f, "Hit", "after"});
  ani->Play("hurt");
  driver->Step();
  EXPECT_EQ(Receiver::Got(), std::vector<std::string>{"after@1"});
  EXPECT_TRUE(log.Contains("Message 'Boom' failed: boom"));
  EXPECT_TRUE(log.Contains("Message 'Nobody' has no receiver on model"));

  // A clip and its events are shared: the event added now reaches the first
  // player, and the second plays the events the first one had.
  Receiver::Got().clear();
  auto* other = GameObject::Create("other");
  other->AddComponent<Receiver>();
  auto* otherAni = other->AddComponent<Animation>();
  otherAni->AddClip(clip, "hurt");
  // In frame 2 the first player covers 0.1 to 0.2 and meets only the new event, while the second
  // covers 0 to 0.1 and meets "after" at 0.07.
  clip->AddEvent({0.15f, "Hit", "shared"});
  otherAni->Play("hurt");
  driver->Step();
  EXPECT_EQ(Receiver::Got(), (std::vector<std::string>{"shared@2", "after@2"}));
}

TEST_F(AnimationTest, AHandlerThatStopsTheClipEndsItsRemainingEvents) {
  auto clip = Clip("combo", 1);
  Clip("rest", 1);
  for (const char* t : {"one", "two", "three"}) clip->AddEvent({0.0f, "Hit", t});
  // The callback stops the player and starts another clip while the events of "combo" are still
  // being delivered, so the player must cope with its states changing under it.
  receiver->onHit = [this](const std::string& text) {
    if (text == "two") {
      ani->Stop();
      ani->Play("rest");
    }
  };
  ani->Play("combo");
  // The second frame shows that "three" is dropped for good and not merely delayed.
  driver->Step(2);
  EXPECT_EQ(Receiver::Got(), (std::vector<std::string>{"one@1", "two@1"}));
  EXPECT_TRUE(ani->IsPlaying("rest"));
}

TEST_F(AnimationTest, TheDefaultClipPlaysWhenEnabledUnlessTurnedOff) {
  auto* go = GameObject::Create("auto");
  // The object is inactive while the component is set up, so the clip is in place by the time
  // activation enables the player.
  go->SetActive(false);
  auto* a = go->AddComponent<Animation>();
  auto idle = AnimationClip::Create("idle", 1);
  a->AddClip(idle, "idle");
  a->set_clip(idle);
  go->SetActive(true);
  EXPECT_TRUE(a->IsPlaying("idle"));

  auto* quiet = GameObject::Create("quiet");
  quiet->SetActive(false);
  auto* b = quiet->AddComponent<Animation>();
  b->AddClip(idle, "idle");
  b->set_clip(idle);
  b->playAutomatically = false;
  quiet->SetActive(true);
  EXPECT_FALSE(b->isPlaying());
}

TEST_F(AnimationTest, QueuedPlaysStartAtOnceOrWhenTheOthersHaveCompleted) {
  Clip("a", 0.2f);
  Clip("b", 0.3f);
  Clip("loop", 1, WrapMode::Loop);
  EXPECT_FALSE(ani->PlayQueued("missing"));
  ASSERT_TRUE(ani->PlayQueued("a", QueueMode::CompleteOthers)) << "nothing playing: starts at once";
  EXPECT_TRUE(ani->IsPlaying("a"));
  ASSERT_TRUE(ani->PlayQueued("b", QueueMode::CompleteOthers));
  EXPECT_FALSE(ani->IsPlaying("b"));
  driver->Step();
  EXPECT_TRUE(ani->IsPlaying("a"));
  driver->Step();  // a ends at 0.2: b takes over in the same frame
  EXPECT_FALSE(ani->IsPlaying("a"));
  EXPECT_TRUE(ani->IsPlaying("b"));
  EXPECT_EQ(ani->GetState("b")->time, 0);
  // "b" took over at time 0, so its 0.3 seconds need three full frames.
  driver->Step(3);
  EXPECT_FALSE(ani->isPlaying());

  ASSERT_TRUE(ani->Play("loop"));
  driver->Step(4);
  ASSERT_TRUE(ani->PlayQueued("loop", QueueMode::PlayNow));
  EXPECT_EQ(ani->GetState("loop")->time, 0) << "a queued play begins at the start, unlike Play";
  ASSERT_TRUE(ani->PlayQueued("a", QueueMode::CompleteOthers));
  ani->Stop();
  // Twenty frames are 2 seconds, twice the length of "loop", so a queue entry that survived Stop
  // would have had time to start.
  driver->Step(20);
  EXPECT_FALSE(ani->isPlaying()) << "Stop drops the queue";
}

TEST_F(AnimationTest, ACopyTakesOverClipsStatesAndQueueButPlaysOnItsOwn) {
  auto walk = Clip("walk", 1.0f, WrapMode::Loop);
  Clip("hit", 0.5f);
  ani->set_clip(walk);
  ani->GetState("walk")->speed = 2;
  ASSERT_TRUE(ani->Play("walk"));
  ASSERT_TRUE(ani->PlayQueued("hit"));
  // One frame at speed 2 moves "walk" to 0.2, so the time compared below is not just the starting
  // value.
  driver->Step();

  GameObject* other = GameObject::Create("other");
  auto* copy = other->AddComponent<Animation>();
  copy->CopyStateFrom(*ani);
  ASSERT_EQ(copy->GetClipCount(), 2);
  EXPECT_EQ(copy->clip(), walk.get());
  EXPECT_EQ(copy->GetClip("hit"), ani->GetClip("hit")) << "clips are shared";
  EXPECT_FLOAT_EQ(copy->GetState("walk")->speed, 2);
  EXPECT_FLOAT_EQ(copy->GetState("walk")->time, ani->GetState("walk")->time);
  EXPECT_TRUE(copy->IsPlaying("walk"));
  EXPECT_EQ(copy->GetState("walk")->sharedClip(), walk);

  // Its states are its own: stopping the copy leaves the original playing.
  copy->Stop();
  EXPECT_TRUE(ani->IsPlaying("walk"));
  EXPECT_FALSE(copy->isPlaying());
}
