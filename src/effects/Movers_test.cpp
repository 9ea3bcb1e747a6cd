/*
 * Drives the movers through whole frames of a stepped clock and compares the transforms with
 * values worked out by hand. The same-time animators are checked against a table of absolute
 * times, the spinners and LerpMove by the change after a few frames. Objects are set up before the
 * first step, and the order matters wherever a component reads its settings in Awake or OnEnable.
 */
#include "effects/Movers.h"

#include "effects/testing/EffectTest.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

using effects_test::ExpectNear;
using platform::GameObject;
using platform::Quaternion;
using platform::Vector3;

namespace {
class MoversTest : public effects_test::EffectTest {
 protected:
  // Quarter-second frames: Step(2) moves the clock on by 0.5 s, which the expected angles and
  // distances below rest on.
  MoversTest() : EffectTest(0.25) {}
};
}  // namespace

TEST_F(MoversTest, SameTimeAnimatorsShowOnePhaseOfTheGameClockAndRunBackInTheSecondHalf) {
  // A linear curve keeps the table readable: the phase itself.
  const platform::AnimationCurve linear({{0, 0, 1, 1}, {1, 1, 1, 1}});
  GameObject* early = GameObject::Create("early");
  auto* scale = early->AddComponent<ScaleSameTime>();
  scale->durtion = 2;
  scale->vctStart = {1, 1, 1};
  scale->vctEnd = {3, 3, 3};
  scale->aniCurve = linear;
  // Switching off and on runs OnEnable after both ends are set, making vctchange (2, 2, 2).
  early->SetActive(false);
  early->SetActive(true);  // the change is taken when enabled
  auto* pos = early->AddComponent<PositionSameTime>();
  pos->durtion = 2;
  pos->to = {4, 0, 0};
  auto* rot = early->AddComponent<RotateSameTime>();
  rot->durtion = 2;
  rot->aniCurve = linear;

  // For the last row, 3.5 mod 2 over 2 is 0.75, reversed to 0.25: scale 1 + 2 x 0.25 = 1.5 and x =
  // 4 x 0.25 = 1. The yaw does not run back, so it is 0.75 x 360 = 270.
  const struct {
    double t;
    float scale, x, yaw;
  } table[] = {
      {0.5, 1.5f, 1, 90},
      {1.0, 2, 2, 180},
      {1.5, 2.5f, 3, 270},
      // At t mod 4 = 2 itself the scale has turned (1 - 0: full) and the
      // position not yet (0): the one boundary where the two differ.
      {2.0, 3, 0, 0},
      {3.0, 2, 2, 180},  // half way back
      {3.5, 1.5f, 1, 270},
  };
  for (const auto& row : table) {
    // Runs the clock forward by the difference, so the rows must stay in rising order of time.
    driver->RunFor(row.t - platform::Time::time());
    ASSERT_NEAR(platform::Time::time(), row.t, 1e-6);
    EXPECT_NEAR(early->transform()->localScale().x, row.scale, 1e-4) << "t = " << row.t;
    EXPECT_NEAR(early->transform()->localPosition().x, row.x, 1e-4) << "t = " << row.t;
    EXPECT_NEAR(early->transform()->localEulerAngles().y, row.yaw, 0.01f) << "t = " << row.t;
  }

  // A copy made later shows the same phase at once.
  GameObject* late = GameObject::Create("late");
  auto* pos2 = late->AddComponent<PositionSameTime>();
  pos2->durtion = 2;
  pos2->to = {4, 0, 0};
  driver->Step();  // t = 3.75: on the way back
  // The phase 1.75 / 2 = 0.875 is reversed to 0.125, and 4 x 0.125 = 0.5.
  ExpectNear(late->transform()->localPosition(), {0.5f, 0, 0});
  // Exact equality holds because both compute from the same clock value and the same settings.
  EXPECT_EQ(late->transform()->localPosition(), early->transform()->localPosition());

  // A duration of 0 or less does nothing.
  GameObject* idle = GameObject::Create("idle");
  idle->transform()->set_localScale({7, 7, 7});
  idle->AddComponent<ScaleSameTime>()->durtion = 0;
  idle->AddComponent<PositionSameTime>()->durtion = -1;
  driver->Step();
  EXPECT_EQ(idle->transform()->localScale(), Vector3(7, 7, 7));
  EXPECT_EQ(idle->transform()->localPosition(), Vector3(0, 0, 0));
}

TEST_F(MoversTest, TheDefaultCurveEasesInAndOut) {
  const platform::AnimationCurve c = SameTimeCurve();
  EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 0.5f);
  // A straight line would give equality here; below it early and above it late is what shows the
  // easing.
  EXPECT_LT(c.Evaluate(0.1f), 0.1f);
  EXPECT_GT(c.Evaluate(0.9f), 0.9f);
}

TEST_F(MoversTest, SpinnersTurnByTheirRatesInScaledOrRealTime) {
  GameObject* spin = GameObject::Create("spin");
  auto* r = spin->AddComponent<Rotate>();
  r->axis = {0, 1, 0};
  r->rate = 90;
  driver->Step(2);  // 0.5 s: 45 degrees
  EXPECT_NEAR(spin->transform()->localEulerAngles().y, 45, 0.01f);
  // Scaled frame time is now 0, so this Rotate, which follows it, adds no turn.
  platform::Time::set_timeScale(0);
  driver->Step(2);
  EXPECT_NEAR(spin->transform()->localEulerAngles().y, 45, 0.01f) << "paused with the game";

  GameObject* real = GameObject::Create("real");
  // Inactive during setup, so that OnEnable finds ignoreTimeScale already true and records
  // lastTime.
  real->SetActive(false);
  auto* rr = real->AddComponent<Rotate>();
  rr->axis = {0, 1, 0};
  rr->rate = 90;
  rr->ignoreTimeScale = true;
  real->SetActive(true);  // the clock starts here
  driver->Step(2);
  EXPECT_NEAR(real->transform()->localEulerAngles().y, 45, 0.01f) << "turns through the pause";
  // Rotator follows scaled time, so the scale must be back at 1 before the next part.
  platform::Time::set_timeScale(1);

  GameObject* orbit = GameObject::Create("orbit");
  orbit->transform()->set_position({2, 0, 0});
  orbit->AddComponent<Rotator>()->speed = 180;  // pivot: where it was made
  // The pivot was taken in Awake at (2, 0, 0), so this leaves an arm of (1, 0, 0) to swing, which
  // 90 degrees turns to (0, 0, -1).
  orbit->transform()->set_position({3, 0, 0});
  driver->Step(2);  // 90 degrees about the vertical through (2, 0, 0)
  ExpectNear(orbit->transform()->position(), {2, 0, -1});
}

TEST_F(MoversTest, LerpMoveClosesAFractionOfTheWayEachFrame) {
  GameObject* mover = GameObject::Create("mover");
  auto* lerp = mover->AddComponent<LerpMove>();
  lerp->moveSpeed = 2;  // k = 0.5 with quarter-second frames
  GameObject* goal = GameObject::Create("goal");
  goal->transform()->set_position({8, 0, 0});
  goal->transform()->set_rotation(Quaternion::Euler(0, 90, 0));
  driver->Step();  // no target: stays
  EXPECT_EQ(mover->transform()->position(), Vector3(0, 0, 0));
  lerp->target = goal->transform();
  driver->Step();
  ExpectNear(mover->transform()->position(), {4, 0, 0});
  EXPECT_EQ(mover->transform()->rotation(), Quaternion::identity()) << "no rotation target: keeps its turn";
  lerp->targetRota = goal->transform();
  // Half of the remaining 4 is added to x, and the turn covers half of its 90 degrees in its first
  // frame.
  driver->Step();
  ExpectNear(mover->transform()->position(), {6, 0, 0});
  EXPECT_NEAR(mover->transform()->eulerAngles().y, 45, 0.01f);
}
