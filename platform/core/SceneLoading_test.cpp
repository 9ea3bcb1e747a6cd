#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/AsyncOperation.h"
#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Scene.h"

using namespace platform;

namespace {

std::vector<std::string> g_events;

struct Marker : MonoBehaviour {
  void Awake() override { g_events.push_back("Awake " + gameObject()->name()); }
};

class SceneLoadingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalState::Reset();
    driver_ = std::make_unique<FixedStepDriver>(0.1);
    g_events.clear();
    for (const char* name : {"Town", "Battle"})
      SceneManager::RegisterScene(name, [name = std::string(name)](const Scene&) {
        GameObject::Create(name + "Root")->AddComponent<Marker>();
      });
  }
  void TearDown() override { GlobalState::Reset(); }

  std::unique_ptr<FixedStepDriver> driver_;
  LogCapture log;
};

TEST_F(SceneLoadingTest, AnAsyncLoadRisesOverItsFramesThenBuildsAndCallsBack) {
  SceneManager::SetAsyncLoadFrames(4);
  GameObject* old = GameObject::Create("Old");
  Ref<GameObject> oldRef(old);
  auto op = SceneManager::LoadSceneAsync("Town");
  ASSERT_NE(op, nullptr);
  op->OnCompleted([&](AsyncOperation& o) {
    g_events.push_back("completed, done=" + std::to_string(o.isDone()) +
                       ", found=" + std::to_string(SceneManager::GetSceneByName("Town").isLoaded));
  });

  std::vector<float> progress;
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_FALSE(SceneManager::GetSceneByName("Town").IsValid()) << "not there until it is built";
    driver_->Step();
    progress.push_back(op->progress());
    EXPECT_FALSE(op->isDone());
  }
  EXPECT_TRUE(oldRef) << "a single load unloads the others only when it is built";
  driver_->Step();

  EXPECT_TRUE(op->isDone());
  EXPECT_FLOAT_EQ(op->progress(), 1);
  EXPECT_GT(progress[1], progress[0]);
  EXPECT_GT(progress[2], progress[1]);
  EXPECT_LE(progress[2], 0.9f);
  EXPECT_EQ(g_events, (std::vector<std::string>{"Awake TownRoot", "completed, done=1, found=1"}));
  EXPECT_FALSE(oldRef);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Town");

  g_events.clear();
  op->OnCompleted([](AsyncOperation&) { g_events.push_back("late"); });
  EXPECT_EQ(g_events, std::vector<std::string>{"late"}) << "a callback added after the end runs at once";
}

TEST_F(SceneLoadingTest, AdditiveLoadsKeepTheActiveSceneAndUnloadsFinishAtTheFrameEnd) {
  SceneManager::SetAsyncLoadFrames(1);
  auto town = SceneManager::LoadSceneAsync("Town");
  driver_->Step();
  ASSERT_TRUE(town->isDone());
  auto battle = SceneManager::LoadSceneAsync("Battle", LoadSceneMode::Additive);
  driver_->Step();
  ASSERT_TRUE(battle->isDone());
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Town");
  EXPECT_NE(GameObject::Find("TownRoot"), nullptr);
  EXPECT_NE(GameObject::Find("BattleRoot"), nullptr);

  auto unload = SceneManager::UnloadSceneAsync(SceneManager::GetSceneByName("Battle"));
  ASSERT_NE(unload, nullptr);
  EXPECT_FALSE(unload->isDone());
  EXPECT_NE(GameObject::Find("BattleRoot"), nullptr);
  driver_->Step();
  EXPECT_TRUE(unload->isDone());
  EXPECT_EQ(GameObject::Find("BattleRoot"), nullptr);
  EXPECT_FALSE(SceneManager::GetSceneByName("Battle").IsValid());

  EXPECT_EQ(SceneManager::UnloadSceneAsync(SceneManager::GetSceneByName("Battle")), nullptr)
      << "a scene that is not loaded has nothing to unload";
}

TEST_F(SceneLoadingTest, UnknownScenesAndScenesWhoseBuilderWentAwayAreErrors) {
  EXPECT_EQ(SceneManager::LoadSceneAsync("Nowhere"), nullptr);
  EXPECT_TRUE(log.Contains("Scene 'Nowhere' couldn't be loaded"));

  SceneManager::SetAsyncLoadFrames(2);
  auto op = SceneManager::LoadSceneAsync("Battle");
  ASSERT_TRUE(SceneManager::UnregisterScene("Battle"));
  driver_->Step(2);
  EXPECT_TRUE(op->isDone()) << "the holder is not left waiting";
  EXPECT_FALSE(SceneManager::GetSceneByName("Battle").IsValid());
  EXPECT_TRUE(log.Contains("its bundle was unloaded while it loaded"));
}

TEST_F(SceneLoadingTest, ResetDropsUnfinishedLoadsAndRestoresTheTiming) {
  SceneManager::SetAsyncLoadFrames(5);
  auto op = SceneManager::LoadSceneAsync("Town");
  GlobalState::Reset();
  EXPECT_EQ(SceneManager::asyncLoadFrames(), 3);
  SceneManager::RegisterScene("Town", [](const Scene&) { GameObject::Create("TownRoot"); });
  driver_->Step(6);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(GameObject::Find("TownRoot"), nullptr);
}

}  // namespace
