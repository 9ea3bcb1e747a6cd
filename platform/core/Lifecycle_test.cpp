/*
 * Checks when behaviours get their callbacks by recording each one as "id.callback@frame" in a
 * shared list and comparing that list with an exact expected sequence. A driver with a 0.02 s step
 * moves the frames on, while the tests activate, disable, destroy or throw in between. Weak
 * references show when an object counts as destroyed and when its memory goes. Ids can be set only
 * after AddComponent returns, so the tests often clear the list once the setup is done.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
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

// Shared by all recorders, so one list shows the order across components as well as within each.
std::vector<std::string> g_calls;

struct Recorder : MonoBehaviour {
  std::string id;
  GameObject* destroyTargetOnUpdate = nullptr;
  // -1 matches no frame the driver reaches, so a recorder destroys itself only when a test sets
  // this.
  int destroyOnFrame = -1;
  // The frame count is 0 until the first Step, so callbacks made during setup end in "@0".
  void Record(const char* what) { g_calls.push_back(id + "." + what + "@" + std::to_string(Time::frameCount())); }
  void Awake() override { Record("Awake"); }
  void OnEnable() override { Record("OnEnable"); }
  void Start() override { Record("Start"); }
  void FixedUpdate() override { Record("FixedUpdate"); }
  void Update() override {
    Record("Update");
    // Destroys this component and not its object, and only at the end of the frame: LateUpdate
    // still follows.
    if (Time::frameCount() == destroyOnFrame) Object::Destroy(this);
  }
  void LateUpdate() override { Record("LateUpdate"); }
  void OnDisable() override { Record("OnDisable"); }
  void OnDestroy() override { Record("OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalState::Reset();
    // Cleared after the reset, so that nothing recorded while it tears down old objects reaches
    // the test.
    g_calls.clear();
  }
  void TearDown() override { GlobalState::Reset(); }
};

TEST_F(LifecycleTest, TwoComponentsOverThreeFramesWithDestroyDuringUpdate) {
  // Frames of 0.02 s match the fixed step, so each frame has one fixed step.
  FixedStepDriver driver(0.02);
  GameObject* go = GameObject::Create("host");
  auto* a = go->AddComponent<Recorder>();
  a->id = "A";
  auto* b = go->AddComponent<Recorder>();
  b->id = "B";
  b->destroyOnFrame = 2;
  // Awake/OnEnable ran inside AddComponent, before the ids were set.
  g_calls.clear();
  Ref<Recorder> refB(b);

  driver.Step(3);

  // Each phase runs through both components, in the order they were added, before the next phase
  // starts. B asks for its destroy in frame 2, still gets that frame's LateUpdate, then OnDisable
  // and OnDestroy; frame 3 belongs to A alone.
  const std::vector<std::string> expected = {
      "A.Start@1",     "B.Start@1",       "A.FixedUpdate@1", "B.FixedUpdate@1", "A.Update@1",
      "B.Update@1",    "A.LateUpdate@1",  "B.LateUpdate@1",  "A.FixedUpdate@2", "B.FixedUpdate@2",
      "A.Update@2",    "B.Update@2",      "A.LateUpdate@2",  "B.LateUpdate@2",  "B.OnDisable@2",
      "B.OnDestroy@2", "A.FixedUpdate@3", "A.Update@3",      "A.LateUpdate@3",
  };
  EXPECT_EQ(g_calls, expected);
  EXPECT_FALSE(refB);
  EXPECT_EQ(go->GetComponents<Recorder>().size(), 1u);
}

TEST_F(LifecycleTest, AwakeAndEnableRunAtAddOnActiveObjectsOnly) {
  FixedStepDriver driver(0.02);
  GameObject* active = GameObject::Create("active");
  active->AddComponent<Recorder>()->id = "x";  // id set after the callbacks
  // An ASSERT, since the lines below index the list. The entries start with a dot because the id
  // was still empty when the callbacks ran.
  ASSERT_EQ(g_calls.size(), 2u);
  EXPECT_EQ(g_calls[0], ".Awake@0");
  EXPECT_EQ(g_calls[1], ".OnEnable@0");
  Object::DestroyImmediate(active);

  g_calls.clear();
  GameObject* parent = GameObject::Create("parent");
  parent->SetActive(false);
  GameObject* child = GameObject::Create("child");
  // The child itself stays active; the inactive parent alone is what holds back its callbacks,
  // even Awake.
  child->transform()->SetParent(parent->transform());
  auto* r = child->AddComponent<Recorder>();
  r->id = "C";
  driver.Step();
  EXPECT_TRUE(g_calls.empty()) << "nothing runs below an inactive parent";

  parent->SetActive(true);
  driver.Step();
  // Activating the parent runs Awake and OnEnable at once, still in frame 1. Start waits for the
  // component's first running frame, which is 2, and comes before its FixedUpdate.
  std::vector<std::string> expected = {"C.Awake@1",       "C.OnEnable@1", "C.Start@2",
                                       "C.FixedUpdate@2", "C.Update@2",   "C.LateUpdate@2"};
  EXPECT_EQ(g_calls, expected);
}

TEST_F(LifecycleTest, EnableFlagsAndDestroyIdempotence) {
  FixedStepDriver driver(0.02);
  GameObject* go = GameObject::Create("go");
  auto* r = go->AddComponent<Recorder>();
  r->id = "R";
  driver.Step();
  g_calls.clear();

  r->set_enabled(false);
  r->set_enabled(false);
  driver.Step();
  r->set_enabled(true);
  // The repeated disable adds no second OnDisable, and the frame spent disabled adds nothing.
  // OnEnable carries @2 because that frame had passed when the flag was set again.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"R.OnDisable@1", "R.OnEnable@2"}));

  g_calls.clear();
  Object::Destroy(go);
  Object::Destroy(go);
  // The component is already doomed through its object; this third, overlapping request must not
  // lead to a second OnDestroy.
  Object::Destroy(r);
  EXPECT_FALSE(go->IsDestroyed()) << "deferred to the end of the frame";
  Ref<GameObject> ref(go);
  driver.Step();
  EXPECT_FALSE(ref);
  int destroys = 0;
  // The comparison adds 1 for each matching entry and 0 for the others.
  for (auto& c : g_calls) destroys += c.find("OnDestroy") != std::string::npos;
  EXPECT_EQ(destroys, 1);
}

TEST_F(LifecycleTest, NeverAwokenComponentGetsNoDestroyCallback) {
  FixedStepDriver driver(0.02);
  GameObject* go = GameObject::Create("sleeper");
  go->SetActive(false);
  go->AddComponent<Recorder>()->id = "S";
  // Awake never ran on the inactive object, so there is nothing for OnDestroy to pair with.
  Object::DestroyImmediate(go);
  EXPECT_TRUE(g_calls.empty());
}

TEST_F(LifecycleTest, DestroyImmediateOfParentRemovesChildrenAndCallsThemOnce) {
  FixedStepDriver driver(0.02);
  GameObject* parent = GameObject::Create("p");
  GameObject* child = GameObject::Create("c");
  child->transform()->SetParent(parent->transform());
  child->AddComponent<Recorder>();
  child->GetComponent<Recorder>()->id = "child";
  g_calls.clear();
  Ref<GameObject> childRef(child);
  // No frame is running, so the callbacks are made before this returns, which is why the checks
  // need no Step. The child goes with its parent, and its OnDisable comes before its OnDestroy.
  Object::DestroyImmediate(parent);
  EXPECT_FALSE(childRef);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"child.OnDisable@0", "child.OnDestroy@0"}));
  EXPECT_EQ(GameObject::Find("c"), nullptr);
}

TEST_F(LifecycleTest, AThrowingCallbackIsLoggedAndTheFrameGoesOn) {
  struct Faulty : MonoBehaviour {
    void Awake() override { throw std::runtime_error("bad awake"); }
    void Update() override { throw std::runtime_error("bad update"); }
  };
  FixedStepDriver driver(0.02);
  platform::LogCapture log;
  GameObject* go = GameObject::Create("go");
  // Added before the recorder, so its exceptions come first in each phase; the recorder's updates
  // prove that the loop carried on past them.
  go->AddComponent<Faulty>();
  auto* r = go->AddComponent<Recorder>();
  r->id = "R";
  g_calls.clear();
  driver.Step(2);
  int updates = 0;
  // rfind with position 0 can match only at the start, so this is a prefix test.
  for (auto& c : g_calls) updates += c.rfind("R.Update", 0) == 0;
  EXPECT_EQ(updates, 2);
  // The logged text is the class name, the callback and the exception's message, so renaming the
  // struct breaks these checks.
  EXPECT_TRUE(log.Contains("Faulty.Awake: bad awake"));
  EXPECT_TRUE(log.Contains("Faulty.Update: bad update"));
}

TEST_F(LifecycleTest, ObjectsKeptAcrossSceneLoadsSurviveOthersDoNot) {
  FixedStepDriver driver(0.02);
  // The function builds the scene's content when the scene is loaded, not when it is registered.
  SceneManager::RegisterScene("Battle", [](const Scene&) { GameObject::Create("BattleRoot"); });
  GameObject* keep = GameObject::Create("Engine");
  Object::DontDestroyOnLoad(keep);
  GameObject* drop = GameObject::Create("Lobby");
  Ref<GameObject> keepRef(keep), dropRef(drop);

  // True means the load was accepted, not that it is finished: the old objects live until the
  // frame ends.
  EXPECT_TRUE(SceneManager::LoadScene("Battle"));
  EXPECT_TRUE(dropRef) << "loads complete at the end of the frame";
  driver.Step();
  EXPECT_TRUE(keepRef);
  EXPECT_FALSE(dropRef);
  EXPECT_NE(GameObject::Find("BattleRoot"), nullptr);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "Battle");

  // A name that was never registered is refused straight away.
  EXPECT_FALSE(SceneManager::LoadScene("Missing"));
}

TEST_F(LifecycleTest, DontDestroyOnLoadIgnoresChildren) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child");
  child->transform()->SetParent(parent->transform());
  // Must neither detach the child from its parent nor move it to another scene; the two checks
  // below cover one each.
  Object::DontDestroyOnLoad(child);
  EXPECT_EQ(child->transform()->parent(), parent->transform());
  EXPECT_EQ(child->sceneHandle(), parent->sceneHandle());
}

// The flags a behaviour may show together, step by step through its life:
// started implies awoken; active-and-enabled implies awoken; a destroy
// request leaves the behaviour running to the end of the frame; destroyed
// comes with OnDisable (when it was enabled) and OnDestroy (when awoken).
TEST_F(LifecycleTest, FlagsAndCallbacksThroughALife) {
  FixedStepDriver driver(0.02);
  GameObject* go = GameObject::Create("life");
  go->SetActive(false);
  auto* r = go->AddComponent<Recorder>();
  r->id = "R";
  std::shared_ptr<Object> keep = r->shared_from_this();  // read its flags after the destroy
  struct Step {
    const char* name;
    std::function<void()> act;
    bool awoken, started, enabled, activeAndEnabled, destroying, destroyed;
    std::vector<std::string> calls;
  };
  // Every row continues from the state the last one left, and its calls are only those made during
  // that row. Disabling before Awake gives no OnDisable, since OnEnable never ran. Activating the
  // object while the component is disabled gives Awake alone, and Start comes once, in the first
  // frame that finds it enabled. Switching the object off and on later repeats OnEnable but not
  // Awake or Start.
  const std::vector<Step> steps = {
      {"added to an inactive object", [] {}, false, false, true, false, false, false, {}},
      {"disabled while asleep", [&] { r->set_enabled(false); }, false, false, false, false, false, false, {}},
      {"object activated", [&] { go->SetActive(true); }, true, false, false, false, false, false, {"R.Awake@0"}},
      {"a frame while disabled", [&] { driver.Step(); }, true, false, false, false, false, false, {}},
      {"enabled", [&] { r->set_enabled(true); }, true, false, true, true, false, false, {"R.OnEnable@1"}},
      {"a frame",
       [&] { driver.Step(); },
       true,
       true,
       true,
       true,
       false,
       false,
       {"R.Start@2", "R.FixedUpdate@2", "R.Update@2", "R.LateUpdate@2"}},
      {"object deactivated", [&] { go->SetActive(false); }, true, true, true, false, false, false, {"R.OnDisable@2"}},
      {"a frame while inactive", [&] { driver.Step(); }, true, true, true, false, false, false, {}},
      {"object activated again", [&] { go->SetActive(true); }, true, true, true, true, false, false, {"R.OnEnable@3"}},
      {"destroy requested", [&] { Object::Destroy(r); }, true, true, true, true, true, false, {}},
      {"the frame of the destroy",
       [&] { driver.Step(); },
       true,
       true,
       true,
       false,
       true,
       true,
       {"R.FixedUpdate@4", "R.Update@4", "R.LateUpdate@4", "R.OnDisable@4", "R.OnDestroy@4"}},
      {"destroyed again", [&] { Object::Destroy(r); }, true, true, true, false, true, true, {}},
  };
  g_calls.clear();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.act();
    // The flags are read straight after the action, so a change that should wait for the frame's
    // end shows up if it comes too early.
    EXPECT_EQ(r->awoken(), step.awoken);
    EXPECT_EQ(r->started(), step.started);
    EXPECT_EQ(r->enabled(), step.enabled);
    EXPECT_EQ(r->isActiveAndEnabled(), step.activeAndEnabled);
    EXPECT_EQ(r->IsDestroyRequested(), step.destroying);
    EXPECT_EQ(r->IsDestroyed(), step.destroyed);
    EXPECT_EQ(g_calls, step.calls);
    g_calls.clear();
  }
}

}  // namespace

namespace {

// Destroys its own object from its Update and goes on using itself.
struct SelfDestroyer : MonoBehaviour {
  int after = 0;
  // Static because the object is gone by the time the test reads the result.
  static inline bool deadAtOnce = false;
  void Update() override {
    // Marks the object and this component destroyed at once, but the memory has to last until the
    // frame ends, since this method is still running on it.
    Object::DestroyImmediate(gameObject());
    deadAtOnce = IsDestroyed() && gameObject()->IsDestroyed();
    after = 42;  // freed memory here would be a use after free
  }
};

TEST_F(LifecycleTest, DestroyingItsOwnObjectInsideACallbackIsDeadAtOnceAndFreedAtFrameEnd) {
  FixedStepDriver driver(0.02);
  GameObject* go = GameObject::Create("self");
  auto* s = go->AddComponent<SelfDestroyer>();
  // Watches the memory itself, while the Ref below tells only whether the object counts as
  // destroyed; the two can differ for the rest of a frame.
  std::weak_ptr<Object> memory = s->weak_from_this();
  Ref<GameObject> ref(go);
  driver.Step();
  EXPECT_TRUE(SelfDestroyer::deadAtOnce) << "the engine sees it destroyed inside the callback";
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_TRUE(memory.expired()) << "released when the frame ended";

  // Outside a frame an immediate destroy frees at once, as before.
  GameObject* other = GameObject::Create("other");
  std::weak_ptr<Object> otherMemory = other->weak_from_this();
  Object::DestroyImmediate(other);
  EXPECT_TRUE(otherMemory.expired());
}

}  // namespace
