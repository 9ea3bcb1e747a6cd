#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "assets/BatchLoader.h"
#include "assets/LoaderHelp.h"
#include "assets/Loaders.h"
#include "assets/MassLoader.h"
#include "assets/ResourcePool.h"
#include "assets/testing/QueueFixture.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/testing/Bundles.h"
#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"
#include "platform/core/PlayerLoop.h"
#include "platform/testing/TempDir.h"
#include "platform/web/testing/TestHttpServer.h"
#include "settings/GameConsts.h"
#include "settings/GameDefine.h"
#include "settings/SettingsTestSupport.h"

using namespace com::engine::massload;
namespace fs = std::filesystem;
using platform::testing::ReadFile;
using platform::testing::TextBundle;
using platform::testing::TextOf;
using platform::testing::WriteFile;

namespace {

constexpr const char* kKey = "0123456789abcdef";

class MassLoaderTest : public assets_test::QueueTest {
 protected:
  std::string StreamingFile(const std::string& key) { return GameConsts::StreamingAssetsUrl() + key; }
  std::string PersistentFile(const std::string& key) { return GameConsts::PersistentDataPath() + key; }

  void Put(const std::string& file, const std::string& bytes) { WriteFile(file, bytes); }

  // Frames until every request has been answered, or a cap.
  bool Settle(const std::function<bool()>& done) { return platform::testing::RunFramesUntil(*driver, done, 200); }

  int Reads() const {
    int n = 0;
    for (const auto& t : log.texts()) n += t.rfind("BaseLoader Load:", 0) == 0;
    return n;
  }
};

TEST_F(MassLoaderTest, RequestsForOneKeyShareOneReadInRequestOrder) {
  Put(StreamingFile("ui/view/startgame.ab"), TextBundle({{"startgame", "view"}}));
  std::vector<std::string> order;
  LoaderItemPtr seenFirst, seenSecond;
  auto first = LoaderHelp::LoadAB("UI\\View\\StartGame", [&](const LoaderItemPtr& r) {
    order.push_back("first");
    seenFirst = r;
  });
  auto second = LoaderHelp::LoadAB("ui/view/startgame", [&](const LoaderItemPtr& r) {
    order.push_back("second");
    seenSecond = r;
  });
  EXPECT_EQ(first->state, DownLoadState::Loading);
  EXPECT_EQ(second->state, DownLoadState::Init);
  ASSERT_TRUE(Settle([&] { return order.size() == 2; }));
  EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
  EXPECT_EQ(seenFirst, first);
  EXPECT_EQ(seenSecond, first) << "merged requests receive the first request's record";
  EXPECT_EQ(Reads(), 1);
  EXPECT_FLOAT_EQ(first->progress, 1.0f);
  EXPECT_FLOAT_EQ(second->progress, 0.0f);
  EXPECT_TRUE(MassLoader::Instance()->itemDic.empty());
}

TEST_F(MassLoaderTest, PoolHitAnswersInsideLoadABAndUncachedKeysAreReadAgain) {
  Put(StreamingFile("ui/art/atlas/common.ab"), TextBundle({{"common", "atlas"}}));
  LoaderItemPtr pooled;
  LoaderHelp::LoadAB(
      "UI/Art/Atlas/common", [&](const LoaderItemPtr& r) { pooled = r; }, UnLoadType::No, true);
  ASSERT_TRUE(Settle([&] { return pooled != nullptr; }));

  LoaderItemPtr answer;
  auto again = LoaderHelp::LoadAB("UI/Art/Atlas/common", [&](const LoaderItemPtr& r) { answer = r; });
  EXPECT_EQ(answer, pooled) << "answered before LoadAB returned";
  EXPECT_EQ(again->state, DownLoadState::Init);

  Put(StreamingFile("ui/view/tip.ab"), TextBundle({{"tip", "x"}}));
  int served = 0;
  LoaderHelp::LoadAB("ui/view/tip", [&](const LoaderItemPtr&) { ++served; });
  ASSERT_TRUE(Settle([&] { return served == 1; }));
  LoaderHelp::LoadAB("ui/view/tip", [&](const LoaderItemPtr&) { ++served; });
  ASSERT_TRUE(Settle([&] { return served == 2; }));
  EXPECT_EQ(Reads(), 3);
}

struct PolicyCase {
  UnLoadType policy;
  bool cache;
  bool bundleKept;
  bool assetAlive;
};

TEST_F(MassLoaderTest, ReleasePolicyTable) {
  const PolicyCase cases[] = {
      {UnLoadType::Real, false, false, false}, {UnLoadType::Part, false, false, true},
      {UnLoadType::No, false, true, true},     {UnLoadType::Part, true, true, true},
      {UnLoadType::Real, true, true, true},  // a pooled asset must stay usable
  };
  int n = 0;
  for (const auto& c : cases) {
    std::string name = "policy/case" + std::to_string(n++);
    Put(StreamingFile(name + ".ab"), TextBundle({{"a", "payload"}}));
    LoaderItemPtr got;
    bool assetInCallback = false;
    LoaderHelp::LoadAB(
        name,
        [&](const LoaderItemPtr& r) {
          got = r;
          assetInCallback = static_cast<bool>(r->asset);
        },
        c.policy, c.cache);
    ASSERT_TRUE(Settle([&] { return got != nullptr; })) << name;
    EXPECT_TRUE(assetInCallback) << name;
    EXPECT_EQ(static_cast<bool>(got->assetAb), c.bundleKept) << name;
    EXPECT_EQ(static_cast<bool>(got->asset), c.assetAlive) << name;
    if (c.cache) {
      EXPECT_EQ(ResourcePool::Instance()->GetCache(name + ".ab"), got);
      EXPECT_TRUE(got->asset) << "a pool hit must never hand out a destroyed asset";
    }
  }
}

TEST_F(MassLoaderTest, ClearMemoryReleasesRealAndPartAndKeepsNo) {
  struct Entry {
    const char* name;
    UnLoadType policy;
  } entries[] = {{"keep/no", UnLoadType::No}, {"drop/part", UnLoadType::Part}, {"drop/real", UnLoadType::Real}};
  std::vector<LoaderItemPtr> records;
  for (auto& e : entries) {
    Put(StreamingFile(std::string(e.name) + ".ab"), TextBundle({{"a", "b"}}));
    LoaderHelp::LoadAB(
        e.name, [&](const LoaderItemPtr& r) { records.push_back(r); }, e.policy, true);
  }
  ASSERT_TRUE(Settle([&] { return records.size() == 3; }));
  platform::Ref<platform::Object> partAsset = ResourcePool::Instance()->GetCache("drop/part.ab")->asset;
  ResourcePool::ClearMemory();
  EXPECT_NE(ResourcePool::Instance()->GetCache("keep/no.ab"), nullptr);
  EXPECT_EQ(ResourcePool::Instance()->GetCache("drop/part.ab"), nullptr);
  EXPECT_EQ(ResourcePool::Instance()->GetCache("drop/real.ab"), nullptr);
  EXPECT_FALSE(partAsset) << "removing a pooled key unloads its objects too";
}

TEST_F(MassLoaderTest, PersistentCopyWinsAndAMissingFileFailsWithoutPooling) {
  Put(StreamingFile("ui/view/a.ab"), TextBundle({{"a", "streaming"}}));
  Put(PersistentFile("ui/view/a.ab"), TextBundle({{"a", "persistent"}}));
  std::string text;
  LoaderHelp::LoadAB("ui/view/a", [&](const LoaderItemPtr& r) { text = r->asset ? TextOf(r->asset.get()) : ""; });
  ASSERT_TRUE(Settle([&] { return !text.empty(); }));
  EXPECT_EQ(text, "persistent");

  int failures = 0;
  LoaderItemPtr failed;
  for (int i = 0; i < 2; ++i)
    LoaderHelp::LoadAB("ui/view/missing", {}, UnLoadType::Part, true, [&](const LoaderItemPtr& r) {
      ++failures;
      failed = r;
    });
  ASSERT_TRUE(Settle([&] { return failures == 2; }));
  EXPECT_EQ(failed->state, DownLoadState::LoadFailure);
  EXPECT_EQ(ResourcePool::Instance()->GetCache("ui/view/missing.ab"), nullptr);
  EXPECT_EQ(Reads(), 2) << "the two missing requests merged into one read";
  LoaderHelp::LoadAB("ui/view/missing", {}, UnLoadType::Part, false, [&](const LoaderItemPtr&) { ++failures; });
  ASSERT_TRUE(Settle([&] { return failures == 3; }));
  EXPECT_EQ(Reads(), 3) << "a failed key is free for a fresh load";
}

TEST_F(MassLoaderTest, StalledReadTimesOutAfterFiveSecondsAndAMovingOneDoesNot) {
  platform::testing::TestHttpServer server;
  std::string bundle = TextBundle({{"slow", std::string(4096, 's')}});
  server.server().Get("/stall/s.ab", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(bundle.size(), "application/octet-stream",
                             [&](size_t offset, size_t, httplib::DataSink& sink) {
                               if (offset == 0) sink.write(bundle.data(), 16);
                               server.gate().Wait(std::chrono::seconds(20));
                               return false;
                             });
  });
  server.server().Get("/moving/m.ab", [&](const httplib::Request&, httplib::Response& res) {
    res.set_content_provider(bundle.size(), "application/octet-stream",
                             [&](size_t offset, size_t, httplib::DataSink& sink) {
                               // 64 bytes every 80 ms of real time: about 5 s in all.
                               size_t n = std::min<size_t>(64, bundle.size() - offset);
                               std::this_thread::sleep_for(std::chrono::milliseconds(80));
                               sink.write(bundle.data() + offset, n);
                               return true;
                             });
  });
  server.Start();

  bool stalledFailed = false;
  auto stalled =
      LoaderItem::build(LoaderType::AssetBundle, "s", {}, [&](const LoaderItemPtr&) { stalledFailed = true; });
  stalled->path = server.Url("/stall/");
  MassLoader::Instance()->Add(stalled);
  // Frames of 0.1 s with 1 ms of real time between them. How many frames
  // the first bytes take depends on the machine's load; from then on, 50
  // frames of unchanged progress reach the limit.
  int frames = 0;
  while (!stalledFailed && stalled->progress <= 0 && frames < 2000) {
    driver->Step();
    ++frames;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_GT(stalled->progress, 0) << "the first bytes never arrived";
  frames = 0;
  while (!stalledFailed && frames < 200) {
    driver->Step();
    ++frames;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(stalledFailed);
  EXPECT_GE(frames, 49);
  EXPECT_LE(frames, 51);
  EXPECT_TRUE(log.Contains("download timeout..." + server.Url("/stall/") + "s.ab"));

  // Frames of 0.1 s paced at 80 ms of real time: some 64 frames, 6.4 s of
  // game time, pass with the progress changing all along.
  bool movingDone = false, movingFailed = false;
  auto moving = LoaderItem::build(
      LoaderType::AssetBundle, "m", [&](const LoaderItemPtr&) { movingDone = true; },
      [&](const LoaderItemPtr&) { movingFailed = true; });
  moving->path = server.Url("/moving/");
  MassLoader::Instance()->Add(moving);
  frames = 0;
  for (; frames < 400 && !movingDone && !movingFailed; ++frames) {
    driver->Step();
    std::this_thread::sleep_for(std::chrono::milliseconds(80));
  }
  EXPECT_TRUE(movingDone);
  EXPECT_GT(frames, 50) << "the read outlasted the stall limit";
  server.Stop();
}

TEST_F(MassLoaderTest, RemoveItemDuringALoadSilencesTheKey) {
  Put(StreamingFile("ui/view/gone.ab"), TextBundle({{"a", "b"}}));
  int calls = 0;
  LoaderHelp::LoadAB(
      "ui/view/gone", [&](const LoaderItemPtr&) { ++calls; }, UnLoadType::Part, false,
      [&](const LoaderItemPtr&) { ++calls; });
  MassLoader::Instance()->RemoveItem("ui/view/gone.ab");
  driver->Step(10);
  EXPECT_EQ(calls, 0);
  EXPECT_TRUE(MassLoader::Instance()->loadingList.empty());
  EXPECT_TRUE(MassLoader::Instance()->itemDic.empty());
}

TEST_F(MassLoaderTest, RemovingOneOfManyRunningLoadsLeavesTheOthersToFinish) {
  const std::vector<std::string> keys = {"a", "b", "c", "d", "e"};
  for (const std::string& k : keys) Put(StreamingFile("ui/view/" + k + ".ab"), TextBundle({{"a", k}}));
  std::vector<std::string> done;
  for (const std::string& k : keys) {
    LoaderHelp::LoadAB(
        "ui/view/" + k, [&done, k](const LoaderItemPtr&) { done.push_back(k); }, UnLoadType::Part, false,
        [&done, k](const LoaderItemPtr&) { done.push_back(k + " failed"); });
  }
  EXPECT_EQ(MassLoader::Instance()->loadingList.size(), keys.size());
  MassLoader::Instance()->RemoveItem("ui/view/c.ab");
  EXPECT_EQ(MassLoader::Instance()->loadingList.size(), keys.size() - 1);
  ASSERT_TRUE(Settle([&] { return done.size() == 4; }));
  std::sort(done.begin(), done.end());
  EXPECT_EQ(done, (std::vector<std::string>{"a", "b", "d", "e"}));
  EXPECT_TRUE(MassLoader::Instance()->loadingList.empty());
  EXPECT_TRUE(MassLoader::Instance()->itemDic.empty());

  // The removed key is free for a later request.
  LoaderHelp::LoadAB("ui/view/c", [&done](const LoaderItemPtr&) { done.push_back("c"); });
  ASSERT_TRUE(Settle([&] { return done.size() == 5; }));
  EXPECT_EQ(done.back(), "c");
  EXPECT_TRUE(MassLoader::Instance()->loadingList.empty());
}

TEST_F(MassLoaderTest, AThrowingCallbackDoesNotCancelTheOthers) {
  Put(StreamingFile("ui/view/boom.ab"), TextBundle({{"a", "b"}}));
  int later = 0;
  LoaderHelp::LoadAB("ui/view/boom", [](const LoaderItemPtr&) { throw std::runtime_error("callback fault"); });
  LoaderHelp::LoadAB("ui/view/boom", [&](const LoaderItemPtr&) { ++later; });
  ASSERT_TRUE(Settle([&] { return later == 1; }));
  EXPECT_TRUE(log.Contains("callback fault"));
  EXPECT_TRUE(MassLoader::Instance()->itemDic.empty());
}

TEST_F(MassLoaderTest, ARefusedKindLeavesItsKeyFree) {
  Put(StreamingFile("data/table.ab"), TextBundle({{"a", "b"}}));
  auto text = LoaderItem::build(LoaderType::Text, "data/table");
  EXPECT_THROW(MassLoader::Instance()->Add(text), std::runtime_error);
  EXPECT_TRUE(MassLoader::Instance()->itemDic.empty());
  bool loaded = false;
  LoaderHelp::LoadAB("data/table", [&](const LoaderItemPtr&) { loaded = true; });
  ASSERT_TRUE(Settle([&] { return loaded; }));
}

TEST_F(MassLoaderTest, NamesReachingOutsideTheFoldersAreRefused) {
  Put((root / "secret.ab").string(), TextBundle({{"a", "b"}}));
  for (const char* name : {"../../../../secret", "/etc/passwd"}) {
    bool failed = false, loaded = false;
    LoaderHelp::LoadAB(
        name, [&](const LoaderItemPtr&) { loaded = true; }, UnLoadType::Part, false,
        [&](const LoaderItemPtr&) { failed = true; });
    ASSERT_TRUE(Settle([&] { return failed || loaded; })) << name;
    EXPECT_TRUE(failed) << name;
    EXPECT_FALSE(loaded) << name;
  }
  EXPECT_TRUE(log.Contains("refused bundle name"));
}

// The check sees the file that is opened: a name is never percent-decoded on
// its way to the disk, and a folder address from outside the queue's rule
// reads nothing outside the asset folders.
TEST_F(MassLoaderTest, EncodedNamesAndForeignFoldersReadNothingOutside) {
  Put((root / "secret.ab").string(), TextBundle({{"a", "b"}}));
  Put((root / "persistent/Android/hdlq/inside/x.ab").string(), TextBundle({{"a", "inside"}}));
  struct Case {
    std::string folder;
    std::string name;
    bool loads;
  };
  const std::string persistent = GameConsts::PersistentDataUrl();  // a file:// address
  const std::string folder = root.path().string();
  const Case cases[] = {
      {persistent, "%2e%2e/%2e%2e/%2e%2e/%2e%2e/secret", false},
      {persistent, "..%2f..%2f..%2f..%2fsecret", false},
      {persistent, "%2E%2E/%2E%2E/%2E%2E/%2E%2E/secret", false},
      {GameConsts::StreamingAssetsUrl(), "%2e%2e/%2e%2e/%2e%2e/%2e%2e/secret", false},
      {"file://" + folder + "/", "secret", false},
      {folder + "/", "secret", false},
      {"file://" + folder + "/persistent/Android/hdlq/inside/", "x", true},
      {persistent, "inside/x", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.folder + c.name);
    bool failed = false, loaded = false;
    auto item = LoaderItem::build(LoaderType::AssetBundle, c.name, [&](const LoaderItemPtr&) { loaded = true; });
    item->OnFailureComplete = [&](const LoaderItemPtr&) { failed = true; };
    item->path = c.folder;
    MassLoader::Instance()->Add(item);
    ASSERT_TRUE(Settle([&] { return failed || loaded; }));
    EXPECT_EQ(loaded, c.loads) << "the outside file is a bundle too: reading it loads it";
    EXPECT_EQ(failed, !c.loads);
  }
}

TEST_F(MassLoaderTest, EncipheredBundlesNeedTheRightKey) {
  const std::string settingsFile = root.Write("settings.json", R"({"assetCipherKey": ")" + std::string(kKey) + R"("})");
  ASSERT_TRUE(BuildSettings::Load(settingsFile));
  GameDefine::IsAssetsEncryption = true;
  GameConsts::ResetStatics();  // the folders now carry the "dc" mark

  std::string plain = TextBundle({{"a", "secret view"}});
  Put(StreamingFile("ui/view/enc.ab"), AssetBundleLoader::GetAbDc(plain, true));
  std::string text;
  LoaderHelp::LoadAB("ui/view/enc", [&](const LoaderItemPtr& r) { text = TextOf(r->asset.get()); });
  ASSERT_TRUE(Settle([&] { return !text.empty(); }));
  EXPECT_EQ(text, "secret view");
  EXPECT_NE(GameConsts::StreamingAssetsUrl().find("Android/hdlq/dc/"), std::string::npos);

  WriteFile(settingsFile, R"({"assetCipherKey": "fedcba9876543210"})");
  ASSERT_TRUE(BuildSettings::Load(settingsFile));
  bool failed = false;
  LoaderHelp::LoadAB("ui/view/enc", {}, UnLoadType::Part, false, [&](const LoaderItemPtr&) { failed = true; });
  ASSERT_TRUE(Settle([&] { return failed; }));
  EXPECT_TRUE(log.Contains("does not decipher"));
}

TEST_F(MassLoaderTest, BatchLoaderGoesOnPastAFailure) {
  Put(StreamingFile("b/one.ab"), TextBundle({{"a", "1"}}));
  Put(StreamingFile("b/three.ab"), TextBundle({{"a", "3"}}));
  auto batch = BatchLoader::Create();
  std::vector<std::string> got;
  bool complete = false;
  batch->OnComplete = [&] { complete = true; };
  for (const char* f : {"b/one", "b/two", "b/three"})
    batch->Add(
        f, UnLoadType::Part, [&got](const LoaderItemPtr& r) { got.push_back(r->GetFile()); }, false);
  batch->start();
  EXPECT_LT(batch->progress(), 1.0f);
  ASSERT_TRUE(Settle([&] { return complete; }));
  EXPECT_EQ(got, (std::vector<std::string>{"b/one.ab", "b/three.ab"}));
  EXPECT_FLOAT_EQ(batch->progress(), 1.0f);
  EXPECT_TRUE(log.Contains("BatchLoader Failure：b/two.ab"));
}

TEST_F(MassLoaderTest, ABatchDroppedByItsCallerRunsToItsEndAndThenGoes) {
  Put(StreamingFile("b/one.ab"), TextBundle({{"a", "1"}}));
  Put(StreamingFile("b/three.ab"), TextBundle({{"a", "3"}}));
  std::vector<std::string> got;
  bool complete = false;
  std::weak_ptr<BatchLoader> watch;
  {
    auto batch = BatchLoader::Create();
    watch = batch;
    batch->OnComplete = [&] { complete = true; };
    for (const char* f : {"b/one", "b/two", "b/three"}) {
      batch->Add(
          f, UnLoadType::Part, [&got](const LoaderItemPtr& r) { got.push_back(TextOf(r->asset.get())); }, false);
    }
    batch->start();
  }
  EXPECT_FALSE(watch.expired()) << "a running batch keeps itself";
  ASSERT_TRUE(Settle([&] { return complete; }));
  EXPECT_EQ(got, (std::vector<std::string>{"1", "3"}));
  EXPECT_TRUE(log.Contains("BatchLoader Failure：b/two.ab"));
  EXPECT_TRUE(watch.expired()) << "an ended batch is let go";
}

TEST_F(MassLoaderTest, ABatchCutOffByAResetIsLetGo) {
  Put(StreamingFile("b/one.ab"), TextBundle({{"a", "1"}}));
  std::weak_ptr<BatchLoader> watch;
  bool called = false;
  {
    auto batch = BatchLoader::Create();
    watch = batch;
    batch->Add(
        "b/one", UnLoadType::Part, [&called](const LoaderItemPtr&) { called = true; }, false);
    batch->start();
  }
  platform::GlobalState::Reset();
  EXPECT_TRUE(watch.expired());
  EXPECT_FALSE(called);
}

TEST(AssetCipher, MatchesTheOpensslCommandLine) {
  platform::testing::TempDir dir;
  ASSERT_TRUE(BuildSettings::Load(dir.Write("settings.json", R"({"assetCipherKey": ")" + std::string(kKey) + R"("})")));
  std::string plain = "config.txt: version 1.2.1\n" + std::string(100, '\0') + "end";
  dir.Write("plain.bin", plain);
  std::string hex;
  for (unsigned char c : std::string(kKey)) {
    char b[3];
    std::snprintf(b, sizeof b, "%02x", c);
    hex += b;
  }
  std::string cmd = "openssl enc -aes-128-cbc -K " + hex + " -iv " + hex + " -in " + (dir / "plain.bin").string() +
                    " -out " + (dir / "cipher.bin").string();
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::string expected = ReadFile(dir / "cipher.bin");
  EXPECT_EQ(AssetBundleLoader::GetAbDc(plain, true), expected);
  EXPECT_EQ(AssetBundleLoader::GetAbDc(expected, false), plain);
  EXPECT_THROW(AssetBundleLoader::GetAbDc(expected.substr(0, expected.size() - 3), false), std::exception);
  BuildSettings::Reset();
  EXPECT_THROW(AssetBundleLoader::GetAbDc(plain, true), std::exception) << "no built-in key";
}

}  // namespace
