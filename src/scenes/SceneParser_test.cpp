#include "scenes/SceneParser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "assets/ResourcePool.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/render/Light.h"
#include "platform/render/Mesh.h"
#include "platform/render/PaintedTerrain.h"
#include "platform/render/Renderer.h"
#include "platform/render/StaticBatchingUtility.h"
#include "scenes/TransparentControl.h"
#include "scenes/testing/MapFixture.h"

using com::engine::massload::ResourcePool;
using com::game::scene::SceneParser;
using platform::GameObject;
using platform::SceneManager;
using scenes_test::Reports;
namespace render = platform::render;
namespace physics = platform::physics;

namespace {

constexpr int32_t NORMAL = 1, BATTLE_SHOW = 2, BATTLE = 3;

class SceneParserTest : public scenes_test::MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    PutMap("1001", "town_1001.scene.json");
    PutMap("2001", "battle_2001.scene.json");
    PutMap("3001", "show_3001.scene.json");
    PutMap("3002", "show_3002.scene.json");
  }

  // Loads and waits for the result.
  Reports Load(const std::string& id, int32_t type) {
    Reports r;
    Parser().LoadMap(id, type, r.Done(), r.Progress());
    EXPECT_TRUE(RunUntilResults(r, 1)) << id;
    return r;
  }

  static GameObject* Child(GameObject* go, const char* path) {
    auto* t = go ? go->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
  }
  static std::vector<std::string> ChildNames(GameObject* go) {
    std::vector<std::string> names;
    for (int i = 0; go && i < go->transform()->childCount(); ++i)
      names.push_back(go->transform()->GetChild(i)->gameObject()->name());
    return names;
  }
  std::vector<std::string> Ids() const {
    std::vector<std::string> ids;
    for (const auto& [id, type] : SceneParser::Instance()->scenesDic) ids.push_back(id + ":" + std::to_string(type));
    return ids;
  }
};

}  // namespace

TEST_F(SceneParserTest, ProgressRunsFromZeroToOneAndEndsAtOneBeforeTheResult) {
  Reports r = Load("1001", NORMAL);
  ASSERT_EQ(r.results, (std::vector<std::pair<std::string, bool>>{{"1001", true}}));
  ASSERT_FALSE(r.progress.empty());
  EXPECT_EQ(r.progress.front(), 0.0f);
  EXPECT_EQ(r.progress.back(), 1.0f);
  EXPECT_EQ(r.order.back(), "r:1001:1");
  EXPECT_EQ(r.order[r.order.size() - 2], "p") << "the last report comes right before the result";
  for (float p : r.progress) EXPECT_TRUE(p >= 0 && p <= 1) << p;
  // No step moves by more than the creep of one frame, bar the phase marks
  // 0.2 and 1 reached by the creep itself.
  EXPECT_TRUE(std::count(r.progress.begin(), r.progress.end(), 1.0f) >= 2) << "the scene phase ends at 1 twice";
  EXPECT_EQ(SceneManager::GetActiveScene().name, "1001");
  EXPECT_EQ(Ids(), std::vector<std::string>{"1001:1"});
  EXPECT_EQ(Parser()._lastType, NORMAL);
  EXPECT_EQ(Parser().cacheScenes, std::vector<std::string>{"1001"});
  EXPECT_TRUE(log.Contains("===LoadMap:1001,type:1"));
}

TEST_F(SceneParserTest, ANormalMapLosesMeshCollidersAndLightsOfItsSurroundingsOnly) {
  render::RenderSettings::set_reflectionIntensity(0.3f);
  Reports r = Load("1001", NORMAL);
  driver->Step();  // the deferred destroys

  GameObject* sky = Find("Sky");
  ASSERT_NE(sky, nullptr);
  EXPECT_EQ(sky->GetComponent<physics::MeshCollider>(), nullptr);
  EXPECT_EQ(sky->GetComponent<render::Light>(), nullptr);
  EXPECT_NE(sky->GetComponent<physics::BoxCollider>(), nullptr) << "only mesh colliders go";
  // The map root of a map that is not a battle map is left alone.
  EXPECT_NE(Find("1001/street")->GetComponent<physics::MeshCollider>(), nullptr);
  EXPECT_NE(Find("1001/lamp")->GetComponent<render::Light>(), nullptr);
  // Normal maps are not batched.
  EXPECT_EQ(Find("batch_combine_static"), nullptr);
  EXPECT_EQ(ChildNames(Find("Houses")), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(render::StaticBatchingUtility::batches().empty());
  EXPECT_EQ(render::RenderSettings::reflectionIntensity(), 1.0f);
}

TEST_F(SceneParserTest, ABattleMapIsStrippedCopiedAndBatched) {
  Reports r = Load("2001", BATTLE);
  ASSERT_EQ(r.results.back(), std::make_pair(std::string("2001"), true));
  driver->Step();  // the deferred destroys
  GameObject* mapdata = Find("/ 2001 /mapdata");
  ASSERT_NE(mapdata, nullptr) << "the map root is found by its trimmed name";

  // Reset parts: activated, colliders and lights gone at once, the terrain kit off.
  GameObject* grid = Child(mapdata, "grid");
  EXPECT_TRUE(grid->activeSelf());
  EXPECT_TRUE(grid->GetComponentsInChildren<physics::Collider>(true).empty());
  EXPECT_TRUE(grid->GetComponentsInChildren<render::Light>(true).empty());
  GameObject* ground = Child(mapdata, "terrain/ground");
  ASSERT_NE(ground, nullptr);
  EXPECT_FALSE(ground->GetComponent<render::PaintedTerrain>()->enabled());
  EXPECT_EQ(ground->GetComponent<physics::MeshCollider>(), nullptr);

  // Surroundings: collected, grouped, their mesh colliders and lights gone.
  GameObject* hill = Find("hill");
  ASSERT_NE(hill, nullptr);
  EXPECT_EQ(hill->GetComponent<physics::MeshCollider>(), nullptr);
  EXPECT_EQ(hill->GetComponent<render::Light>(), nullptr);

  // Groups of one material and two or more objects, under objects named
  // after the material, under "batch_combine_static".
  GameObject* batch = Find("batch_combine_static");
  ASSERT_NE(batch, nullptr);
  EXPECT_EQ(ChildNames(batch), (std::vector<std::string>{"rock", "wall"}));
  EXPECT_EQ(ChildNames(Child(batch, "rock")), (std::vector<std::string>{"rock1", "rock2", "hill"}));
  EXPECT_EQ(ChildNames(Child(batch, "wall")), (std::vector<std::string>{"house1", "house2"}));
  const auto& batches = render::StaticBatchingUtility::batches();
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(batches[0].root->name(), "rock");
  EXPECT_EQ(batches[1].renderers.size(), 2u);
  // Left where they were: the ground (terrain kit), the tower (two
  // materials), the statue (a group of one), the flag (NoStaticCombine).
  EXPECT_EQ(ChildNames(Child(mapdata, "build")),
            (std::vector<std::string>{"tower", "statue", "bare", "post", "house1", "house2", "tower"}));
  EXPECT_EQ(ChildNames(Find("Surroundings")), std::vector<std::string>{"flag"});
  EXPECT_NE(Child(mapdata, "terrain/ground"), nullptr);

  // Copies for every building with a material but "NoTrans", beside the
  // buildings; the building shows, the copy's renderer is off.
  std::vector<TransparentProp*> props = Child(mapdata, "build")->GetComponentsInChildren<TransparentProp>(true);
  ASSERT_EQ(props.size(), 3u);
  EXPECT_EQ(Parser().extraObj[SceneParser::ExtraObj_TYPE::NORMAL].objects.size(), 3u);
  const int occlusion = platform::LayerMask::NameToLayer("OcclusionTran");
  for (TransparentProp* prop : props) {
    GameObject* copy = prop->gameObject();
    SCOPED_TRACE(copy->name());
    EXPECT_EQ(copy->name(), prop->oriObj->name());
    EXPECT_NE(copy, prop->oriObj.get());
    EXPECT_TRUE(copy->CompareTag("NoStaticCombine"));
    EXPECT_EQ(copy->layer(), occlusion);
    EXPECT_NE(copy->GetComponent<physics::BoxCollider>(), nullptr);
    ASSERT_EQ(prop->meshRender.get(), copy->GetComponent<render::MeshRenderer>());
    EXPECT_FALSE(prop->meshRender->enabled());
    EXPECT_TRUE(prop->oriObj->activeSelf());
    for (render::Material* m : prop->meshRender->sharedMaterials()) {
      ASSERT_NE(m, nullptr);
      EXPECT_EQ(m->shader()->name(), "Custom/Other/HalfTrans");
      EXPECT_NE(m, render::MaterialLibrary::Find(m->name())) << "a copy of the building's material";
    }
  }
  TransparentProp* house1 = props[0];
  ASSERT_EQ(house1->gameObject()->name(), "house1");
  EXPECT_EQ(house1->transform()->localScale(), (platform::Vector3{2, 1, 1})) << "scale made positive";
  auto* box = house1->gameObject()->GetComponent<physics::BoxCollider>();
  EXPECT_EQ(box->size, (platform::Vector3{2, 3, 2})) << "the box fits the building's mesh";
  EXPECT_EQ(props[2]->meshRender->sharedMaterials().size(), 2u) << "the tower's copy has both materials";
  EXPECT_EQ(render::RenderSettings::reflectionIntensity(), 1.0f);

  // Loading the same map again post-processes the same scene: the earlier
  // copies and batch root go, the buildings the batch root held stay.
  platform::Ref<TransparentProp> oldCopy(props[0]);
  platform::Ref<GameObject> batchRoot(batch), rock1(Child(batch, "rock/rock1")), house(house1->oriObj.get());
  Reports again = Load("2001", BATTLE);
  driver->Step();
  EXPECT_FALSE(oldCopy);
  EXPECT_FALSE(batchRoot);
  EXPECT_TRUE(rock1 && house) << "no part of the map is lost";
  EXPECT_EQ(rock1->transform()->parent()->name(), "rock");
  EXPECT_EQ(Parser().extraObj[SceneParser::ExtraObj_TYPE::STATIC_COMBINE].objects.size(), 1u);
}

TEST_F(SceneParserTest, ABattleShowMapJoinsTheTownUnderMapRootAndHidesIt) {
  Load("1001", NORMAL);
  GameObject* town = Find("1001");
  ASSERT_NE(town, nullptr);
  platform::Ref<GameObject> townRef(town);

  Reports r = Load("3001", BATTLE_SHOW);
  EXPECT_EQ(r.results.back(), std::make_pair(std::string("3001"), true));
  ASSERT_TRUE(townRef) << "an additive load keeps the town";
  EXPECT_FALSE(town->activeSelf());
  EXPECT_FALSE(SceneManager::GetSceneByName("1001").GetRootGameObjects()[1]->activeSelf());
  EXPECT_EQ(SceneManager::GetActiveScene().name, "3001");
  std::vector<GameObject*> roots = SceneManager::GetActiveScene().GetRootGameObjects();
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_EQ(roots[0]->name(), "MapRoot");
  EXPECT_EQ(ChildNames(roots[0]), (std::vector<std::string>{"3001", "Ring", "batch_combine_static"}));
  EXPECT_EQ(ChildNames(Find("MapRoot/batch_combine_static/fence")), (std::vector<std::string>{"left", "right"}));
  EXPECT_NE(Find("MapRoot/3001/mapdata/build/wall")->GetComponent<physics::BoxCollider>(), nullptr)
      << "a battle-show map's own root is not post-processed";
  EXPECT_EQ(Ids(), (std::vector<std::string>{"1001:1", "3001:2"}));
}

TEST_F(SceneParserTest, ARegisteredMapLoadsNoSceneButRunsToOneAndPostProcessesAgain) {
  Load("3001", BATTLE_SHOW);
  platform::Ref<GameObject> ring(Find("MapRoot/Ring"));
  ASSERT_TRUE(ring);
  Reports r = Load("3001", BATTLE_SHOW);
  EXPECT_EQ(r.results, (std::vector<std::pair<std::string, bool>>{{"3001", true}}));
  EXPECT_TRUE(ring) << "no second scene was built";
  EXPECT_EQ(r.progress.back(), 1.0f);
  // Post-processed again: the active scene's roots (the first MapRoot) went
  // under a new MapRoot, beside a new batch root that took the groups over.
  std::vector<GameObject*> roots = SceneManager::GetActiveScene().GetRootGameObjects();
  ASSERT_EQ(roots.size(), 1u);
  EXPECT_EQ(ChildNames(roots[0]), (std::vector<std::string>{"MapRoot", "batch_combine_static"}));
  EXPECT_EQ(ChildNames(Find("MapRoot/batch_combine_static/fence")), (std::vector<std::string>{"left", "right"}));
}

TEST_F(SceneParserTest, WithACachedBundleAndNoProgressCallbackTheResultStillFollowsTheScene) {
  Load("1001", NORMAL);
  Load("2001", BATTLE);
  ASSERT_NE(ResourcePool::Instance()->GetCache("scene/1001.ab"), nullptr);

  bool called = false;
  Parser().LoadMap("1001", NORMAL, [&](const std::string& id, bool ok) {
    called = true;
    EXPECT_EQ(id, "1001");
    EXPECT_TRUE(ok);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "1001") << "the scene is active when the result comes";
    EXPECT_EQ(render::RenderSettings::reflectionIntensity(), 1.0f);
  });
  driver->Step(3);
  EXPECT_FALSE(called) << "the cached bundle answers at once, the scene still loads over frames";
  ASSERT_TRUE(driver->RunUntil([&] { return called; }, 500));
  EXPECT_EQ(Ids(), std::vector<std::string>{"1001:1"}) << "loaded alone, the other map left the registry";
  EXPECT_EQ(Parser().cacheScenes, (std::vector<std::string>{"1001", "2001"}));
}

TEST_F(SceneParserTest, AMissingBundleReportsFailureAndNothingMore) {
  Reports r;
  Parser().LoadMap("9999", NORMAL, r.Done(), r.Progress());
  ASSERT_TRUE(RunUntilResults(r, 1));
  EXPECT_EQ(r.results, (std::vector<std::pair<std::string, bool>>{{"9999", false}}));
  const size_t reported = r.progress.size();
  driver->Step(60);
  EXPECT_EQ(r.progress.size(), reported) << "no further progress after the failure";
  EXPECT_TRUE(Parser().cacheScenes.empty());
}

TEST_F(SceneParserTest, AnOverlappingLoadIsLoggedAndTheEarlierOneFallsSilent) {
  Reports first, second;
  Parser().LoadMap("1001", NORMAL, first.Done(), first.Progress());
  driver->Step(5);
  Parser().LoadMap("2001", BATTLE, second.Done(), second.Progress());
  EXPECT_TRUE(log.Contains("LoadMap:2001 replaces the unfinished load of 1001"));
  const size_t firstReports = first.progress.size();
  ASSERT_TRUE(RunUntilResults(second, 1));
  driver->Step(60);
  EXPECT_TRUE(first.results.empty());
  EXPECT_EQ(first.progress.size(), firstReports);
  EXPECT_EQ(second.results, (std::vector<std::pair<std::string, bool>>{{"2001", true}}));
  EXPECT_EQ(SceneManager::GetActiveScene().name, "2001");
  EXPECT_EQ(Ids(), std::vector<std::string>{"2001:3"});
}

TEST_F(SceneParserTest, BattleMapsShareTheProgressAndReportOneResultEach) {
  Load("1001", NORMAL);
  struct Case {
    std::vector<std::string> ids;
    std::vector<std::pair<std::string, bool>> results;
    float lastProgress;
  } cases[] = {
      {{"3001"}, {{"3001", true}}, 1.0f},
      {{"3001", "3002"}, {{"3002", true}}, 1.0f},
      {{"3001", "3002", "2001"}, {{"3002", true}}, 2.0f / 3.0f},
      {{"9999", "3002"}, {{"9999", false}}, 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ids.size());
    bool unloaded = false;
    Parser().UnloadBattleMap([&] { unloaded = true; });
    ASSERT_TRUE(driver->RunUntil([&] { return unloaded; }, 10));
    Reports r;
    Parser().LoadBattleMap(c.ids, r.Done(), r.Progress());
    ASSERT_TRUE(RunUntilResults(r, c.results.size()));
    driver->Step(5);
    EXPECT_EQ(r.results, c.results);
    if (c.ids[0] != "9999") {
      EXPECT_NEAR(r.progress.back(), c.lastProgress, 1e-6);
      const float share = 1.0f / static_cast<float>(c.ids.size());
      const auto half = std::find_if(r.progress.begin(), r.progress.end(), [&](float p) { return p > share + 1e-6f; });
      EXPECT_TRUE(std::all_of(r.progress.begin(), half, [&](float p) { return p <= share + 1e-6f; }));
      EXPECT_TRUE(std::all_of(half, r.progress.end(), [&](float p) { return p >= share - 1e-6f; }))
          << "the second map reports in the second share";
    }
    EXPECT_EQ(SceneManager::GetSceneByName("2001").isLoaded, false) << "ids after the second are not loaded";
  }
}

TEST_F(SceneParserTest, UnloadingBattleMapsCallsBackWhenTheActiveOneIsGone) {
  int calls = 0;
  Parser().UnloadBattleMap([&] { ++calls; });
  EXPECT_EQ(calls, 1) << "nothing registered: at once";

  Load("1001", NORMAL);
  Load("3001", BATTLE_SHOW);
  Load("3002", BATTLE_SHOW);
  ASSERT_EQ(SceneManager::GetActiveScene().name, "3002");
  Parser().UnloadBattleMap([&] { ++calls; });
  EXPECT_EQ(calls, 1) << "the active battle map is still there";
  EXPECT_TRUE(SceneManager::GetSceneByName("3002").isLoaded);
  driver->Step();
  EXPECT_EQ(calls, 2);
  EXPECT_FALSE(SceneManager::GetSceneByName("3001").isLoaded);
  EXPECT_FALSE(SceneManager::GetSceneByName("3002").isLoaded);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "1001") << "the town is active again";
  EXPECT_TRUE(Find("1001") != nullptr && Find("Sky") != nullptr) << "with its roots shown";
  EXPECT_EQ(Ids(), std::vector<std::string>{"1001:1"});

  // Battle maps of which none is active: right after their unloads start.
  Load("3001", BATTLE_SHOW);
  Parser().SetBattleMapActive("1001", true);
  Parser().UnloadBattleMap([&] { ++calls; });
  EXPECT_EQ(calls, 3);
}

TEST_F(SceneParserTest, ShowingAndHidingOneMapAndReleasingCachedBundles) {
  Load("1001", NORMAL);
  Load("3001", BATTLE_SHOW);
  Parser().SetBattleMapActive("9999", true);  // not loaded: nothing
  Parser().SetBattleMapActive("3001", false);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "3001") << "hiding leaves the active scene";
  EXPECT_EQ(Find("MapRoot"), nullptr);
  Parser().SetBattleMapActive("1001", true);
  EXPECT_EQ(SceneManager::GetActiveScene().name, "1001");
  EXPECT_NE(Find("1001"), nullptr);

  ASSERT_NE(ResourcePool::Instance()->GetCache("scene/1001.ab"), nullptr);
  ASSERT_NE(ResourcePool::Instance()->GetCache("scene/3001.ab"), nullptr);
  Parser().UnloadCacheAssets();
  EXPECT_NE(ResourcePool::Instance()->GetCache("scene/3001.ab"), nullptr) << "the current map's bundle stays";
  EXPECT_EQ(ResourcePool::Instance()->GetCache("scene/1001.ab"), nullptr);
  EXPECT_EQ(Parser().cacheScenes, (std::vector<std::string>{"1001", "3001"})) << "the ids stay";
}

TEST_F(SceneParserTest, ABundleOnlyLoadCachesTheMapWithoutItsScene) {
  Reports r;
  Parser().JustLoadMapAsset("2001", r.Done(), r.Progress());
  ASSERT_TRUE(RunUntilResults(r, 1));
  EXPECT_EQ(r.results, (std::vector<std::pair<std::string, bool>>{{"2001", true}}));
  const auto result = std::find(r.order.begin(), r.order.end(), "r:2001:1");
  const auto reportsBefore = std::count(r.order.begin(), result, "p");
  ASSERT_GT(reportsBefore, 0);
  EXPECT_EQ(*(result - 1), "p");
  EXPECT_EQ(r.progress[static_cast<size_t>(reportsBefore - 1)], 1.0f) << "1 comes right before the result";
  EXPECT_FALSE(SceneManager::GetSceneByName("2001").isLoaded);
  EXPECT_EQ(Parser().cacheScenes, std::vector<std::string>{"2001"});
  driver->Step(60);
  EXPECT_NE(std::find(r.progress.begin(), r.progress.end(), 0.0f), r.progress.end()) << "its progress routine ran";
  EXPECT_EQ(r.progress.back(), 1.0f) << "and ended at 1";

  Reports bad;
  Parser().JustLoadMapAsset("9999", bad.Done(), bad.Progress());
  ASSERT_TRUE(RunUntilResults(bad, 1));
  EXPECT_EQ(bad.results, (std::vector<std::pair<std::string, bool>>{{"9999", false}}));
  EXPECT_EQ(bad.progress.back(), 1.0f) << "a failure reports 1 before the result";
  driver->Step(5);
  EXPECT_EQ(bad.order.back(), "r:9999:0") << "nothing is reported after the result";
}
