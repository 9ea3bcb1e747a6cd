/*
 * Steps a shake frame by frame and compares the object's offset from its starting place with a
 * triangle wave worked out here. The fixture gives each test a new object with the shake on it,
 * and a helper steps the driver until the run ends, collecting the offsets. Frames last 0.025 s,
 * and Play itself already takes the first step, so the expected times start at 0.025 and one
 * driver step later stand at 0.05. Runs that are cut off must leave the object at its origin
 * without calling back.
 */
#include "effects/Shake.h"

#include <cmath>
#include <string>
#include <vector>

#include "effects/Effects.h"
#include "effects/testing/EffectTest.h"
#include "platform/core/GameObject.h"
#include "platform/core/Matrix4x4.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/lua/testing/LuaProbe.h"
#include "platform/render/Camera.h"

using effects_test::ExpectNear;
using platform::GameObject;
using platform::Vector3;

namespace {

class ShakeTest : public effects_test::EffectTest {
 protected:
  void SetUp() override {
    EffectTest::SetUp();
    go = GameObject::Create("shaker");
    go->transform()->set_localPosition(origin);
    shake = go->AddComponent<Shake>();
    driver->Step();  // a frame has passed: the first step adds its length
  }

  // The offset from the origin after every frame until the run ends.
  std::vector<Vector3> Run(int maxFrames = 200) {
    // The first entry is read before any driver step because Play has already moved the object;
    // without a delay, entry k belongs to t = 0.025 * (k + 1). A finished run adds the restored
    // origin as its last entry, and maxFrames bounds the loop if the run never ends.
    std::vector<Vector3> out{go->transform()->localPosition() - origin};
    for (int i = 0; i < maxFrames && shake->playing(); ++i) {
      driver->Step();
      out.push_back(go->transform()->localPosition() - origin);
    }
    return out;
  }

  // The triangle the wave draws: 0 at whole periods, 1 half way.
  static float Triangle(float t, float period) {
    // With a period of 0.1, t = 0.025 gives f = 0.25 and a height of 0.5, t = 0.05 gives the peak
    // of 1, and t = 0.075 gives 0.5 again.
    const float f = std::fmod(t, period) / period;
    return f <= 0.5f ? 2 * f : 2 - 2 * f;
  }

  const Vector3 origin{1, 2, 3};
  GameObject* go = nullptr;
  Shake* shake = nullptr;
};

}  // namespace

TEST_F(ShakeTest, TenTrianglesOverOneSecondThenTheOriginAndTheCallbacksLuaFirst) {
  platform::lua::LuaState lua;
  lua.DoString("order = {} function luaDone() table.insert(order, 'lua') end");
  shake->luaCallback = lua.GetFunction("luaDone");
  std::vector<std::string> order;
  // The Lua table is read at the moment this callback runs, so "lua" comes out first only if the
  // Lua function has already been called.
  shake->callback = [&] {
    order.push_back(platform::lua::testing::Text(lua, "table.concat(order, ',')"));
    order.push_back("action");
  };
  shake->Play();
  std::vector<Vector3> steps = Run();
  ASSERT_FALSE(shake->playing());
  // Steps at t = 0.025, 0.05, ... up to the last one at t >= 1.
  ASSERT_GE(steps.size(), 41u);
  // Forty steps of 0.025 s reach t = 1 and the restored origin makes 41 entries; rounding in the
  // summed time can cost one more step.
  ASSERT_LE(steps.size(), 42u);
  int peaks = 0;
  // The last two entries, the faded final step and the restored origin, are not on the plain wave.
  // A period is (1 + 0) / 10 = 0.1 s, or four entries, which puts 10 peaks in the run.
  for (size_t k = 0; k + 2 < steps.size(); ++k) {
    const float t = 0.025f * static_cast<float>(k + 1);
    const float expected = 50 * Triangle(t, 0.1f);
    EXPECT_NEAR(steps[k].y, expected, 0.5f) << "step " << k << " at t = " << t;
    EXPECT_NEAR(steps[k].x, 0, 1e-4);
    EXPECT_GE(steps[k].y, -1e-3f) << "the wave always points along +d";
    if (std::fabs(steps[k].y - 50) < 0.5f) ++peaks;
  }
  EXPECT_EQ(peaks, 10);
  EXPECT_NEAR(steps[steps.size() - 2].y, 0, 1e-3) << "the last step is scaled by cure(1) = 0";
  EXPECT_EQ(go->transform()->localPosition(), origin) << "the origin is restored exactly";
  EXPECT_EQ(order, (std::vector<std::string>{"lua", "action"}));
  // Both callbacks serve one run: they are empty afterwards and must be set again for the next.
  EXPECT_FALSE(shake->luaCallback.valid());
  EXPECT_FALSE(shake->callback);
}

TEST_F(ShakeTest, AFalloffKeepsFullHeightForTheDurationThenFades) {
  // rate 2 over 1 + 1 s: one period a second, the peak at 0.25 of the run.
  const struct {
    float t, expected;
  } table[] = {{0.25f, 0.5f},       {0.5f, 1.0f},          {0.75f, 0.5f},
               {1.5f, 1.0f * 0.5f}, {1.25f, 0.5f * 0.75f}, {1.75f, 0.5f * 0.25f}};
  // Past t = 1 the triangle is multiplied by the falloff: at t = 1.25 the wave is 0.5 and the
  // default curve, a quarter of the way down, gives 0.75, so 0.375 is expected.
  for (const auto& row : table)
    EXPECT_NEAR(Shake::Wave(2, 1, 1, shake->cure, row.t), row.expected, 1e-4) << "t = " << row.t;
  EXPECT_EQ(Shake::Wave(2, 1, 1, shake->cure, 2.0f), 0.0f);
}

TEST_F(ShakeTest, ADurationOfZeroOrAnInactiveObjectStartsNothing) {
  bool called = false;
  shake->callback = [&] { called = true; };
  shake->duration = 0;
  shake->Play();
  EXPECT_FALSE(shake->playing());
  shake->duration = 1;
  go->SetActive(false);
  shake->Play();
  EXPECT_FALSE(shake->playing());
  go->SetActive(true);
  // 60 frames are 1.5 s, longer than the 1 s run, so a start merely postponed until reactivation
  // would have reached its callback by now.
  driver->Step(60);
  EXPECT_FALSE(called);
  EXPECT_EQ(go->transform()->localPosition(), origin);
}

TEST_F(ShakeTest, TheDirectionTypePicksTheRightOrTheUpAxis) {
  // The quarter turn separates the object's right axis from world x, so a shake along the world
  // axis would fail the rows for 1 and 3.
  go->transform()->set_localRotation(platform::Quaternion::Euler(0, 90, 0));  // right is world -z
  const struct {
    int dirType;
    Vector3 axis;
  } table[] = {{1, {0, 0, -1}}, {3, {0, 0, -1}}, {0, {0, 1, 0}}, {2, {0, 1, 0}}, {7, {0, 1, 0}}, {-1, {0, 1, 0}}};
  for (const auto& row : table) {
    shake->dirType = row.dirType;
    shake->Play();
    driver->Step();  // t = 0.05: the first peak
    ExpectNear(go->transform()->localPosition() - origin, row.axis * 50, 0.01f);
    // Each row has to begin at the origin, since Play takes the current position as the one to
    // shake around.
    shake->set_enabled(false);  // cut off: the origin is back
    EXPECT_EQ(go->transform()->localPosition(), origin) << "dirType " << row.dirType;
    shake->set_enabled(true);
  }
}

TEST_F(ShakeTest, TheDelayWaitsInGameTimeEvenWhenTheShakeIgnoresTheTimeScale) {
  shake->delay = 0.5f;
  shake->isIgnoreScaledTime = true;
  platform::Time::set_timeScale(0.5);
  shake->Play();
  // At half the time scale a frame is 0.0125 s of game time, so two more frames make 0.5125 s and
  // pass the delay. Counted in real time, the delay would have been over after 20 frames.
  driver->Step(39);  // 0.4875 s of game time
  EXPECT_EQ(go->transform()->localPosition(), origin);
  driver->Step(2);
  EXPECT_NE(go->transform()->localPosition(), origin) << "started after 0.5 s of game time";
  // The steps then use the unscaled frame: a whole second of real frames.
  const std::vector<Vector3> steps = Run();
  // Unscaled frames need about 40 steps for the 1 s run, of which the first were taken above;
  // scaled ones would need about 80.
  EXPECT_GE(steps.size(), 38u);
  EXPECT_LE(steps.size(), 41u);
  EXPECT_EQ(go->transform()->localPosition(), origin);
}

TEST_F(ShakeTest, DestroyingOrDeactivatingMidRunPutsTheObjectBackWithoutCallbacks) {
  bool called = false;
  shake->callback = [&] { called = true; };
  shake->Play();
  driver->Step();
  ASSERT_NE(go->transform()->localPosition(), origin);
  go->SetActive(false);
  EXPECT_EQ(go->transform()->localPosition(), origin);
  go->SetActive(true);
  // Enough frames for a whole run, to show that reactivating does not resume the one that was cut
  // off.
  driver->Step(60);
  EXPECT_FALSE(called);
  EXPECT_EQ(go->transform()->localPosition(), origin);

  shake->Play();
  driver->Step();
  platform::Object::Destroy(shake);
  // Destroy takes effect with the frame, not inside the call, so the position is checked after a
  // step.
  driver->Step();
  EXPECT_EQ(go->transform()->localPosition(), origin);
  EXPECT_FALSE(called);
}

TEST_F(ShakeTest, ViewModeTurnsTheCameraViewAndResetsItToTheTransformsAtTheEnd) {
  auto* cam = go->AddComponent<platform::render::Camera>();
  go->transform()->set_position({0, 0, -10});
  shake->isShakeMatrix = true;
  shake->amplitude = 10;  // degrees
  shake->dirType = 1;     // right axis: a pitch about x
  const platform::Matrix4x4 plain = cam->worldToCameraMatrix();
  shake->Play();
  driver->Step();  // t = 0.05: the peak, Euler (10, 0, 0)
  ASSERT_TRUE(cam->hasCustomWorldToCamera());
  // The pitch multiplies from the left, after the world-to-local matrix, so it turns the view
  // about the camera itself. The -1 on z turns local space into a view space that looks along
  // negative z.
  const platform::Matrix4x4 expected = platform::Matrix4x4::TRS({}, platform::Quaternion::Euler(10, 0, 0), {1, 1, -1}) *
                                       go->transform()->worldToLocalMatrix();
  const platform::Matrix4x4 got = cam->worldToCameraMatrix();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(got.m[r][c], expected.m[r][c], 1e-4) << r << "," << c;
  EXPECT_EQ(go->transform()->position(), Vector3(0, 0, -10)) << "the view shakes, not the object";
  (void)Run();
  EXPECT_FALSE(cam->hasCustomWorldToCamera());
  EXPECT_EQ(cam->worldToCameraMatrix(), plain);

  // Without a camera a view shake moves nothing and still ends with its callback.
  platform::Object::DestroyImmediate(cam);
  bool called = false;
  shake->callback = [&] { called = true; };
  shake->Play();
  (void)Run();
  EXPECT_TRUE(called);
  EXPECT_EQ(go->transform()->position(), Vector3(0, 0, -10));
}

TEST_F(ShakeTest, AutoPlayStartsWhenFirstStartedAndLuaSeesTheSettings) {
  effects::RegisterEffectsLua();
  platform::lua::LuaState lua;
  GameObject* other = GameObject::Create("auto");
  auto* s = other->AddComponent<Shake>();
  // The flag is set after the component is added but before the frame in which it is first
  // started.
  s->isAutoPlay = true;
  driver->Step();
  EXPECT_TRUE(s->playing());

  lua.DoString("function probe(s) s.amplitude = 3; s.dirType = 1; s.duration = 0.5 return s.rate, s.angle end");
  auto results = lua.GetFunction("probe").CallResults(shake);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(std::get<double>(results[0]), 10);
  EXPECT_EQ(std::get<double>(results[1]), 5);
  EXPECT_EQ(shake->amplitude, 3);
  EXPECT_EQ(shake->dirType, 1);
  // The curve assigned from Lua rises from 0 to 2 and gives 1 half way, where the default curve
  // would give 0.5.
  lua.DoString(
      "function curve(s) local c = AnimationCurve.New() c:AddKey(0, 0) c:AddKey(1, 2) s.cure = c "
      "return s.cure:Evaluate(0.5) end");
  auto half = lua.GetFunction("curve").CallResult(shake);
  EXPECT_NEAR(std::get<double>(half), 1.0, 1e-5);
  EXPECT_EQ(shake->cure.length(), 2);
}
