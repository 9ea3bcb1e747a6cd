/*
 * Tests the map file by sending maps through MapData::Serialize and MapData::Deserialize and
 * checking what comes back. Good input is covered by a full round trip, a committed file compared
 * byte for byte, extreme float values and hand-written texts with fields missing or reordered. Bad
 * input is covered by a table that pairs each text with a fragment of the expected error. Most
 * hand-written texts start with Header, whose class list decides what each array position means.
 */
#include "tools/map_editor/MapFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/testing/Files.h"
#include "tools/map_editor/testing/MapFixtures.h"

namespace {

using namespace Vexor::MapEditor;
using platform::testing::ReadFile;

const std::string kFixture = std::string(TESTDATA_DIR) + "/every_field.mapdata";

// Gives the opening of a map file up to "map":, so the caller adds the map's array and the closing
// brace. A non-empty argument replaces the whole class list, which lets a case leave out, reorder
// or misname classes and fields.
std::string Header(std::string classes = "") {
  if (classes.empty()) {
    // Values in the cases follow this order: in [[0,0],null,true,-1,2,1,0,"",0] the cell has id
    // -1, heigh 2, flyHeigh 1, type 0 and weekHeigh 0. Reordering names here changes what those
    // arrays mean.
    classes = R"("Vexor.MapEditor.MapData":["scene_type","name","gird_line","gird_row","grids","parts","offsetPos"],
"Vexor.MapEditor.GridPos":["posX","posY"],
"Vexor.MapEditor.MapGrid":["pos","terrian","isValid","id","heigh","flyHeigh","type","typeName","weekHeigh"],
"Vexor.MapEditor.MapTerrian":["id","birth_id","heigh_lv","rotate","heigh"],
"Vexor.MapEditor.MapPart":["id","heigh_lv","rotate","heigh"])";
  }
  return R"({"format":"vexor map","version":1,"classes":{)" + classes + "},\n\"map\":";
}

TEST(MapFileTest, EveryFieldSurvivesASaveAndARead) {
  const auto map = Vexor::MapEditor::testing::EveryFieldMap();
  auto bytes = map->Serialize();
  ASSERT_TRUE(bytes) << bytes.error();
  auto back = MapData::Deserialize(*bytes);
  ASSERT_TRUE(back) << back.error();
  auto expected = MapData::Clone(map);
  expected->grids[4].flyHeigh = expected->grids[4].heigh;  // the reader's one repair
  EXPECT_EQ(**back, *expected);

  // The fixture adds its parts out of coordinate order, so a table that sorted them would start
  // with (0, 0) and fail here.
  std::vector<GridPos> order;
  for (const auto& [pos, part] : (*back)->parts) order.push_back(pos);
  EXPECT_EQ(order, (std::vector<GridPos>{{1, 2}, {0, 0}, {1, 0}})) << "parts keep the order they were added in";
}

// Pins the bytes as well as the values, so a change of layout or number format fails even if it
// still round-trips. The reader raises cell 4's flyHeigh to heigh, so the committed file has to
// hold the raised value already; bytes written straight from EveryFieldMap would not match.
TEST(MapFileTest, TheCommittedFileReadsAndIsWrittenTheSameWay) {
  const std::string committed = ReadFile(kFixture);
  auto map = MapData::Deserialize(committed);
  ASSERT_TRUE(map) << map.error();
  auto expected = Vexor::MapEditor::testing::EveryFieldMap();
  expected->grids[4].flyHeigh = expected->grids[4].heigh;
  EXPECT_EQ(**map, *expected);
  auto again = (*map)->Serialize();
  ASSERT_TRUE(again);
  EXPECT_EQ(*again, committed) << "the form of the file stays as committed";
}

TEST(MapFileTest, ValuesJsonHasNoNumberForTravelAsTexts) {
  MapData map("floats", SCENE_TYPE::EARTH, 1, 4);
  // NaN is unequal to itself and -0.0f compares equal to 0.0f, so those two are checked below with
  // isnan and signbit, where EXPECT_EQ would fail or prove nothing.
  const float values[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity(), -0.0f};
  for (int i = 0; i < 4; ++i) map.grids[i].weekHeigh = values[i];
  // The ends of the float range expose rounding in the text: the largest value must not tip into
  // infinity, nor the smallest positive one become zero.
  map.grids[0].heigh = std::numeric_limits<float>::max();
  map.grids[0].flyHeigh = std::numeric_limits<float>::max();
  map.grids[1].heigh = std::numeric_limits<float>::denorm_min();
  auto bytes = map.Serialize();
  ASSERT_TRUE(bytes);
  EXPECT_NE(bytes->find("\"NaN\""), std::string::npos);
  auto back = MapData::Deserialize(*bytes);
  ASSERT_TRUE(back) << back.error();
  EXPECT_TRUE(std::isnan((*back)->grids[0].weekHeigh));
  EXPECT_EQ((*back)->grids[1].weekHeigh, std::numeric_limits<float>::infinity());
  EXPECT_EQ((*back)->grids[2].weekHeigh, -std::numeric_limits<float>::infinity());
  EXPECT_TRUE(std::signbit((*back)->grids[3].weekHeigh));
  EXPECT_EQ((*back)->grids[0].heigh, std::numeric_limits<float>::max());
  EXPECT_EQ((*back)->grids[1].heigh, std::numeric_limits<float>::denorm_min());
}

TEST(MapFileTest, TolerantReads) {
  struct Case {
    const char* name;
    std::string text;
    // A failed ASSERT in a check leaves only that lambda, so the loop still goes on to the next
    // case.
    std::function<void(const MapData&)> check;
  };
  const Case cases[] = {
      {"a cell without a ground piece, no offset, parts null",
       Header() + R"([1,"m",1,1,[[[0,0],null,true,-1,2,1,0,"",0]],null,null]})",
       [](const MapData& m) {
         ASSERT_EQ(m.grids.size(), 1u);
         EXPECT_FALSE(m.grids[0].terrian);
         EXPECT_EQ(m.grids[0].flyHeigh, 2) << "raised to heigh";
         EXPECT_EQ(m.offsetPos, GridPos(0, 0));
         EXPECT_TRUE(m.parts.empty());
       }},
      {"no cells at all", Header() + R"([2,"m",3,3,null,[],[1,1]]})",
       [](const MapData& m) {
         EXPECT_TRUE(m.grids.empty());
         EXPECT_EQ(m.gird_line, 3);
         EXPECT_EQ(m.offsetPos, GridPos(1, 1));
       }},
      {"fields in another order, some not declared",
       Header(R"("Vexor.MapEditor.MapData":["name","grids","gird_row","gird_line"],
"Vexor.MapEditor.GridPos":["posY","posX"],
"Vexor.MapEditor.MapGrid":["typeName","pos","isValid"],
"Vexor.MapEditor.SCENE_TYPE":{})") +
           R"(["m",[["t",[1,0],false]],2,1]})",
       [](const MapData& m) {
         EXPECT_EQ(m.scene_type, SCENE_TYPE::EARTH);
         // The map's array ends in 2,1 and the class declares gird_row before gird_line, so this
         // is 2 rows and 1 line.
         EXPECT_EQ(m.gird_line, 1);
         EXPECT_EQ(m.gird_row, 2);
         ASSERT_EQ(m.grids.size(), 1u);
         // GridPos declares posY first here, so [1,0] gives posY 1 and posX 0.
         EXPECT_EQ(m.grids[0].pos, GridPos(0, 1));
         EXPECT_FALSE(m.grids[0].isValid);
         EXPECT_EQ(m.grids[0].typeName, "t");
         EXPECT_EQ(m.grids[0].id, -1) << "not declared: the default";
         EXPECT_EQ(m.offsetPos, GridPos(0, 0));
       }},
      {"a kind the editor has no name for stays", Header() + R"([3,"m",0,0,[],[],[0,0]]})",
       [](const MapData& m) { EXPECT_EQ(m.GetSceneTypeName(), "未知场景"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto map = MapData::Deserialize(c.text);
    ASSERT_TRUE(map) << map.error();
    c.check(**map);
  }
}

TEST(MapFileTest, RefusesWhatItCannotReadFaithfully) {
  // A valid cell at (0, 0), listed twice in two cases: a map of 1 x 1 already has too many cells,
  // while 2 x 1 has room for both, so the repeated position is what gets refused.
  const std::string cell = R"([[0,0],null,true,-1,0,0,0,"",0])";
  // Among the range cases, 4294967296 is 2^32 and 1e39 exceeds the largest float, about 3.4e38.
  // The 2148 lines are refused even though the cell list is empty.
  const std::pair<std::string, const char*> cases[] = {
      {"", "not a JSON document"},
      {"[1]", "no object"},
      {R"({"format":"other","version":1})", "not a map file"},
      {R"({"format":"vexor map","version":2,"classes":{},"map":[]})", "version 2 is not supported"},
      {Header(R"("Vexor.MapEditor.MapData":["name"],"System.Object":[])") + R"(["m"]})",
       "unknown class \"System.Object\""},
      {Header(R"("Vexor.MapEditor.MapData":["name","owner"])") + R"(["m","x"]})", "unknown field \"owner\""},
      {Header(R"("Vexor.MapEditor.MapData":["name","name"])") + R"(["m","m"]})", "declared twice"},
      {Header() + R"([1,"m",1,1,{"a":1},[],[0,0]]})", "map.grids: not a list"},
      {Header() + R"([1,"m",1,1,[[[0,0],[1,1,1,1],true,-1,0,0,0,"",0]],[],[0,0]]})",
       "cell 0.terrian: a Vexor.MapEditor.MapTerrian record of 4 values"},
      {Header() + R"([1,"m",1,1,[)" + cell + "," + cell + R"(],[],[0,0]]})", "more cells than the map has places"},
      {Header() + R"([1,"m",2,1,[)" + cell + "," + cell + R"(],[],[0,0]]})", "cell 1: a second cell at (0, 0)"},
      {Header() + R"([1,"m",1,1,[[[0,1],null,true,-1,0,0,0,"",0]],[],[0,0]]})", "cell 0: position (0, 1) is outside"},
      {Header() + R"([1,"m",1,1,[[[0,0],null,1,-1,0,0,0,"",0]],[],[0,0]]})", "cell 0.isValid: not true or false"},
      {Header() + R"([1,"m",1,1,[[[0,0],null,true,1.5,0,0,0,"",0]],[],[0,0]]})", "cell 0.id: not a whole number"},
      {Header() + R"([1,"m",1,1,[[[0,0],null,true,4294967296,0,0,0,"",0]],[],[0,0]]})", "out of the 32-bit range"},
      {Header() + R"([1,"m",1,1,[[[0,0],null,true,-1,1e39,0,0,"",0]],[],[0,0]]})", "beyond the range of a float"},
      {Header() + R"([1,"m",1,1,[[[0,0],null,true,-1,"high",0,0,"",0]],[],[0,0]]})", "cell 0.heigh: not a number"},
      {Header() + R"([1,"m",1,1,[[[0,0],null,true,-1,0,0,0,5,0]],[],[0,0]]})", "cell 0.typeName: not a text"},
      {Header() + R"([1,"m",1,1,[[[0,0,0],null,true,-1,0,0,0,"",0]],[],[0,0]]})",
       "cell 0.pos: a Vexor.MapEditor.GridPos record of 3 values"},
      {Header() + R"([1,"m",2,2,[],[[[0,0],[1,3,0,0]],[[0,0],[2,3,0,0]]],[0,0]]})", "part 1: a second part at (0, 0)"},
      {Header() + R"([1,"m",2,2,[],[[[2,0],[1,3,0,0]]],[0,0]]})", "anchor (2, 0) is outside"},
      {Header() + R"([1,"m",2,2,[],[[[1,0]]],[0,0]]})", "not a pair"},
      {Header() + R"([1,"../up",1,1,[],[],[0,0]]})", "map.name: a map name cannot hold \"..\""},
      {Header() + R"([1,"",1,1,[],[],[0,0]]})", "map.name: a map name cannot be empty"},
      {Header() + R"([1,"m",2148,1,[],[],[0,0]]})", "at most 2147 lines"},
      {Header(R"("Vexor.MapEditor.GridPos":["posX","posY"])") + "[]}", "class Vexor.MapEditor.MapData is not declared"},
      {R"({"format":"vexor map","version":1,"classes":{}})", "holds no map"},
  };
  for (const auto& [text, message] : cases) {
    auto map = MapData::Deserialize(text);
    ASSERT_FALSE(map) << text;
    EXPECT_NE(map.error().message().find(message), std::string::npos) << map.error() << "\nwanted: " << message;
  }
}

TEST(MapFileTest, RefusesToWriteWhatCouldNotBeReadBack) {
  MapData map("m", SCENE_TYPE::EARTH, 1, 1);
  // 0xC3 opens a two-byte sequence and nothing follows it.
  map.grids[0].typeName = "\xC3";
  auto bytes = map.Serialize();
  ASSERT_FALSE(bytes);
  EXPECT_NE(bytes.error().message().find("cell (0, 0) is not UTF-8"), std::string::npos) << bytes.error();
  // With the text valid again, only the name can make the second write fail.
  map.grids[0].typeName.clear();
  map.name = "a/b";
  EXPECT_FALSE(map.Serialize());
}

}  // namespace
