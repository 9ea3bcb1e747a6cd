#include "tools/map_editor/GridExport.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <filesystem>
#include <limits>
#include <set>

#include "platform/core/LogCapture.h"
#include "tools/map_editor/testing/EditorFixture.h"

namespace {

namespace fs = std::filesystem;
using namespace Vexor::MapEditor;
using platform::testing::ReadFile;

const std::string kTestdata = TESTDATA_DIR;

TEST(GridExportText, FloatsAreWrittenAsCsGeneralFormWithSevenDigits) {
  const std::pair<float, const char*> cases[] = {
      {0.0f, "0"},       {1.5f, "1.5"},    {1.0f / 3.0f, "0.3333333"},    {1e-5f, "1E-05"},  {1e-4f, "0.0001"},
      {1e6f, "1000000"}, {1e7f, "1E+07"},  {12345678.0f, "1.234568E+07"}, {-2.25f, "-2.25"}, {100.0f, "100"},
      {1e-30f, "1E-30"}, {3e38f, "3E+38"},
  };
  // A machine whose locale writes a decimal comma changes nothing.
  const char* comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  for (const auto& [value, text] : cases) EXPECT_EQ(GridExport::FormatFloat(value), text) << value;
  if (comma != nullptr) std::setlocale(LC_NUMERIC, "C");
  EXPECT_EQ(GridExport::Quote("a\"b\\c\n地"), "\"a\\\"b\\\\c\\u000a地\"");
  EXPECT_EQ(GridExport::GridPosId(GridPos(2146, 999999)), 2146999999) << "the largest key of the largest map";
}

TEST(GridExportText, FootprintEntries) {
  using C = FootprintCell;
  const std::pair<const char*, std::vector<C>> cases[] = {
      {"2,5", {{2, 0, 5, 0}}},
      {"20003", {{3, 2, 7, 0}}},
      {"0,a|1,b|10000,0|20000,2.5|,3|-1,4|", {{0, 0, 7, 1}, {1, 0, 7, 2}, {0, 1, 7, 0}, {0, 2, 2.5f, 0}}},
      {"7,a |8, 5|12,3,x|9,-2|abc|99999999999|5.5,1", {{7, 0, 7, 0}, {8, 0, 5, 0}, {12, 0, 3, 0}, {9, 0, 7, 0}}},
      {"", {}},
      {"|", {}},
  };
  for (const auto& [text, cells] : cases) EXPECT_EQ(GridExport::ParseFootprint(text, 7, 0), cells) << text;
}

class Export : public Vexor::MapEditor::testing::EditorFixture {
 protected:
  std::shared_ptr<MapData> Map(const std::string& name, int lines, int rows) {
    return std::make_shared<MapData>(name, SCENE_TYPE::EARTH, lines, rows);
  }
  // The cells a map's part rows cover, as (posX, posY) with their id.
  std::set<std::pair<int, int>> Covered(const ExportGridTable& t, int id) {
    std::set<std::pair<int, int>> cells;
    for (const auto& [key, r] : t.records())
      if (r.id == id) cells.insert({key / 1000000, key % 1000000});
    return cells;
  }
};

TEST_F(Export, TheServerAndClientFilesOfTwoMaps) {
  MapEditorEngine* e = InitEngine();
  auto beta = Map("beta", 1, 3);
  beta->parts.Add({0, 0}, MapPart{10, 3, 0, 9});  // 2 x 3 from the anchor: (0, 0) and (0, 1) on this map
  beta->grids[2].heigh = -2.25f;
  auto alpha = Map("alpha", 2, 2);
  alpha->offsetPos = {1, -2};
  alpha->grids[0].terrian = MapTerrian{1, 5, 3, 90, 8};  // grass: cost 1.5, pass 1
  alpha->grids[0].heigh = 0.5f;
  alpha->grids[1].id = 2;  // the cell's own id wins over no piece
  alpha->grids[1].weekHeigh = 1.0f / 3.0f;
  alpha->grids[1].flyHeigh = 1e7f;
  alpha->grids[1].type = 4;
  alpha->grids[2].terrian = MapTerrian{3, -1, 3, 0, 0};  // rock: a row, no template
  alpha->grids[3].isValid = false;
  ASSERT_TRUE(e->AddMapData(beta));
  ASSERT_TRUE(e->AddMapData(alpha));

  platform::LogCapture log;
  ASSERT_TRUE(e->ExportGridFiles());
  EXPECT_EQ(ReadFile(e->exportFilePath), ReadFile(kTestdata + "/grid_server.json"));
  EXPECT_EQ(ReadFile(e->exportClientFilePath), ReadFile(kTestdata + "/grid_client.json"));
  EXPECT_TRUE(log.Contains(platform::LogType::Error, "地形表没有该配置ID:3"));
  EXPECT_EQ(e->exportFilePath, platform::Application::dataPath + "/../Assets/Data/mapdata/server/map.json");

  // Each alone writes the same bytes.
  fs::remove(e->exportFilePath);
  fs::remove(e->exportClientFilePath);
  ASSERT_TRUE(e->ExportMapData());
  ASSERT_TRUE(e->ExportClientMapData());
  EXPECT_EQ(ReadFile(e->exportFilePath), ReadFile(kTestdata + "/grid_server.json"));
  EXPECT_EQ(ReadFile(e->exportClientFilePath), ReadFile(kTestdata + "/grid_client.json"));

  ASSERT_TRUE(e->ExportClientMapData(*alpha));
  EXPECT_EQ(ReadFile(Maps() / "map_alpha.json"),
            "{\n\t\"assetsId\": \"alpha\",\n\t\"type\": \"1\",\n\t\"offset\": {\"x\": 1, \"z\": -2},\n\t\"grid\":{\n"
            "\t\"0\": {\"id\": 1, \"heigh\": 0.5, \"weekheigh\": 0, \"flyheigh\": 0, \"type\": 0},\n"
            "\t\"1\": {\"id\": 2, \"heigh\": 0, \"weekheigh\": 0.3333333, \"flyheigh\": 1E+07, \"type\": 4},\n"
            "\t\"1000000\": {\"id\": 3, \"heigh\": 0, \"weekheigh\": 0, \"flyheigh\": 0, \"type\": 0}\n}\n}\n");
}

TEST_F(Export, EmptyListsAndMapsWithoutWalkableCells) {
  MapEditorEngine* e = InitEngine();
  ASSERT_TRUE(e->ExportGridFiles());
  EXPECT_EQ(ReadFile(e->exportFilePath), "[\n]");
  EXPECT_EQ(ReadFile(e->exportClientFilePath), "[\n]");

  auto blocked = Map("blocked", 1, 2);
  for (auto& g : blocked->grids) g.isValid = false;
  ASSERT_TRUE(e->AddMapData(blocked));
  ASSERT_TRUE(e->ExportGridFiles());
  EXPECT_EQ(ReadFile(e->exportFilePath),
            "[\n{\n\t\"assetsId\": \"blocked\",\n\t\"offset\": {\"x\": 0, \"z\": 0},\n\t\"grid\":{\n}\n}\n]");
}

TEST_F(Export, GroundValuesFromTheRows) {
  MapEditorEngine* e = InitEngine();
  auto m = Map("m", 1, 5);
  m->grids[0].terrian = MapTerrian{4, -1, 3, 0, 0};  // cost "soft", pass 3.5
  m->grids[1].id = 77;                               // no row
  m->grids[2].id = 0;                                // 0: the piece's id
  m->grids[2].terrian = MapTerrian{2, -1, 3, 0, 0};
  m->grids[3].id = 1;  // above 0: preferred to the piece
  m->grids[3].terrian = MapTerrian{2, -1, 3, 0, 0};
  platform::LogCapture log;
  auto t = e->GetMapExportGridData(*m);
  ASSERT_TRUE(t) << t.error();
  const auto& r = t->records();
  ASSERT_EQ(r.size(), 5u);
  const std::tuple<int, float, int> want[] = {{4, 1, 0}, {77, 1, 0}, {2, 2, 0}, {1, 1.5f, 1}, {-1, 1, 0}};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(r[i].second.id, std::get<0>(want[i])) << i;
    EXPECT_EQ(r[i].second.cost, std::get<1>(want[i])) << i;
    EXPECT_EQ(r[i].second.pass, std::get<2>(want[i])) << i;
  }
  EXPECT_TRUE(log.Contains(platform::LogType::Error, "地形表没有该配置ID:77"));
  EXPECT_EQ(m->grids[1].id, 77) << "the map is only read";

  m->grids[4].heigh = std::numeric_limits<float>::infinity();
  auto bad = e->GetMapExportGridData(*m);
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.error().message().find("map \"m\", cell (0, 4): heigh is not a finite number"), std::string::npos)
      << bad.error();
}

TEST_F(Export, TheWorkedFootprintTurnedFourWays) {
  MapEditorEngine* e = InitEngine();
  using Cells = std::set<std::pair<int, int>>;
  auto rect = [](int x0, int x1, int y0, int y1) {
    Cells c;
    for (int x = x0; x <= x1; ++x)
      for (int y = y0; y <= y1; ++y) c.insert({x, y});
    return c;
  };
  const std::tuple<int, int, Cells, float> cases[] = {
      {10, 0, rect(10, 12, 20, 21), 4},  {10, 180, rect(10, 12, 20, 21), 4},
      {10, 90, rect(10, 11, 20, 22), 4}, {10, 270, rect(10, 11, 20, 22), 4},
      {10, 45, rect(10, 12, 20, 21), 4}, {11, 0, {{12, 20}}, 5},
      {11, 90, {{10, 20}}, 5},           {11, 180, {{10, 21}}, 5},
      {11, 270, {{11, 22}}, 5},
  };
  for (const auto& [id, rotate, cells, cost] : cases) {
    auto m = Map("m", 30, 30);
    m->parts.Add({10, 20}, MapPart{id, 3, rotate, 0});
    auto t = e->GetMapExportGridData(*m);
    ASSERT_TRUE(t) << t.error();
    EXPECT_EQ(Covered(*t, id), cells) << id << " at " << rotate;
    for (const auto& [x, y] : cells) {
      EXPECT_EQ(t->Find(y + x * 1000000)->pos, GridPos(x, y));
      EXPECT_EQ(t->Find(y + x * 1000000)->cost, cost);
    }
  }
}

TEST_F(Export, PartsOverrideInTableOrderAndStayOnTheMap) {
  MapEditorEngine* e = InitEngine();
  auto m = Map("m", 3, 3);
  m->grids[4].isValid = false;                 // (1, 1): not exported, not covered
  m->parts.Add({0, 0}, MapPart{10, 3, 0, 0});  // (0..2, 0..1) but for (1, 1)
  m->parts.Add({0, 1}, MapPart{13, 3, 0, 0});  // its footprint: (0,1) a, (1,1) b, (0,2), ...
  m->parts.Add({2, 2}, MapPart{12, 3, 0, 0});  // no template: skipped
  m->parts.Add({2, 0}, MapPart{99, 3, 0, 0});  // no row: skipped
  auto t = e->GetMapExportGridData(*m);
  ASSERT_TRUE(t) << t.error();
  EXPECT_EQ(Covered(*t, 10), (std::set<std::pair<int, int>>{{0, 0}, {1, 0}, {2, 0}, {2, 1}}));
  EXPECT_EQ(Covered(*t, 13), (std::set<std::pair<int, int>>{{0, 1}, {0, 2}})) << "the later part wins";
  EXPECT_EQ(t->Find(1)->pass, 1) << "\"a\"";
  EXPECT_EQ(t->Find(2)->cost, 7) << "value 0: the row's cost";
  EXPECT_EQ(t->Find(1000001), nullptr);
  EXPECT_EQ(t->Find(2000002)->id, -1);

  // The other order: the rectangle wins back its cells.
  auto n = Map("n", 3, 3);
  n->parts.Add({0, 1}, MapPart{13, 3, 0, 0});
  n->parts.Add({0, 0}, MapPart{10, 3, 0, 0});
  auto u = e->GetMapExportGridData(*n);
  ASSERT_TRUE(u);
  EXPECT_EQ(Covered(*u, 13), (std::set<std::pair<int, int>>{{0, 2}}));
  EXPECT_EQ(u->Find(1)->id, 10);
}

TEST_F(Export, RowsWithoutTheKeysTheExportNeedsEndItAndHugeSizesCostNothing) {
  WriteScript(R"(
function GetTerrains() return { { ID = 1, route = "grass", pass = 1 } }, 1 end
function GetParts()
  return { { ID = 10, route = "house", cost = 1, pass = 1, modelData = "", size = { 1000000, 2000000000 } },
           { ID = 11, route = "tower", cost = 1, pass = 1, modelData = "" },
           { ID = 13, route = "wall", cost = 1, pass = 1, size = { 1, 1 } } }, 3
end)");
  MapEditorEngine* e = InitEngine();
  const std::pair<std::function<void(MapData&)>, const char*> cases[] = {
      {[](MapData& m) {
         m.grids[0].terrian = MapTerrian{1, -1, 3, 0, 0};
       },
       "terrain row \"ID\" 1 has no \"cost\""},
      {[](MapData& m) {
         m.parts.Add({0, 0}, MapPart{11, 3, 0, 0});
       },
       "part row \"ID\" 11 has no \"size\" list"},
      {[](MapData& m) {
         m.parts.Add({0, 0}, MapPart{13, 3, 0, 0});
       },
       "part row \"ID\" 13 has no \"modelData\""},
  };
  for (const auto& [change, message] : cases) {
    auto m = Map("m", 2, 2);
    change(*m);
    auto t = e->GetMapExportGridData(*m);
    ASSERT_FALSE(t) << message;
    EXPECT_NE(t.error().message().find(message), std::string::npos) << t.error();
    ASSERT_TRUE(e->AddMapData(m));
    EXPECT_FALSE(e->ExportGridFiles());
    EXPECT_FALSE(fs::exists(e->exportFilePath)) << "nothing written";
    ASSERT_TRUE(e->RemoveMapData(m));
  }
  for (int rotate : {0, 90, 180, 270}) {
    auto m = Map("m", 4, 4);
    m->parts.Add({1, 1}, MapPart{10, 3, rotate, 0});
    auto t = e->GetMapExportGridData(*m);
    ASSERT_TRUE(t);
    EXPECT_GT(Covered(*t, 10).size(), 0u) << rotate;
  }
}

TEST_F(Export, BothFilesChangeTogetherOrNotAtAll) {
  MapEditorEngine* e = InitEngine();
  ASSERT_TRUE(e->AddMapData(Map("m", 1, 1)));
  tmp_.Write("Assets/Data/mapdata/server/map.json", "old server");
  fs::remove_all(Maps() / "client");
  const platform::Status s = e->ExportGridFiles();
  ASSERT_FALSE(s);
  EXPECT_NE(s.error().message().find("client"), std::string::npos) << s.error();
  EXPECT_EQ(ReadFile(e->exportFilePath), "old server");
}

}  // namespace
