/*
 * Tests the resource manager together with its object pool, sprite cache and use-time records. The
 * fixture stores a "Bullet" template, gives it id 5 and starts the scene, so that most paths run
 * from id to template to pooled instance. Recycler components write down the pool's calls, and
 * LogCapture compares the exact lines, empty ones included, because several failures show
 * themselves only by an empty line. Objects asked to be destroyed disappear when the driver steps,
 * so tests step before they look.
 */
#include "framework/ResourceManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/CacheInfo.h"
#include "framework/PoolManager.h"
#include "platform/assets/Assets.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Resources.h"
#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Time.h"

using platform::GameObject;
using platform::LogCapture;
using platform::LogType;
using platform::Resources;
using platform::Sprite;
using platform::Vector3;
using Vexor::AssetInfo;
using Vexor::PoolManager;
using Vexor::ResourceManager;

namespace {

// Hears the pool's calls; "<object>:init" and "<object>:recycled".
struct Recycler : platform::MonoBehaviour, Vexor::IRecycle {
  // Static, because the instances are cloned from the template and the tests hold no Recycler of
  // their own; all of them write to one list.
  static std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
  }
  void RecycleInit() override { Calls().push_back(gameObject()->name() + ":init"); }
  void Recycled() override { Calls().push_back(gameObject()->name() + ":recycled"); }
};

class ResourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::GlobalState::Reset();
    platform::ComponentRegistry::Register<Recycler>("Recycler");
    // The list outlives a test, and calls left from an earlier one would spoil the exact
    // comparisons.
    Recycler::Calls().clear();
    driver = std::make_unique<platform::FixedStepDriver>(0.1);

    // Template "Bullet" (with a recycled child) at "Prefabs/Ammo/Bullet", id 5.
    auto bullet = GameObject::CreateDetached("Bullet");
    // Parent and child both carry a Recycler, so the list shows the order of the calls: own
    // components first, then those below.
    bullet->AddComponent<Recycler>();
    bullet->CreateChild("trail")->AddComponent<Recycler>();
    Resources::Add("Prefabs/Ammo/Bullet", std::move(bullet));
    // The underscore turns into a folder separator, so this record gives "Prefabs/Ammo/Bullet",
    // the path used just above.
    Add(5, "Prefabs_Ammo", "Bullet");
    // Makes the pool's holder; without it DestroyObject would destroy objects instead of queuing
    // them.
    ResourceManager::Instance()->DoStartScene();
  }
  void TearDown() override {
    driver.reset();
    platform::GlobalState::Reset();
  }
  static void Add(int id, std::string bundle, std::string asset) {
    AssetInfo info(id);
    info.SetParam(std::move(bundle), std::move(asset));
    ResourceManager::Instance()->AddAssetInfo(info);
  }
  // A sheet at `path` whose sprites have the given names.
  static std::vector<Sprite*> Sheet(const std::string& path, const std::vector<std::string>& names) {
    auto texture = platform::Texture2D::Create(path, 64, 64);
    std::vector<std::shared_ptr<platform::Object>> sprites;
    std::vector<Sprite*> raw;
    for (const auto& n : names) {
      auto s = Sprite::Create(n, texture.get(), {0, 0, 16, 8});
      // Taken before the move below empties s; tests compare sprites by these addresses.
      raw.push_back(s.get());
      sprites.push_back(std::move(s));
    }
    Resources::Add(path, texture, std::move(sprites));
    return raw;
  }

  std::unique_ptr<platform::FixedStepDriver> driver;
};

TEST(AssetRecordTest, PathsComeFromTheBundleAndAssetNames) {
  AssetInfo info(3);
  info.SetParam("ui_icons_hero", "a");
  EXPECT_EQ(info.AssetName(), "a");
  // Underscores of the bundle name become slashes in paths, while the bundle's own file name keeps
  // them.
  EXPECT_EQ(info.FolderPath(), "ui/icons/hero");
  EXPECT_EQ(info.ResourcePath(), "ui/icons/hero/a");
  EXPECT_EQ(info.AssetBundleName(), "ui_icons_hero.orbis");
  EXPECT_EQ(info.ToString(), "ID=3 Path=ui/icons/hero/a");
}

TEST(CacheInfoTest, TheLeastRecentlyUsedEntryEarliestAmongEqualTimes) {
  std::vector<Vexor::CacheInfo> list;
  EXPECT_EQ(Vexor::CacheInfo::GetFreeCache(list), nullptr);
  EXPECT_FALSE(Vexor::CacheInfo::RemoveFreeCache(list));
  // Null objects will do, since the choice looks at use times alone. The times are set by hand
  // below to get a tie.
  for (int id : {1, 2, 3}) list.emplace_back(nullptr, id);
  list[0].use_time = 300;
  list[1].use_time = 100;
  list[2].use_time = 100;
  // Ids 2 and 3 tie at 100; the comparison is a strict "less than", so the earlier one, id 2, is
  // chosen and removed, leaving 1 and 3.
  EXPECT_EQ(Vexor::CacheInfo::GetFreeCache(list), &list[1]);
  EXPECT_TRUE(Vexor::CacheInfo::RemoveFreeCache(list));
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].AssetsID(), 1);
  EXPECT_EQ(list[1].AssetsID(), 3);

  // Use times are game milliseconds.
  platform::GlobalState::Reset();
  platform::FixedStepDriver driver(0.25);
  // Two steps of 0.25 s make 0.5 s of game time, hence 500 below.
  driver.Step(2);
  list[0].Use();
  EXPECT_EQ(list[0].Time(), 500);
  platform::GlobalState::Reset();
}

TEST_F(ResourceTest, PooledObjectsComeBackFirstInFirstOutAtTheRootAfterRecycleInit) {
  auto* rm = ResourceManager::Instance();
  GameObject* first = rm->LoadAssetAndInstantiate(5, {1, 2, 3}, platform::Quaternion::identity(), false);
  GameObject* second = rm->LoadAssetAndInstantiate(5, false);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name(), "Bullet(Clone)");
  EXPECT_EQ(first->transform()->position(), Vector3(1, 2, 3));
  // Two new instances with two components each give four calls; the child keeps its plain name
  // because only the root gets "(Clone)".
  EXPECT_EQ(Recycler::Calls(),
            (std::vector<std::string>{"Bullet(Clone):init", "trail:init", "Bullet(Clone):init", "trail:init"}));
  Recycler::Calls().clear();

  // The order of return sets the order of reuse: first is queued ahead of second.
  rm->DestroyObject(first);
  rm->DestroyObject(second);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_EQ(first->transform()->parent(), PoolManager::Instance()->pool_go->transform());
  EXPECT_EQ(Recycler::Calls().front(), "Bullet(Clone):recycled");
  // Uses count, since operator[] would create the very key it looks for.
  ASSERT_EQ(PoolManager::Instance()->cache_go_dict.count("Bullet"), 1u) << "queued under the template's name";

  Recycler::Calls().clear();
  GameObject* back = rm->LoadAssetAndInstantiate(5, {7, 0, 0}, platform::Quaternion::identity(), true);
  EXPECT_EQ(back, first);
  EXPECT_TRUE(back->activeSelf());
  EXPECT_EQ(back->transform()->parent(), nullptr);
  EXPECT_EQ(back->transform()->position(), Vector3(7, 0, 0));
  // Two calls and not four: FromObject has told the object and its child, and
  // LoadAssetAndInstantiate does not tell them again.
  EXPECT_EQ(Recycler::Calls(), (std::vector<std::string>{"Bullet(Clone):init", "trail:init"}));
  EXPECT_EQ(PoolManager::Instance()->FromObject(5), second);
  EXPECT_EQ(PoolManager::Instance()->FromObject(5), nullptr) << "empty";

  // Names without "(" or starting with one are their own key.
  for (const char* name : {"(odd)", "plain"}) {
    GameObject* go = GameObject::Create(name);
    rm->DestroyObject(go);
    EXPECT_EQ(PoolManager::Instance()->cache_go_dict[name].size(), 1u) << name;
  }
}

TEST_F(ResourceTest, ADestroyedQueueHeadIsDroppedAndAnswersNothing) {
  auto* pool = PoolManager::Instance();
  pool->CacheObject(5, 2);
  ASSERT_EQ(pool->cache_go_dict["Bullet"].size(), 2u);
  // Kept now, because the queue's positions shift once FromObject has removed the head.
  GameObject* second = pool->cache_go_dict["Bullet"][1].get();
  platform::Object::Destroy(pool->cache_go_dict["Bullet"][0].get());
  // The destruction takes effect in this step; the dead entry still holds its place at the front
  // of the queue.
  driver->Step();
  EXPECT_EQ(pool->FromObject(5), nullptr) << "the next one is not tried";
  // The call before used up the dead entry, so this one reaches the second object.
  EXPECT_EQ(pool->FromObject(5), second);
}

TEST_F(ResourceTest, GuardsAndTheirLines) {
  auto* rm = ResourceManager::Instance();
  auto* pool = PoolManager::Instance();
  {
    LogCapture log;
    pool->CacheObject(5, 0);
    EXPECT_EQ(log.texts(), std::vector<std::string>{""});
    EXPECT_TRUE(pool->cache_go_dict.empty());
  }
  {
    LogCapture log;
    pool->CacheObject(99, 3);  // no record: nothing pooled, no line of its own
    // Each id gives up at its first failed instance, and LoadAsset writes nothing for a positive
    // id without a record.
    pool->CacheObjectList({98, 99}, 2);
    EXPECT_EQ(log.size(), 0u);
    EXPECT_TRUE(pool->cache_go_dict.empty());
  }
  {
    LogCapture log;
    EXPECT_EQ(rm->LoadAsset(0), nullptr);
    EXPECT_EQ(rm->LoadAsset(-4), nullptr);
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"资源ID无效 _asset_id=0", "资源ID无效 _asset_id=-4"}));
  }
  {
    Add(6, "Prefabs", "Missing");
    LogCapture log;
    EXPECT_EQ(rm->LoadAsset(6), nullptr);
    EXPECT_EQ(log.texts(), std::vector<std::string>{"载入资源失败: ID=6 Path=Prefabs/Missing"});
    // No entry is left for the failed load, so a resource added later could still be found under
    // id 6.
    EXPECT_EQ(rm->cache_prefab_dict.count(6), 0u);
  }
  {
    LogCapture log;
    EXPECT_EQ(pool->FromObject(99), nullptr);
    // The single line is FromObject's own, as LoadAsset is silent about an unknown positive id.
    EXPECT_EQ(log.texts(), std::vector<std::string>{""});
  }
  {
    // The template cache: loaded once, then answered from the cache.
    platform::Object* tpl = rm->LoadAsset(5);
    ASSERT_NE(tpl, nullptr);
    EXPECT_EQ(rm->LoadAssetFromCache(5), tpl);
    EXPECT_EQ(rm->LoadAssetFormResource(5), tpl);
    // Takes the template away while its cache entry stays. A direct load then finds nothing, and
    // LoadAsset stops at the entry, writing its one empty line.
    Resources::Clear();
    EXPECT_EQ(rm->LoadAssetFormResource(5), nullptr);
    LogCapture log;
    EXPECT_EQ(rm->LoadAsset(5), nullptr) << "the cached template is gone";
    EXPECT_EQ(log.texts(), std::vector<std::string>{""});
  }
}

TEST_F(ResourceTest, AfterTheSceneIsOverObjectsAreDestroyedWithAWarning) {
  auto* rm = ResourceManager::Instance();
  GameObject* pooled = rm->LoadAssetAndInstantiate(5, false);
  rm->DestroyObject(pooled);
  rm->LoadAsset(5);
  rm->DoOverScene();
  EXPECT_TRUE(rm->cache_prefab_dict.empty());
  EXPECT_EQ(PoolManager::Instance()->pool_go.get(), nullptr);
  GameObject* late = GameObject::Create("late");
  LogCapture log;
  rm->DestroyObject(late);
  EXPECT_TRUE(log.Contains(LogType::Warning, "PoolManager 已经被销毁!"));
  // References are taken before the step because they turn null when their object goes, whereas
  // the raw pointers would dangle.
  platform::Ref<GameObject> lateRef(late), pooledRef(pooled);
  driver->Step();
  EXPECT_EQ(lateRef.get(), nullptr);
  EXPECT_EQ(pooledRef.get(), nullptr) << "the holder went with what it held";
}

TEST_F(ResourceTest, SpritesAreCachedPerSheetSoSameNamesDoNotMix) {
  // Both sheets use the same sprite names, and one sprite is named like the sheet itself, which is
  // what the path form of LoadSprite asks for.
  std::vector<Sprite*> a = Sheet("UI/A/atlas", {"atlas", "star"});
  std::vector<Sprite*> b = Sheet("UI/B/atlas", {"atlas", "star"});
  auto* rm = ResourceManager::Instance();
  EXPECT_EQ(rm->LoadSprite("UI/A", "atlas"), a[0]);
  EXPECT_EQ(rm->LoadSprite("UI/B", "atlas"), b[0]) << "not the first sheet's sprite of that name";

  // These records lead to the same two paths as the loads above, so ids 7 and 8 find sheets that
  // are cached already.
  Add(7, "UI_A", "atlas");
  Add(8, "UI_B", "atlas");
  // Only "atlas" was asked for before, yet "star" is there too, since a load caches the whole
  // sheet.
  EXPECT_EQ(rm->LoadSprite(7, "star"), a[1]);
  EXPECT_EQ(rm->LoadSprite(8, "star"), b[1]);
  EXPECT_EQ(rm->LoadSprite(8, std::nullopt), b[0]) << "a null name asks for the sheet's own";

  {
    LogCapture log;
    EXPECT_EQ(rm->LoadSprite("UI/A", "atlas"), a[0]);
    EXPECT_EQ(log.size(), 0u) << "answered from the cache, nothing loaded";
  }
  {
    LogCapture log;
    // Caching a sheet again: one line per sprite, and still the asked one.
    EXPECT_EQ(PoolManager::Instance()->CacheSprite("UI/A", "atlas"), a[0]);
    // One line for each sprite in the sheet's order. The path form adds no suffix; the id form
    // below appends " _assetID=7".
    EXPECT_EQ(log.texts(), (std::vector<std::string>{"重复加载 sprite=atlas", "重复加载 sprite=star"}));
    log.Clear();
    EXPECT_EQ(PoolManager::Instance()->CacheSprite(7, "star"), a[1]);
    EXPECT_EQ(log.texts(),
              (std::vector<std::string>{"重复加载 sprite=atlas _assetID=7", "重复加载 sprite=star _assetID=7"}));
  }
  {
    LogCapture log;
    // Three failures make six lines. The path finds no sheet: an empty line, then the path line.
    // Id 7 reloads its sheet: two duplicates, then the not-found line. Id 99 has no record: one
    // empty line.
    EXPECT_EQ(rm->LoadSprite("UI/A", "zzz"), nullptr);
    EXPECT_EQ(rm->LoadSprite(7, "zzz"), nullptr);
    EXPECT_EQ(rm->LoadSprite(99, "zzz"), nullptr);
    // By id the sheet is loaded again, its names logged as duplicates.
    EXPECT_EQ(log.texts(),
              (std::vector<std::string>{"", "找不到_path=UI/A _name=zzz", "重复加载 sprite=atlas _assetID=7",
                                        "重复加载 sprite=star _assetID=7", "找不到Sprite _assetID=7 _name=zzz", ""}));
  }
}

TEST_F(ResourceTest, TextDataAndSoundsByKind) {
  // The length 3 is given because a string built from the literal alone would end at the zero
  // byte, leaving "a".
  Resources::Add("Data/cfg", platform::TextAsset::Create("cfg", std::string("a\0b", 3)));
  auto* rm = ResourceManager::Instance();
  EXPECT_EQ(rm->LoadFileData("Data\\cfg.json.bytes"), std::string("a\0b", 3));
  EXPECT_EQ(rm->LoadFileData("Data/cfg"), std::string("a\0b", 3));
  EXPECT_EQ(rm->LoadFileData(""), std::nullopt);
  EXPECT_EQ(rm->LoadFileData(std::nullopt), std::nullopt);
  EXPECT_EQ(rm->LoadFileData("Data/none.txt"), std::nullopt);
  // The name is cut to "Prefabs/Ammo/Bullet", which exists but is an object template, so the call
  // raises instead of answering nothing.
  EXPECT_THROW(rm->LoadFileData("Prefabs/Ammo/Bullet.prefab"), Vexor::AssetKindError);

  Resources::Add("Sound/hit", platform::AudioClip::Create("hit", 0.4f));
  Add(9, "Sound", "hit");
  EXPECT_NE(rm->LoadAudio(9), nullptr);
  LogCapture log;
  // LoadAsset succeeds here; the cast to a sound gives null, and LoadAudio writes the one empty
  // line.
  EXPECT_EQ(rm->LoadAudio(5), nullptr) << "a template is no sound";
  EXPECT_EQ(log.texts(), std::vector<std::string>{""});
}

TEST_F(ResourceTest, TheMapEditorsCopyKeepsItsOwnDatabaseAndPool) {
  auto* editor = Vexor::MapEditor::ResourceManager::Instance();
  // The fixture added id 5 to the framework's copy, and the two singletons share no database.
  EXPECT_EQ(editor->GetAssetInfo(5), nullptr);
  EXPECT_EQ(editor->LoadAssetAndInstantiate(5, false), nullptr);
  // The fixture called DoStartScene on the framework's copy alone, so this pool has no holder and
  // the object given to it below is destroyed with the warning.
  EXPECT_EQ(Vexor::MapEditor::PoolManager::Instance()->pool_go.get(), nullptr);
  LogCapture log;
  Vexor::MapEditor::PoolManager::Instance()->DestroyObject(GameObject::Create("x"));
  EXPECT_TRUE(log.Contains(LogType::Warning, "PoolManager 已经被销毁!")) << "its pool was never made";
}

}  // namespace
