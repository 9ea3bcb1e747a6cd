#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Time.h"

using namespace platform;

namespace {

std::vector<std::string> g_trace;

void Mark(const std::string& what) { g_trace.push_back(what + "@" + std::to_string(Time::frameCount())); }

struct Host : MonoBehaviour {
  void Update() override { Mark("Update"); }
  void LateUpdate() override { Mark("LateUpdate"); }
};

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalState::Reset();
    g_trace.clear();
    host = GameObject::Create("host")->AddComponent<Host>();
  }
  void TearDown() override { GlobalState::Reset(); }
  Host* host = nullptr;
};

Routine WaitSeconds(double s) {
  Mark("begin");
  co_await WaitForSeconds{s};
  Mark("end");
}

TEST_F(RoutineTest, FirstStepRunsInsideStartAndSecondsSpanTheRightFrames) {
  FixedStepDriver driver(0.1);
  host->StartCoroutine(WaitSeconds(0.2));
  EXPECT_EQ(g_trace, (std::vector<std::string>{"begin@0"}));
  driver.Step(3);
  // Frames run at t = 0.1, 0.2, 0.3: the wait that began at t = 0 ends at
  // t = 0.2, after that frame's Update and before its LateUpdate.
  std::vector<std::string> expected = {"begin@0", "Update@1",     "LateUpdate@1", "Update@2",
                                       "end@2",   "LateUpdate@2", "Update@3",     "LateUpdate@3"};
  EXPECT_EQ(g_trace, expected);
}

TEST_F(RoutineTest, WaitStartedMidRunCountsFromItsOwnFrame) {
  FixedStepDriver driver(0.1);
  driver.Step();  // t = 0.1
  host->StartCoroutine(WaitSeconds(0.2));
  g_trace.clear();
  driver.Step(2);  // t = 0.2, 0.3
  EXPECT_EQ(g_trace, (std::vector<std::string>{"Update@2", "LateUpdate@2", "Update@3", "end@3", "LateUpdate@3"}));
}

Routine Sequence() {
  Mark("s0");
  co_await NextFrame{};
  Mark("s1");
  co_await EndOfFrame{};
  Mark("eof");
  co_await EndOfFrame{};  // yielded during end of frame: the next frame's
  Mark("eof2");
}

TEST_F(RoutineTest, NextFrameAndEndOfFrameOrder) {
  FixedStepDriver driver(0.1);
  host->StartCoroutine(Sequence());
  driver.Step(2);
  std::vector<std::string> expected = {"s0@0",  "Update@1", "s1@1",         "LateUpdate@1",
                                       "eof@1", "Update@2", "LateUpdate@2", "eof2@2"};
  EXPECT_EQ(g_trace, expected);
}

Routine Inner() {
  Mark("inner-start");
  co_await NextFrame{};
  Mark("inner-end");
}

Routine Outer() {
  Mark("outer-start");
  co_await Inner();
  Mark("outer-after");
  co_await WaitUntil{[] { return Time::frameCount() >= 3; }};
  Mark("outer-end");
}

TEST_F(RoutineTest, NestedRoutineAndWaitUntil) {
  FixedStepDriver driver(0.1);
  host->StartCoroutine(Outer());
  driver.Step(3);
  std::vector<std::string> got;
  for (auto& s : g_trace)
    if (s.rfind("Update", 0) != 0 && s.rfind("LateUpdate", 0) != 0) got.push_back(s);
  EXPECT_EQ(
      got, (std::vector<std::string>{"outer-start@0", "inner-start@0", "inner-end@1", "outer-after@1", "outer-end@3"}));
}

Routine Counter(int* n) {
  for (;;) {
    ++*n;
    co_await NextFrame{};
  }
}

TEST_F(RoutineTest, StartRulesStopAndDeactivation) {
  FixedStepDriver driver(0.1);
  int now = 0, later = 0;
  Coroutine c1 = host->StartCoroutine(Counter(&now));
  host->StartCoroutine(Counter(&later), RoutineStart::NextFrame);
  EXPECT_EQ(now, 1);
  EXPECT_EQ(later, 0);
  driver.Step();
  EXPECT_EQ(now, 2);
  EXPECT_EQ(later, 1) << "the deferred rule makes its first step one frame later";

  host->StopCoroutine(c1);
  EXPECT_FALSE(c1.running());
  driver.Step();
  EXPECT_EQ(now, 2);
  EXPECT_EQ(later, 2);

  host->set_enabled(false);
  driver.Step();
  EXPECT_EQ(later, 3) << "disabling the component keeps its routines";

  host->gameObject()->SetActive(false);
  host->gameObject()->SetActive(true);
  driver.Step();
  EXPECT_EQ(later, 3) << "deactivating the object ends them";
}

TEST_F(RoutineTest, RefusedOnInactiveObjectAndEndedByDestroy) {
  FixedStepDriver driver(0.1);
  LogCapture log;
  int n = 0;
  host->gameObject()->SetActive(false);
  EXPECT_FALSE(host->StartCoroutine(Counter(&n)));
  EXPECT_EQ(n, 0);
  EXPECT_TRUE(log.Contains("inactive"));

  host->gameObject()->SetActive(true);
  Coroutine c = host->StartCoroutine(Counter(&n));
  Object::Destroy(host->gameObject());
  driver.Step(2);
  EXPECT_EQ(n, 2) << "runs in the frame of the destroy, not after";
  EXPECT_FALSE(c.running());
}

Routine StopsItself(Host* h, Coroutine* self, int* n) {
  ++*n;
  co_await NextFrame{};
  ++*n;
  h->StopCoroutine(*self);  // while its own frame is executing
  co_await NextFrame{};
  ++*n;
}

TEST_F(RoutineTest, StoppingFromInsideEndsAtTheNextSuspension) {
  FixedStepDriver driver(0.1);
  int n = 0;
  Coroutine self;
  self = host->StartCoroutine(StopsItself(host, &self, &n));
  driver.Step(3);
  EXPECT_EQ(n, 2);
}

Routine Throws() {
  co_await NextFrame{};
  throw std::runtime_error("boom");
}

Routine AwaitsThrower(int* after) {
  co_await Throws();
  ++*after;
}

TEST_F(RoutineTest, ExceptionEndsTheChainAndIsLogged) {
  FixedStepDriver driver(0.1);
  LogCapture log;
  int after = 0;
  Coroutine c = host->StartCoroutine(AwaitsThrower(&after));
  driver.Step(2);
  EXPECT_EQ(after, 0);
  EXPECT_FALSE(c.running());
  EXPECT_TRUE(log.Contains("boom"));
}

TEST_F(RoutineTest, ScaledAndRealtimeWaits) {
  FixedStepDriver driver(0.1);
  Time::set_timeScale(0.5);
  bool scaled = false, real = false;
  auto scaledWait = [](bool* flag) -> Routine {
    co_await WaitForSeconds{0.2};
    *flag = true;
  };
  auto realWait = [](bool* flag) -> Routine {
    co_await WaitForSecondsRealtime{0.2};
    *flag = true;
  };
  host->StartCoroutine(scaledWait(&scaled));
  host->StartCoroutine(realWait(&real));
  driver.Step(2);
  EXPECT_TRUE(real);
  EXPECT_FALSE(scaled);
  driver.Step(2);
  EXPECT_TRUE(scaled);
  EXPECT_NEAR(Time::time(), 0.2, 1e-9);
  EXPECT_NEAR(Time::unscaledTime(), 0.4, 1e-9);
}

// Ends its own host in one phase of one frame.
struct EndsInAPhase : MonoBehaviour {
  enum class Phase { Update, LateUpdate } phase = Phase::Update;
  std::function<void(EndsInAPhase*)> end;
  int64_t atFrame = 0;
  void Update() override {
    if (phase == Phase::Update && Time::frameCount() == atFrame) end(this);
  }
  void LateUpdate() override {
    if (phase == Phase::LateUpdate && Time::frameCount() == atFrame) end(this);
  }
};

Routine ResumedEachFrame(bool endOfFrame, std::vector<int64_t>* frames) {
  for (;;) {
    if (endOfFrame) {
      EndOfFrame wait;
      co_await wait;
    } else {
      NextFrame wait;
      co_await wait;
    }
    frames->push_back(Time::frameCount());
  }
}

// A routine whose host has ended is never resumed again, in whatever phase
// the end came. A requested destroy ends the host only when the deferred
// destroys run at the end of the frame, so the waits of that frame still end;
// an immediate destroy or a deactivation ends it on the spot.
TEST_F(RoutineTest, ARoutineIsNeverResumedAfterItsHostEnded) {
  using Phase = EndsInAPhase::Phase;
  struct Case {
    const char* name;
    Phase phase;
    bool endOfFrameWait;  // else a NextFrame wait
    std::function<void(EndsInAPhase*)> end;
    std::vector<int64_t> resumed;
  };
  const auto destroy = [](EndsInAPhase* h) { Object::Destroy(h); };
  const auto destroyObject = [](EndsInAPhase* h) { Object::Destroy(h->gameObject()); };
  const auto destroyNow = [](EndsInAPhase* h) { Object::DestroyImmediate(h); };
  const auto deactivate = [](EndsInAPhase* h) { h->gameObject()->SetActive(false); };
  const auto deactivateAndBack = [](EndsInAPhase* h) {
    h->gameObject()->SetActive(false);
    h->gameObject()->SetActive(true);
  };
  const std::vector<Case> cases = {
      {"destroyed in Update, next-frame wait", Phase::Update, false, destroy, {1, 2}},
      {"destroyed in LateUpdate, end-of-frame wait", Phase::LateUpdate, true, destroy, {1, 2}},
      {"object destroyed in Update, next-frame wait", Phase::Update, false, destroyObject, {1, 2}},
      {"object destroyed in LateUpdate, end-of-frame wait", Phase::LateUpdate, true, destroyObject, {1, 2}},
      {"destroyed now in Update, next-frame wait", Phase::Update, false, destroyNow, {1}},
      {"destroyed now in LateUpdate, end-of-frame wait", Phase::LateUpdate, true, destroyNow, {1}},
      {"deactivated in Update, next-frame wait", Phase::Update, false, deactivate, {1}},
      {"deactivated in LateUpdate, end-of-frame wait", Phase::LateUpdate, true, deactivate, {1}},
      {"deactivated and activated again in Update", Phase::Update, false, deactivateAndBack, {1}},
      {"deactivated and activated again in LateUpdate", Phase::LateUpdate, true, deactivateAndBack, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GlobalState::Reset();
    FixedStepDriver driver(0.1);
    auto* h = GameObject::Create("ends")->AddComponent<EndsInAPhase>();
    h->phase = c.phase;
    h->end = c.end;
    h->atFrame = 2;
    std::vector<int64_t> resumed;
    Coroutine routine = h->StartCoroutine(ResumedEachFrame(c.endOfFrameWait, &resumed));
    driver.Step(4);
    EXPECT_EQ(resumed, c.resumed);
    EXPECT_FALSE(routine.running());
  }
}

}  // namespace
