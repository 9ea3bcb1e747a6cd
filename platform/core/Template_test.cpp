#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

using namespace platform;

namespace {

std::vector<std::string> g_calls;

// Records each callback with what it could see of its tree at that moment,
// which is what shows whether Awake ran before or after the tree was whole.
struct Probe : MonoBehaviour {
  std::string id;
  void Record(const std::string& what) {
    Transform* root = transform()->root();
    g_calls.push_back(id + "." + what + " children=" + std::to_string(root->childCount()) +
                      " inScene=" + std::to_string(root->gameObject()->sceneHandle() != 0));
  }
  void Awake() override { Record("Awake"); }
  void OnEnable() override { Record("OnEnable"); }
  void Start() override { g_calls.push_back(id + ".Start"); }
  void Update() override { g_calls.push_back(id + ".Update"); }
  void OnDisable() override { g_calls.push_back(id + ".OnDisable"); }
  void OnDestroy() override { g_calls.push_back(id + ".OnDestroy"); }
};

class TemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalState::Reset();
    g_calls.clear();
  }
  void TearDown() override { GlobalState::Reset(); }
};

// root(Probe "root") -> a(Probe "a"), b(inactive, Probe "b")
std::shared_ptr<GameObject> BuildTree() {
  auto root = GameObject::CreateDetached("Tree");
  root->AddComponent<Probe>()->id = "root";
  root->CreateChild("a")->AddComponent<Probe>()->id = "a";
  GameObject* b = root->CreateChild("b");
  b->SetActive(false);
  b->AddComponent<Probe>()->id = "b";
  return root;
}

TEST_F(TemplateTest, DetachedTreeRunsNoCallbacksAndIsNotFound) {
  FixedStepDriver driver(0.02);
  auto tree = BuildTree();
  GameObject* a = tree->transform()->Find("a")->gameObject();
  a->SetActive(false);
  a->SetActive(true);
  tree->GetComponent<Probe>()->set_enabled(false);
  tree->GetComponent<Probe>()->set_enabled(true);
  driver.Step(3);

  EXPECT_TRUE(g_calls.empty());
  EXPECT_TRUE(tree->isTemplate());
  EXPECT_TRUE(a->isTemplate());
  EXPECT_TRUE(a->activeSelf());
  EXPECT_FALSE(a->activeInHierarchy());
  EXPECT_EQ(tree->sceneHandle(), 0);
  EXPECT_EQ(GameObject::Find("Tree"), nullptr);
  EXPECT_EQ(GameObject::Find("Tree/a"), nullptr);
  EXPECT_EQ(GameObject::Find("a"), nullptr);
  EXPECT_EQ(tree->GetComponentInChildren<Probe>(), nullptr) << "templates read as inactive";
  EXPECT_EQ(tree->GetComponentsInChildren<Probe>(true).size(), 3u);

  {
    LogCapture log;
    EXPECT_FALSE(tree->GetComponent<Probe>()->StartCoroutine([]() -> Routine { co_return; }()));
    EXPECT_TRUE(log.Contains("inactive"));
  }

  // Destroying a template never awoken runs no destroy callback either.
  Ref<GameObject> ref(a);
  Object::DestroyImmediate(tree.get());
  EXPECT_FALSE(ref);
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(TemplateTest, PlaceRunsAwakeAfterTheWholeTreeIsInTheScene) {
  FixedStepDriver driver(0.02);
  GameObject* placed = GameObject::Place(BuildTree());
  ASSERT_NE(placed, nullptr);
  EXPECT_FALSE(placed->isTemplate());
  EXPECT_EQ(placed->sceneHandle(), SceneManager::GetActiveScene().handle);
  EXPECT_EQ(GameObject::Find("Tree/a"), placed->transform()->Find("a")->gameObject());

  const std::vector<std::string> atPlace = {
      "root.Awake children=2 inScene=1",
      "root.OnEnable children=2 inScene=1",
      "a.Awake children=2 inScene=1",
      "a.OnEnable children=2 inScene=1",
  };
  EXPECT_EQ(g_calls, atPlace) << "the inactive child waits for its activation";

  g_calls.clear();
  driver.Step();
  EXPECT_EQ(g_calls, (std::vector<std::string>{"root.Start", "a.Start", "root.Update", "a.Update"}));

  g_calls.clear();
  placed->transform()->Find("b")->gameObject()->SetActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"b.Awake children=2 inScene=1", "b.OnEnable children=2 inScene=1"}));
}

TEST_F(TemplateTest, PlaceBelowParentKeepsLocalValuesAndSeveralRootsAwakeTogether) {
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->set_localPosition({10, 0, 0});

  auto first = GameObject::CreateDetached("first");
  first->transform()->set_localPosition({1, 2, 3});
  first->AddComponent<Probe>()->id = "first";
  auto second = GameObject::CreateDetached("second");
  second->AddComponent<Probe>()->id = "second";

  std::vector<std::shared_ptr<GameObject>> roots{first, second};
  std::vector<GameObject*> placed = GameObject::Place(std::move(roots), parent->transform());
  first.reset();
  second.reset();
  ASSERT_EQ(placed.size(), 2u);
  EXPECT_EQ(placed[0]->transform()->parent(), parent->transform());
  EXPECT_EQ(placed[0]->transform()->localPosition(), (Vector3{1, 2, 3}));
  EXPECT_EQ(placed[0]->transform()->position(), (Vector3{11, 2, 3}));
  // Both roots are below the parent before the first Awake runs.
  EXPECT_EQ(g_calls.front(), "first.Awake children=2 inScene=1");
  EXPECT_EQ(g_calls.size(), 4u);

  // Below an inactive parent the placed tree waits for activation.
  g_calls.clear();
  parent->SetActive(false);
  g_calls.clear();
  GameObject::Place(BuildTree(), parent->transform());
  EXPECT_TRUE(g_calls.empty());
  parent->SetActive(true);
  EXPECT_FALSE(g_calls.empty());
}

TEST_F(TemplateTest, PlacedAfterEverySceneWasUnloadedGetsANewScene) {
  FixedStepDriver driver(0.02);
  ASSERT_TRUE(SceneManager::UnloadScene(SceneManager::GetActiveScene()));
  driver.Step();
  ASSERT_FALSE(SceneManager::GetActiveScene().IsValid());
  GameObject* placed = GameObject::Place(BuildTree());
  ASSERT_NE(placed, nullptr);
  EXPECT_NE(placed->sceneHandle(), 0);
  EXPECT_EQ(SceneManager::GetActiveScene().handle, placed->sceneHandle());
}

TEST_F(TemplateTest, PlaceIntoTemplateJoinsItAndRunsNothing) {
  auto outer = GameObject::CreateDetached("outer");
  GameObject* inner = GameObject::Place(BuildTree(), outer->transform());
  ASSERT_NE(inner, nullptr);
  EXPECT_TRUE(inner->isTemplate());
  EXPECT_EQ(outer->transform()->childCount(), 1);
  EXPECT_TRUE(g_calls.empty());

  // Placing the combined template later awakens the inner objects too.
  GameObject::Place(outer);
  EXPECT_EQ(g_calls.size(), 4u);
}

TEST_F(TemplateTest, MisuseIsRefusedWithALogLine) {
  LogCapture log;
  auto tree = BuildTree();
  GameObject* child = tree->transform()->Find("a")->gameObject();
  GameObject* sceneObject = GameObject::Create("scene object");

  struct Case {
    const char* what;
    std::function<void()> act;
  };
  const Case cases[] = {
      {"a template child into the scene root", [&] { child->transform()->SetParent(nullptr); }},
      {"a template child below a scene object", [&] { child->transform()->SetParent(sceneObject->transform()); }},
      {"a scene object into a template", [&] { sceneObject->transform()->SetParent(child->transform()); }},
      {"a template root below a scene object", [&] { tree->transform()->SetParent(sceneObject->transform()); }},
      {"a template kept across loads", [&] { Object::DontDestroyOnLoad(tree.get()); }},
      {"a child placed as a root",
       [&] { EXPECT_EQ(GameObject::Place(std::static_pointer_cast<GameObject>(child->shared_from_this())), nullptr); }},
      {"a scene root placed again",
       [&] {
         EXPECT_EQ(GameObject::Place(std::static_pointer_cast<GameObject>(sceneObject->shared_from_this())), nullptr);
       }},
      {"a tree placed below its own child", [&] { EXPECT_EQ(GameObject::Place(tree, child->transform()), nullptr); }},
      {"nothing placed", [&] { EXPECT_EQ(GameObject::Place(std::shared_ptr<GameObject>()), nullptr); }},
  };
  for (const Case& c : cases) {
    log.Clear();
    c.act();
    EXPECT_EQ(log.size(), 1u) << c.what;
  }
  EXPECT_EQ(child->transform()->parent(), tree->transform());
  EXPECT_EQ(sceneObject->transform()->parent(), nullptr);
  EXPECT_TRUE(tree->isTemplate());
  EXPECT_FALSE(sceneObject->isTemplate());
  EXPECT_TRUE(g_calls.empty());

  // Moving inside one template is allowed.
  GameObject* b = tree->transform()->Find("b")->gameObject();
  b->transform()->SetParent(child->transform());
  EXPECT_EQ(b->transform()->parent(), child->transform());

  // A destroyed parent refuses the tree.
  GameObject* gone = GameObject::Create("gone");
  Object::Destroy(gone);
  log.Clear();
  EXPECT_EQ(GameObject::Place(BuildTree(), gone->transform()), nullptr);
  EXPECT_TRUE(log.Contains("destroyed"));
}

TEST_F(TemplateTest, ResetListenersRunFirstAndStayAcrossResets) {
  std::vector<bool> sawObject;
  GameObject::Create("still here");
  int id = PlayerLoop::AddResetListener([&] { sawObject.push_back(GameObject::Find("still here") != nullptr); });
  PlayerLoop::Reset();
  PlayerLoop::Reset();
  EXPECT_EQ(sawObject, (std::vector<bool>{true, false}));
  PlayerLoop::RemoveResetListener(id);
  PlayerLoop::Reset();
  EXPECT_EQ(sawObject.size(), 2u);
}

TEST_F(TemplateTest, UnregisteredSceneNoLongerLoads) {
  SceneManager::RegisterScene("Arena", [](const Scene&) {});
  EXPECT_TRUE(SceneManager::CanLoad("Arena"));
  EXPECT_TRUE(SceneManager::UnregisterScene("Arena"));
  EXPECT_FALSE(SceneManager::UnregisterScene("Arena"));
  LogCapture log;
  EXPECT_FALSE(SceneManager::LoadScene("Arena"));
}

}  // namespace
