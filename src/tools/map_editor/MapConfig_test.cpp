#include "tools/map_editor/MapConfig.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/core/LogCapture.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Transform.h"
#include "tools/map_editor/testing/EditorFixture.h"

namespace {

namespace fs = std::filesystem;
using namespace Vexor::MapEditor;

std::vector<int32_t> Ids(const ConfigTable& t) {
  std::vector<int32_t> ids;
  for (const auto& [id, row] : t) ids.push_back(id);
  return ids;
}

class StartUp : public Vexor::MapEditor::testing::EditorFixture {};

TEST_F(StartUp, RowsComeFromThePrivateStateAndOnlyThoseWithATemplateAreOffered) {
  MapEditorEngine* e = InitEngine();
  EXPECT_EQ(Ids(e->terrain_cfg_dic), (std::vector<int32_t>{1, 2, 3, 4})) << "\"ID\" \"4\" as a text reads as 4";
  EXPECT_EQ(Ids(e->part_cfg_dic), (std::vector<int32_t>{10, 11, 12, 13}));
  EXPECT_EQ(Ids(e->allTerrians), (std::vector<int32_t>{1, 2, 4})) << "both rows of the one grass template";
  EXPECT_EQ(Ids(e->allParts), (std::vector<int32_t>{10, 11, 13}));
  ASSERT_NE(e->GetTerrainCfg(3), nullptr) << "a row without a template is still a row";
  EXPECT_EQ(e->GetTerrainCfg(3)->Text("name"), "岩石");
  EXPECT_EQ(e->GetTerrainCfg(99), nullptr);
  EXPECT_EQ(e->GetTerrainCfg(1)->Text("cost"), "1.5");
  EXPECT_EQ(e->GetTerrainCfg(2)->Text("cost"), "2");
  EXPECT_EQ(e->GetTerrainCfg(1)->Text("missing"), std::nullopt);
  EXPECT_EQ(e->terrianPrefabDir, platform::Application::dataPath + "/../Assets/Model/Terrain");

  // The editor's state is its own: the rows' globals are not the game's.
  platform::lua::LuaState game;
  EXPECT_FALSE(game.GetFunction("GetTerrains", false).valid());
}

TEST_F(StartUp, ScriptsAndRowsThatCannotBeReadStopTheStartWithAClearMessage) {
  auto rows = [](const std::string& list, const std::string& count) {
    return "function GetParts() return {}, 0 end\nfunction GetTerrains() return " + list + ", " + count + " end";
  };
  const std::pair<std::string, const char*> cases[] = {
      {rows("{{ID = 1}, {ID = 2}}", "1"), nullptr},  // a count smaller than the list reads that many
      {rows("{{ID = 1}}", "2"), "row 2 of GetTerrains is missing (the count is 2)"},
      {rows("{{ID = 1}, {ID = 1}}", "2"), "GetTerrains: rows 1 and 2 have the same \"ID\" 1"},
      {rows("{{ID = 1}, 5}", "2"), "row 2 of GetTerrains is not a table"},
      {rows("{{name = 'x'}}", "1"), "row 1 of GetTerrains has no \"ID\""},
      {rows("{{ID = 1.5}}", "1"), "\"ID\" 1.5 is not a whole number"},
      {rows("{{ID = 1}}", "'many'"), "the count is \"many\""},
      {rows("5", "1"), "must return its rows as a table first"},
      {"function GetTerrains() return {}, 0 end", "defines no function GetParts"},
      {"function GetTerrains() error('bad row') end\nfunction GetParts() end", "GetTerrains: "},
      {"this is not Lua", "map config script"},
  };
  for (const auto& [script, message] : cases) {
    SCOPED_TRACE(script);
    WriteScript(script);
    MapEditorEngine* e = NewEngine();
    const platform::Status s = e->Init();
    if (message == nullptr) {
      ASSERT_TRUE(s) << s.error();
      EXPECT_EQ(Ids(e->terrain_cfg_dic), std::vector<int32_t>{1});
    } else {
      ASSERT_FALSE(s);
      EXPECT_NE(s.error().message().find(message), std::string::npos) << s.error();
    }
  }
  fs::remove(tmp_ / "Assets/Scripts/Corvane/Lua/Common/Tools.lua");
  const platform::Status none = NewEngine()->Init();
  ASSERT_FALSE(none);
  EXPECT_NE(none.error().message().find("cannot find script 'Common/Tools'"), std::string::npos) << none.error();
}

TEST_F(StartUp, StartBuildsThePreviewRootsAndOpensTheWindow) {
  int opened = 0;
  MapEditorEngine::SetWindowOpener([&opened](MapEditorEngine& e) {
    ++opened;
    EXPECT_EQ(MapEditorEngine::Instance(), &e);
  });
  platform::FixedStepDriver driver(0.02);
  auto* engine = platform::GameObject::Create("editor scene object")->AddComponent<MapEditorEngine>();
  driver.Step();
  EXPECT_EQ(MapEditorEngine::Instance(), engine) << "the placed component made itself the instance";
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(engine->startError().empty());
  ASSERT_NE(engine->mapGo.get(), nullptr);
  EXPECT_EQ(engine->mapGo->name(), "map");
  EXPECT_EQ(engine->mapGo->transform()->parent(), nullptr);
  EXPECT_EQ(engine->mapDataGo->transform()->parent(), engine->mapGo->transform());
  const platform::Transform* data = engine->mapDataGo->transform();
  ASSERT_EQ(data->childCount(), 3);
  EXPECT_EQ(data->GetChild(0)->gameObject()->name(), "terrain");
  EXPECT_EQ(data->GetChild(1)->gameObject()->name(), "build");
  EXPECT_EQ(data->GetChild(2)->gameObject()->name(), "grid");
  EXPECT_EQ(engine->mapGridGo->transform(), data->GetChild(2));
  EXPECT_EQ(engine->passGridPrefab.get(), nullptr) << "no editor asset source here";
  EXPECT_EQ(platform::GameObject::Find("map/mapdata/terrain"), engine->mapTerrainGo.get());
}

TEST_F(StartUp, AFailedStartShowsWhyAndOpensNoWindow) {
  const std::pair<std::function<void()>, const char*> failures[] = {
      {[this] { WriteScript("function GetTerrains() return {}, 0 end\nerror('broken config')"); }, "broken config"},
      {[this] { fs::remove_all(tmp_ / "Assets/Model/Build"); }, "no template folder"},
  };
  for (const auto& [breakIt, message] : failures) {
    SCOPED_TRACE(message);
    platform::GlobalState::Reset();
    platform::Application::dataPath = (tmp_ / "Assets").string();
    WriteScript(Vexor::MapEditor::testing::kConfigScript);
    breakIt();
    int opened = 0;
    MapEditorEngine::SetWindowOpener([&opened](MapEditorEngine&) { ++opened; });
    platform::LogCapture log;
    platform::FixedStepDriver driver(0.02);
    auto* engine = platform::GameObject::Create("editor")->AddComponent<MapEditorEngine>();
    driver.Step();
    EXPECT_EQ(opened, 0);
    EXPECT_TRUE(engine->mapDatas.empty());
    EXPECT_NE(engine->startError().find(message), std::string::npos) << engine->startError();
    EXPECT_TRUE(log.Contains(platform::LogType::Error, std::string("map editor start-up failed: ")));
    EXPECT_TRUE(log.Contains(platform::LogType::Error, message));
  }
}

}  // namespace
