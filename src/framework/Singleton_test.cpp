#include <gtest/gtest.h>

#include "framework/Singleton.h"
#include "platform/core/GlobalState.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Scene.h"

namespace {

struct Counted : Vexor::Singleton<Counted> {
  static inline int made = 0;
  Counted() { ++made; }
};
struct CountedForEditor : Vexor::MapEditor::Singleton<CountedForEditor> {};

TEST(SingletonTest, FirstUseCreatesExactlyOne) {
  EXPECT_EQ(Counted::made, 0);
  Counted* a = Counted::Instance();
  Counted* b = Counted::Instance();
  EXPECT_EQ(a, b);
  EXPECT_EQ(Counted::made, 1);
  EXPECT_NE(static_cast<void*>(CountedForEditor::Instance()), static_cast<void*>(a));
}

struct MapEditorEngine : Vexor::MapEditor::SingletonMono<MapEditorEngine> {};
struct GameHost : Vexor::SingletonMono<GameHost> {};

TEST(SingletonMonoTest, LivesOnItsOwnPersistentObjectAndIsRemadeAfterDestroy) {
  platform::GlobalState::Reset();
  platform::FixedStepDriver driver(0.1);
  MapEditorEngine* first = MapEditorEngine::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->gameObject()->name(), "MapEditorEngine");
  EXPECT_EQ(MapEditorEngine::Instance(), first);

  platform::SceneManager::RegisterScene("Next", [](const platform::Scene&) {});
  platform::SceneManager::LoadScene("Next");
  driver.Step();
  EXPECT_EQ(MapEditorEngine::Instance(), first) << "kept across scene loads";

  // A component added by hand is not the instance.
  auto* stray = platform::GameObject::Create("stray")->AddComponent<GameHost>();
  EXPECT_NE(GameHost::Instance(), stray);

  platform::Object::Destroy(first->gameObject());
  driver.Step();
  MapEditorEngine* second = MapEditorEngine::Instance();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->gameObject()->name(), "MapEditorEngine");
  EXPECT_NE(platform::GameObject::Find("MapEditorEngine"), nullptr);
  platform::GlobalState::Reset();
}

}  // namespace
