/*
 * Enables the component over and over with different settings and checks the log line, the clip's
 * speed and where the model ends up. The component and the clip player sit on separate objects, so
 * the tests also show that the player's object is the one that moves. Playing and moving happen on
 * the change to enabled, which is why each new case disables the component first. Frames last 0.1
 * s, so ten steps are one second.
 */
#include "effects/TrackAniMono.h"

#include "effects/testing/EffectTest.h"
#include "platform/anim/AnimationClip.h"
#include "platform/core/GameObject.h"

using effects_test::ExpectNear;
using platform::GameObject;
using platform::LogType;
using platform::Vector3;
using platform::anim::Animation;
using platform::anim::AnimationClip;
using platform::anim::WrapMode;

namespace {

class TrackAniMonoTest : public effects_test::EffectTest {
 protected:
  TrackAniMonoTest() : EffectTest(0.1) {}
  void SetUp() override {
    EffectTest::SetUp();
    model = GameObject::Create("mecha");
    ani = model->AddComponent<Animation>();
    // The clips differ in length and wrap mode so that both ways of starting a clip are used: walk
    // loops, while jump and idle are made without a wrap mode.
    ani->AddClip(AnimationClip::Create("walk", 2.0f, WrapMode::Loop), "walk");
    ani->AddClip(AnimationClip::Create("jump", 1.0f), "jump");
    ani->AddClip(AnimationClip::Create("idle", 1.0f), "idle");
    track = GameObject::Create("track")->AddComponent<TrackAniMono>();
    track->ani = ani;
  }
  GameObject* model = nullptr;
  Animation* ani = nullptr;
  TrackAniMono* track = nullptr;
};

}  // namespace

TEST_F(TrackAniMonoTest, StartsDisabledAndPlaysEachEnableWithItsLogLine) {
  EXPECT_FALSE(track->enabled());
  driver->Step();
  EXPECT_FALSE(ani->isPlaying());

  const struct {
    const char* clip;
    bool byTime;
    float playTime;
    const char* line;
    float speed;
  } table[] = {
      {"jump", true, 0.5f, "PlayAniByTime:mecha,jump,0.5", 2.0f},
      {"walk", true, 4.0f, "PlayAniByTime:mecha,walk,4", 0.5f},
      {"jump", true, 0.0f, "PlayAni:mecha,jump", 1.0f},  // no play time: at its own speed
      {"jump", false, 0.5f, "PlayAni:mecha,jump", 1.0f},
  };
  // The rows share the clips' states. The first leaves jump at 1 / 0.5 = 2, so the speed of 1 in
  // the third shows that a normal play resets it; walk gets 2 / 4 = 0.5.
  for (const auto& row : table) {
    ani->Stop();
    track->clipName = row.clip;
    track->isPlayByTime = row.byTime;
    track->playTime = row.playTime;
    // Without a move, the single log line and the clip are all that an enable produces here.
    track->isMove = false;
    log.Clear();
    track->set_enabled(true);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log.records()[0].type, LogType::Warning);
    EXPECT_EQ(log.records()[0].text, row.line);
    EXPECT_TRUE(ani->IsPlaying(row.clip));
    EXPECT_FLOAT_EQ(ani->GetState(row.clip)->speed, row.speed);
    track->set_enabled(false);
  }

  // A looping clip starts from its beginning (a queued play at once); a
  // missing clip is skipped after its line.
  track->isPlayByTime = false;
  track->clipName = "walk";
  track->set_enabled(true);
  // Brings the loop to a time other than 0, so that the check below can tell a restart from a clip
  // that simply went on.
  driver->Step(5);
  track->set_enabled(false);
  track->set_enabled(true);
  EXPECT_EQ(ani->GetState("walk")->time, 0);
  track->set_enabled(false);
  log.Clear();
  track->clipName = "fly";
  track->set_enabled(true);
  EXPECT_EQ(log.texts(), (std::vector<std::string>{"PlayAni:mecha,fly"}));
  EXPECT_TRUE(ani->IsPlaying("walk")) << "nothing else is stopped for a missing clip";
}

TEST_F(TrackAniMonoTest, MovesAlongItsCurvesInGameTimeOrAtOnce) {
  track->clipName = "fly";  // no such clip: the move still runs
  track->posFrom = {0, 0, 0};
  track->posTo = {10, 20, 0};
  track->moveTime = 1;
  track->curePosY.reset();                                                   // y moves linearly
  track->curePosX = platform::AnimationCurve({{0, 0, 0, 0}, {1, 1, 0, 0}});  // x eases in and out
  track->set_enabled(true);
  // Five frames are half of moveTime. One frame covers 2 units of y, so the tolerance of 0.6 still
  // catches a step too many or too few.
  driver->Step(5);
  const Vector3 mid = model->transform()->position();
  EXPECT_NEAR(mid.y, 10, 0.6f) << "half way along y";
  EXPECT_NEAR(mid.x, 5, 0.6f) << "the ease is symmetric about the middle";
  // Six more frames make 1.1 s, one frame past the end, and the object must rest on posTo.
  driver->Step(6);
  ExpectNear(model->transform()->position(), {10, 20, 0});

  // isOpposeMove: offsets from where the object stands, in world space even with isMoveLocal.
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->set_position({100, 0, 0});
  model->transform()->SetParent(parent->transform());
  // With the parent at x = 100 the two spaces differ: the target (1, 1, 6), if placed as a local
  // position, would end up at x = 101 in the world.
  model->transform()->set_position({1, 1, 1});
  track->set_enabled(false);
  track->isOpposeMove = true;
  track->isMoveLocal = true;
  track->posFrom = {0, 0, 0};
  track->posTo = {0, 0, 5};
  track->moveTime = 0;
  track->set_enabled(true);
  ExpectNear(model->transform()->position(), {1, 1, 6});

  // Local placement without isOpposeMove, at once.
  track->set_enabled(false);
  track->isOpposeMove = false;
  track->posTo = {2, 0, 0};
  track->set_enabled(true);
  ExpectNear(model->transform()->localPosition(), {2, 0, 0});
  ExpectNear(model->transform()->position(), {102, 0, 0});

  // A new move stops the one under way.
  track->set_enabled(false);
  track->moveTime = 1;
  track->isMoveLocal = false;
  track->posFrom = {0, 0, 0};
  track->posTo = {0, 0, 10};
  track->set_enabled(true);
  // Three of the move's ten frames pass, and disabling the component does not stop the tween. The
  // ten frames after the second enable would carry it on to (0, 0, 10) if that enable had not
  // stopped it.
  driver->Step(3);
  track->set_enabled(false);
  track->moveTime = 0;
  track->posTo = {7, 7, 7};
  track->set_enabled(true);
  driver->Step(10);
  ExpectNear(model->transform()->position(), {7, 7, 7});
}
