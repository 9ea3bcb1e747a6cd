#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine_utils/CoroutineManager.h"
#include "engine_utils/CoroutineTask.h"
#include "engine_utils/TaskManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "settings/EngineHost.h"

using namespace platform;
using com::engine::CoroutineBehaviour;
using com::engine::CoroutineManager;
using com::engine::CoroutineTask;
using com::engine::TaskManager;
using com::engine::TaskRoutine;
using Trace = std::vector<std::string>;

namespace {

Trace g_trace;

void Mark(const std::string& what) { g_trace.push_back(what + "@" + std::to_string(Time::frameCount())); }

TaskRoutine Steps(int n) {
  for (int i = 1; i <= n; ++i) {
    Mark("s" + std::to_string(i));
    co_await NextFrame{};
  }
}

// Records the end of a task the way its callers see it.
void Watch(const CoroutineTask& t) {
  t.Finished().Add([](bool manual) { Mark(manual ? "Finished(true)" : "Finished(false)"); });
  t.OnEnd().push_back([] { Mark("OnEnd"); });
}

class TaskTest : public ::testing::Test {
 protected:
  void SetUp() override { Restart(); }
  // A fresh engine at frame 0.
  void Restart() {
    GlobalState::Reset();
    g_trace.clear();
    driver.emplace(0.1);
  }
  void TearDown() override { GlobalState::Reset(); }
  std::optional<FixedStepDriver> driver;
};

TEST_F(TaskTest, RunsOneStepPerFrameFromTheFrameAfterTheStartAndReportsItsEnd) {
  CoroutineTask t = CoroutineManager::StartCoroutine(Steps(3), true);
  Watch(t);
  EXPECT_TRUE(g_trace.empty()) << "no step inside the start call";
  EXPECT_TRUE(t.Running());
  EXPECT_TRUE(t.Routine().running());
  driver->Step(6);
  EXPECT_EQ(g_trace, (Trace{"s1@1", "s2@2", "s3@3", "Finished(false)@4", "OnEnd@4"}));
  EXPECT_FALSE(t.Running());
  EXPECT_FALSE(t.Routine().running());
  ASSERT_EQ(CoroutineManager::taskList.size(), 1u) << "an ended task stays listed";
  EXPECT_TRUE(CoroutineManager::taskList[0] == t);
}

TEST_F(TaskTest, APausedTaskHoldsItsNextStepUntilResumed) {
  CoroutineTask t = CoroutineManager::StartCoroutine(Steps(3), true);
  Watch(t);
  driver->Step(2);
  CoroutineManager::PauseCoroutine(t);
  EXPECT_TRUE(t.Paused());
  EXPECT_TRUE(t.Running());
  driver->Step(3);
  EXPECT_EQ(g_trace, (Trace{"s1@1", "s2@2"}));
  CoroutineManager::ResumeCoroutine(t);
  EXPECT_FALSE(t.Paused());
  driver->Step(2);
  EXPECT_EQ(g_trace, (Trace{"s1@1", "s2@2", "s3@6", "Finished(false)@7", "OnEnd@7"}));
}

// A step waiting several seconds: the wait runs on during the pause, and the
// step after it comes on the first frame that is both past the wait and unpaused.
TEST_F(TaskTest, AWaitElapsesDuringThePauseButTheStepAfterItWaitsForTheResume) {
  auto body = []() -> TaskRoutine {
    Mark("a");
    co_await WaitForSeconds{0.3};
    Mark("b");
  };
  CoroutineTask t = CoroutineManager::StartCoroutine(body(), true);
  driver->Step(1);  // a@1, waiting until t >= 0.4
  CoroutineManager::PauseCoroutine(t);
  driver->Step(1);
  CoroutineManager::ResumeCoroutine(t);
  driver->Step(3);
  EXPECT_EQ(g_trace, (Trace{"a@1", "b@4"})) << "resumed before the wait ended: the wait keeps its length";

  g_trace.clear();
  CoroutineTask u = CoroutineManager::StartCoroutine(body(), true);
  driver->Step(1);  // a@6, waiting until t >= 0.9
  CoroutineManager::PauseCoroutine(u);
  driver->Step(6);
  CoroutineManager::ResumeCoroutine(u);
  driver->Step(1);
  EXPECT_EQ(g_trace, (Trace{"a@6", "b@13"})) << "paused past the wait's end: the step waits for the resume";
}

TEST_F(TaskTest, AStoppedTaskReportsFinishedTrueOnceAndNeverStepsAgain) {
  struct Case {
    const char* name;
    std::function<void(CoroutineTask&)> stopAfterFrame1;
    Trace expected;
  };
  const Case cases[] = {
      {"between steps",
       [](CoroutineTask& t) { CoroutineManager::StopCoroutine(t); },
       {"s1@1", "Finished(true)@2", "OnEnd@2"}},
      {"while paused",
       [](CoroutineTask& t) {
         t.Pause();
         CoroutineManager::StopCoroutine(t);
       },
       {"s1@1", "Finished(true)@2", "OnEnd@2"}},
      {"stop all",
       [](CoroutineTask&) { CoroutineManager::StopAllCoroutine(); },
       {"s1@1", "Finished(true)@2", "OnEnd@2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    CoroutineTask t = CoroutineManager::StartCoroutine(Steps(5), true);
    Watch(t);
    driver->Step(1);
    c.stopAfterFrame1(t);
    EXPECT_FALSE(t.Running());
    EXPECT_TRUE(CoroutineManager::taskList.empty()) << "stopping through the manager unlists the task";
    driver->Step(5);
    EXPECT_EQ(g_trace, c.expected);
  }
}

TEST_F(TaskTest, ATaskStoppingItselfEndsAfterTheWaitOfThatStep) {
  std::optional<CoroutineTask> self;
  auto body = [&]() -> TaskRoutine {
    Mark("s1");
    self->Stop();
    co_await WaitForSeconds{0.2};
    Mark("never");
  };
  self.emplace(body(), true);
  Watch(*self);
  driver->Step(6);
  EXPECT_EQ(g_trace, (Trace{"s1@1", "Finished(true)@3", "OnEnd@3"}));
}

TEST_F(TaskTest, StartingATaskThatRunsOrHasRunDoesNothing) {
  CoroutineTask t(Steps(2), true);
  Watch(t);
  t.Start();
  t.Begin();
  t.task()->Start();
  driver->Step(4);
  EXPECT_EQ(g_trace, (Trace{"s1@1", "s2@2", "Finished(false)@3", "OnEnd@3"}));
  t.Start();
  driver->Step(3);
  EXPECT_EQ(g_trace.size(), 4u) << "an ended task does not run again";

  g_trace.clear();
  CoroutineTask later(Steps(1), false);
  driver->Step(2);
  EXPECT_TRUE(g_trace.empty());
  EXPECT_FALSE(later.Running());
  later.Start();
  driver->Step(1);
  EXPECT_EQ(g_trace, (Trace{"s1@10"}));
}

TEST_F(TaskTest, TheManagerActsOnlyOnTasksItLists) {
  CoroutineTask listed = CoroutineManager::StartCoroutine(Steps(50), true);
  CoroutineTask unlisted(Steps(50), true);
  CoroutineTask notStarted = CoroutineManager::StartCoroutine(Steps(50), false);
  EXPECT_EQ(CoroutineManager::taskList.size(), 2u);
  EXPECT_FALSE(notStarted.Running());

  CoroutineManager::PauseCoroutine(unlisted);
  EXPECT_FALSE(unlisted.Paused());
  CoroutineManager::StopCoroutine(unlisted);
  EXPECT_TRUE(unlisted.Running());

  CoroutineManager::PauseAllCoroutine();
  EXPECT_TRUE(listed.Paused());
  EXPECT_FALSE(unlisted.Paused());
  CoroutineManager::ResumeAllCoroutine();
  EXPECT_FALSE(listed.Paused());

  CoroutineManager::StopAllCoroutine();
  EXPECT_TRUE(CoroutineManager::taskList.empty());
  EXPECT_FALSE(listed.Running());
  EXPECT_TRUE(unlisted.Running());
  CoroutineManager::PauseCoroutine(listed);  // no longer listed
  EXPECT_FALSE(listed.Paused());
}

// ---- The waits a step hands on keep the engine's timing: the same body run
// as a plain engine routine started for the next frame gives the same trace.

struct Host : MonoBehaviour {};

struct PhaseMarks : MonoBehaviour {
  void Update() override { Mark("Update"); }
  void LateUpdate() override { Mark("LateUpdate"); }
};

template <class R>
R Inner() {
  Mark("inner1");
  co_await WaitForSeconds{0.2};
  Mark("inner2");
}

template <class R>
R Body() {
  Mark("b1");
  co_await NextFrame{};
  Mark("b2");
  co_await EndOfFrame{};
  Mark("b3");
  co_await EndOfFrame{};  // yielded during the end of frame: the next one
  Mark("b4");
  co_await WaitForSeconds{0.25};
  Mark("b5");
  co_await WaitForSecondsRealtime{0.1};
  Mark("b6");
  co_await WaitUntil{[] { return Time::frameCount() >= 9; }};
  Mark("b7");
  co_await Inner<platform::Routine>();  // an engine routine
  Mark("b8");
  co_await Inner<R>();  // one of the same kind
  Mark("b9");
}

TEST_F(TaskTest, EveryKindOfWaitIsHandedOnWithTheEngineTiming) {
  auto run = [&](const std::function<void()>& start) {
    Restart();
    GameObject::Create("phases")->AddComponent<PhaseMarks>();
    start();
    driver->Step(20);
    return g_trace;
  };
  Trace engine = run([] {
    GameObject::Create("host")->AddComponent<Host>()->StartCoroutine(Body<platform::Routine>(),
                                                                     RoutineStart::NextFrame);
  });
  Trace task = run([] { CoroutineManager::StartCoroutine(Body<TaskRoutine>(), true); });
  EXPECT_EQ(task, engine);
  EXPECT_NE(std::find(task.begin(), task.end(), "b9@13"), task.end()) << ::testing::PrintToString(task);
}

TEST_F(TaskTest, AnExceptionInTheBodyEndsTheTaskWithoutAReport) {
  auto body = []() -> TaskRoutine {
    Mark("s1");
    co_await NextFrame{};
    throw std::runtime_error("map data missing");
  };
  LogCapture log;
  CoroutineTask t = CoroutineManager::StartCoroutine(body(), true);
  Watch(t);
  driver->Step(4);
  EXPECT_EQ(g_trace, (Trace{"s1@1"}));
  EXPECT_FALSE(t.Running());
  EXPECT_TRUE(log.Contains("map data missing"));
}

// ---- The host.

TEST_F(TaskTest, TasksRunOnTheEngineObjectWhichOutlivesSceneLoads) {
  // Without an engine object the task runner makes the persistent one.
  CoroutineTask t = CoroutineManager::StartCoroutine(Steps(5), true);
  GameObject* engine = EngineHost::Object();
  ASSERT_NE(engine, nullptr);
  EXPECT_EQ(engine->name(), "Engine");
  EXPECT_EQ(TaskManager::singleton.get(), engine->GetComponent<TaskManager>());

  SceneManager::RegisterScene("Battle", [](const Scene&) {});
  SceneManager::LoadScene("Battle");
  driver->Step(3);
  EXPECT_EQ(EngineHost::Object(), engine);
  EXPECT_EQ(g_trace, (Trace{"s1@1", "s2@2", "s3@3"}));

  // With the start-up driver's object registered, the runner joins it.
  Restart();
  GameObject* boot = GameObject::Create("Engine");
  EngineHost::Register(boot);
  CoroutineTask u(Steps(1), true);
  EXPECT_EQ(TaskManager::singleton.get(), boot->GetComponent<TaskManager>());
  EXPECT_EQ(boot->GetComponents<TaskManager>().size(), 1u);
  CoroutineTask v(Steps(1), true);
  EXPECT_EQ(boot->GetComponents<TaskManager>().size(), 1u);
}

// ---- Routines by name.

Routine Blink(int times) {
  for (int i = 0; i < times; ++i) {
    Mark("blink" + std::to_string(i));
    co_await NextFrame{};
  }
}

TEST_F(TaskTest, RoutinesStartedByNameRunOnThePersistentBehaviour) {
  CoroutineBehaviour::RegisterRoutine("Blink", [](const std::any& v) { return Blink(std::any_cast<int>(v)); });

  CoroutineManager::StopCoroutine("Blink");
  EXPECT_EQ(GameObject::Find("CoroutineManager"), nullptr) << "stopping before any start creates nothing";

  Coroutine c = CoroutineManager::StartCoroutine("Blink", std::any(5));
  EXPECT_TRUE(c.running());
  EXPECT_EQ(g_trace, (Trace{"blink0@0"})) << "the engine's rule: first step inside the call";
  ASSERT_TRUE(CoroutineManager::behaviour);
  EXPECT_EQ(CoroutineManager::behaviour->gameObject(), GameObject::Find("CoroutineManager"));

  SceneManager::RegisterScene("Battle", [](const Scene&) {});
  SceneManager::LoadScene("Battle");
  driver->Step(2);
  CoroutineManager::StopCoroutine("Blink");
  driver->Step(3);
  EXPECT_EQ(g_trace, (Trace{"blink0@0", "blink1@1", "blink2@2"}));
  EXPECT_FALSE(c.running());

  LogCapture log;
  EXPECT_FALSE(CoroutineManager::StartCoroutine("NoSuchRoutine", std::any()));
  EXPECT_TRUE(log.Contains("Coroutine 'NoSuchRoutine' couldn't be started"));
  CoroutineBehaviour::RegisterRoutine("Blink", nullptr);
}

}  // namespace
