#pragma once
// Test-only: an editor project in a temp folder (the application data
// folder "Assets" with its map, backup, grid and template folders, and the
// map config script), and an engine component on it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/testing/TempDir.h"
#include "tools/map_editor/MapEditorEngine.h"

namespace Vexor::MapEditor::testing {

// Terrain rows 1 (route "grass", a template), 2 (route "grass" too), 3
// ("rock", no template), 4 ("sand", cost not a number); part rows 10 (2 x 3,
// no footprint), 11 (footprint "2,5"), 12 (no template), 13 (footprint with
// pass classes).
inline const char* kConfigScript = R"(
function GetTerrains()
  local rows = {
    { ID = 1, route = "grass", name = "草地", cost = 1.5, pass = 1 },
    { ID = 2, route = "grass", name = "草地2", cost = 2, pass = 0 },
    { ID = 3, route = "rock", name = "岩石", cost = 3, pass = 2 },
    { ID = "4", route = "sand", name = "沙", cost = "soft", pass = 3.5 },
  }
  return rows, #rows
end
function GetParts()
  local rows = {
    { ID = 10, route = "house", name = "房", cost = 4, pass = 3, modelData = "", size = { 2, 3 } },
    { ID = 11, route = "tower", name = "塔", cost = 6, pass = 1, modelData = "2,5", size = { 2, 3 } },
    { ID = 12, route = "ruin", name = "废墟", cost = 9, pass = 9, modelData = "", size = { 1, 1 } },
    { ID = 13, route = "wall", name = "墙", cost = 7, pass = 0, modelData = "0,a|1,b|10000,0|20000,2.5|,3|-1,4|", size = { 1, 1 } },
  }
  return rows, #rows
end
)";

class EditorFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::GlobalState::Reset();
    platform::Application::dataPath = (tmp_ / "Assets").string();
    for (const char* folder :
         {"Assets/Data/mapdata/server", "Assets/Data/mapdata/client", "Assets/Scene/SceneRes/MapEditorOutput/data",
          "Assets/Model/Terrain", "Assets/Model/Build"})
      std::filesystem::create_directories(tmp_ / folder);
    for (const char* prefab :
         {"Assets/Model/Terrain/grass.prefab", "Assets/Model/Terrain/sand.prefab", "Assets/Model/Build/house.prefab",
          "Assets/Model/Build/tower.prefab", "Assets/Model/Build/wall.prefab"})
      tmp_.Write(prefab, "template");
    WriteScript(kConfigScript);
  }
  void TearDown() override { platform::GlobalState::Reset(); }

  void WriteScript(const std::string& code) { tmp_.Write("Assets/Scripts/Corvane/Lua/Common/Tools.lua", code); }

  // A new engine component (not started: tests call its steps).
  MapEditorEngine* NewEngine() { return platform::GameObject::Create("editor")->AddComponent<MapEditorEngine>(); }
  // An engine with its rows read and its maps loaded.
  MapEditorEngine* InitEngine() {
    MapEditorEngine* engine = NewEngine();
    const platform::Status s = engine->Init();
    EXPECT_TRUE(s) << s.error();
    return engine;
  }

  std::filesystem::path Maps() const { return tmp_ / "Assets/Data/mapdata"; }
  std::filesystem::path Backups() const { return tmp_ / "Assets/Scene/SceneRes/MapEditorOutput/data"; }

  platform::testing::TempDir tmp_;
};

}  // namespace Vexor::MapEditor::testing
