#pragma once
// Test-only: the map loader over the asset queue on the fixed-step loop, the
// map services installed (the occlusion layer, the half-transparent shader,
// the components), map bundles packed at test time from testdata/ scenes,
// and a recorder of what a load reports.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "assets/testing/QueueFixture.h"
#include "platform/assets/BundleFormat.h"
#include "platform/assets/testing/Bundles.h"
#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/json/Json.h"
#include "platform/testing/Files.h"
#include "scenes/SceneParser.h"
#include "scenes/Scenes.h"

namespace scenes_test {

using com::game::scene::SceneParser;

// What one LoadMap (or a chain of them) reported, in order.
struct Reports {
  std::vector<float> progress;
  std::vector<std::pair<std::string, bool>> results;
  // Progress and results interleaved: "p" for each report, "r:<id>:<ok>".
  std::vector<std::string> order;

  SceneParser::MapLoadCallback Done() {
    return [this](const std::string& id, bool ok) {
      results.emplace_back(id, ok);
      order.push_back("r:" + id + ":" + (ok ? "1" : "0"));
    };
  }
  SceneParser::MapLoadingCallback Progress() {
    return [this](float p) {
      progress.push_back(p);
      order.push_back("p");
    };
  }
};

class MapTest : public assets_test::QueueTest {
 protected:
  void SetUp() override {
    QueueTest::SetUp();
    platform::LayerMask::ResetLayerNames();
    InstallMapServices();
  }
  void TearDown() override {
    QueueTest::TearDown();
    platform::LayerMask::ResetLayerNames();
  }

  // The bundle "scene/<id>" holding the scene of testdata/<file> under the name <id>.
  void PutMap(const std::string& id, const std::string& file) {
    auto scene = platform::ParseJson(platform::testing::ReadFile(std::string(TESTDATA_DIR) + "/" + file));
    if (!scene) throw std::logic_error(file + ": " + scene.error().message());
    platform::BundleWriter writer;
    platform::testing::Added(writer.AddScene("maps/" + id + ".unity", *scene));
    PutStreaming("scene/" + id + ".ab", writer.Finish());
  }

  SceneParser& Parser() { return *SceneParser::Instance(); }

  // Frames until the recorder has `count` results; false after the cap.
  [[nodiscard]] bool RunUntilResults(const Reports& r, size_t count, int maxFrames = 2000) {
    return driver->RunUntil([&] { return r.results.size() >= count; }, maxFrames);
  }

  platform::GameObject* Find(const std::string& path) { return platform::GameObject::Find(path); }
};

}  // namespace scenes_test
