/*
 * Exercises MapData purely in memory: how a map is laid out, searched, copied and repaired, and
 * which names and sizes it accepts. Each test builds its own map, so the tests share no state and
 * may run in any order. Where a rule has a limit, the cases sit on both sides of it, so a shifted
 * bound fails here.
 */
#include "tools/map_editor/MapData.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace {

using namespace Vexor::MapEditor;

TEST(MapDataTest, ANewMapHasItsCellsLineByLineWalkableAndBare) {
  const MapData map("m", SCENE_TYPE::UNIVERSE, 3, 2);
  EXPECT_EQ(map.name, "m");
  EXPECT_EQ(map.scene_type, SCENE_TYPE::UNIVERSE);
  EXPECT_EQ(map.gird_line, 3);
  EXPECT_EQ(map.gird_row, 2);
  EXPECT_TRUE(map.parts.empty());
  EXPECT_EQ(map.offsetPos, GridPos(0, 0));
  // The second coordinate runs fastest: with 2 rows, cell (x, y) sits at index x * 2 + y, so (2,
  // 1) is the last one, at 5.
  const std::vector<GridPos> order{{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {2, 1}};
  ASSERT_EQ(map.grids.size(), order.size());
  for (size_t i = 0; i < order.size(); ++i) {
    const MapGrid& g = map.grids[i];
    EXPECT_EQ(g.pos, order[i]) << i;
    EXPECT_TRUE(g.isValid);
    EXPECT_FALSE(g.terrian.has_value());
    EXPECT_EQ(g.id, -1);
    EXPECT_EQ(g.typeName, "");
    EXPECT_EQ(g.type, 0);
    EXPECT_EQ(g.heigh, 0);
    EXPECT_EQ(g.flyHeigh, 0);
    EXPECT_EQ(g.weekHeigh, 0);
  }
  // A zero or negative side gives a map without cells instead of an exception, even though
  // CheckSize below refuses -1.
  EXPECT_TRUE(MapData("none", SCENE_TYPE::EARTH, 0, 5).grids.empty());
  EXPECT_TRUE(MapData("none", SCENE_TYPE::EARTH, 4, -1).grids.empty());

  // Records made new hold their defaults.
  const MapTerrian t;
  EXPECT_EQ((std::vector<int>{t.id, t.birth_id, t.heigh_lv, t.rotate}), (std::vector<int>{-1, -1, 3, 0}));
  const MapPart p;
  EXPECT_EQ((std::vector<int>{p.id, p.heigh_lv, p.rotate}), (std::vector<int>{-1, 3, 0}));
  EXPECT_EQ(GridPos(), GridPos(-1, -1));
}

TEST(MapDataTest, LookupsFindCellsAndPartsByBothCoordinates) {
  MapData map("m", SCENE_TYPE::EARTH, 3, 2);
  ASSERT_NE(map.GetGrid(2, 1), nullptr);
  EXPECT_EQ(map.GetGrid(2, 1)->pos, GridPos(2, 1));
  // By index arithmetic alone, (1, 2) would give 1 * 2 + 2 = 4, which is the cell (2, 0). The
  // answer has to be null, so each coordinate needs its own bound.
  EXPECT_EQ(map.GetGrid(1, 2), nullptr);
  EXPECT_EQ(map.GetGrid(-1, 0), nullptr);
  EXPECT_EQ(map.GetPart(0, 0), nullptr) << "no parts";

  MapPart part;
  part.id = 9;
  ASSERT_TRUE(map.parts.Add({1, 0}, part));
  EXPECT_FALSE(map.parts.Add({1, 0}, MapPart{})) << "one part per position";
  ASSERT_NE(map.GetPart(1, 0), nullptr);
  EXPECT_EQ(map.GetPart(1, 0)->id, 9);
  EXPECT_EQ(map.GetPart(0, 1), nullptr);

  // A map whose cells were laid out by hand is walked.
  map.grids = {MapGrid({5, 5}), MapGrid({0, 1})};
  ASSERT_NE(map.GetGrid(0, 1), nullptr);
  // Comparing addresses shows that the lookup hands out the stored cell, so an edit through the
  // pointer reaches the map.
  EXPECT_EQ(map.GetGrid(0, 1), &map.grids[1]);
}

TEST(MapDataTest, SceneTypeNames) {
  MapData map;
  // The cast lets values without a name of their own through; 0 and 3 both fall back to the same
  // text.
  const std::pair<int, const char*> cases[] = {{1, "普通场景"}, {2, "星际空间"}, {3, "未知场景"}, {0, "未知场景"}};
  for (const auto& [type, name] : cases) {
    map.scene_type = static_cast<SCENE_TYPE>(type);
    EXPECT_EQ(map.GetSceneTypeName(), name) << type;
  }
}

TEST(MapDataTest, CloneIsADeepCopy) {
  EXPECT_EQ(MapData::Clone(nullptr), nullptr);
  auto source = std::make_shared<MapData>("src", SCENE_TYPE::EARTH, 2, 2);
  source->grids[1].terrian = MapTerrian{4, 2, 1, 90, 1.5f};
  ASSERT_TRUE(source->parts.Add({1, 1}, MapPart{7, 2, 180, 0.5f}));
  source->offsetPos = {3, -4};

  std::shared_ptr<MapData> copy = MapData::Clone(source);
  ASSERT_NE(copy, nullptr);
  // This compares the two pointers, the next line the contents: equal maps in separate objects.
  EXPECT_NE(copy, source);
  EXPECT_EQ(*copy, *source);
  // The four writes touch separate storage: a cell's optional ground, a part, the offset and a
  // cell's own flag. Any of these shared between the maps would show up in the source.
  copy->grids[1].terrian->heigh = 9;
  copy->GetPart(1, 1)->rotate = 0;
  copy->offsetPos.posX = 0;
  copy->grids[0].isValid = false;
  EXPECT_EQ(source->grids[1].terrian->heigh, 1.5f);
  EXPECT_EQ(source->GetPart(1, 1)->rotate, 180);
  EXPECT_EQ(source->offsetPos, GridPos(3, -4));
  EXPECT_TRUE(source->grids[0].isValid);
}

TEST(MapDataTest, CheckDataRepairsAgainstTheRows) {
  MapData map("m", SCENE_TYPE::EARTH, 1, 4);
  map.grids[0].id = 5;   // has a row
  map.grids[1].id = 6;   // has none
  map.grids[2].id = -1;  // none asked
  map.grids[3].heigh = 3;
  map.grids[3].flyHeigh = 1;
  map.grids[2].heigh = 1;
  map.grids[2].flyHeigh = 2;
  // Adding in the order 3, 0, 2, 1 makes kept insertion order distinguishable from sorted order.
  // The part at y = 2 gets id 99, which the second callback rejects; the others get 13, 10 and 11.
  for (int y : {3, 0, 2, 1}) ASSERT_TRUE(map.parts.Add({0, y}, MapPart{y == 2 ? 99 : 10 + y, 3, 0, 0}));

  std::set<int> asked;
  map.CheckData(
      [&](int id) {
        asked.insert(id);
        return id == 5;
      },
      [](int id) { return id != 99; });
  EXPECT_EQ(map.grids[0].id, 5);
  EXPECT_EQ(map.grids[1].id, -1);
  EXPECT_EQ(asked, (std::set<int>{5, 6})) << "-1 is never looked up";
  EXPECT_EQ(map.grids[3].flyHeigh, 3) << "raised to the ground";
  EXPECT_EQ(map.grids[2].flyHeigh, 2) << "above it stays";
  std::vector<int> kept;
  for (const auto& [pos, part] : map.parts) kept.push_back(pos.posY);
  EXPECT_EQ(kept, (std::vector<int>{3, 0, 1})) << "the part without a row goes, the others keep their order";
}

TEST(MapDataTest, NamesAndSizesTheEditorAccepts) {
  // The NUL case passes its length, because a plain literal would end at "nul" and be a valid
  // name. A single dot passes but two in a row do not, and 200 characters is the longest name
  // accepted.
  const std::pair<std::string, bool> names[] = {
      {"地图1", true},
      {"A b-c_(2)", true},
      {"a.b", true},
      {"", false},
      {"a/b", false},
      {"a\\b", false},
      {"..", false},
      {"a..b", false},
      {"say \"hi\"", false},
      {"tab\there", false},
      {"nl\n", false},
      {std::string("nul\0x", 5), false},
      {"del\x7f", false},
      {"c1\xC2\x9B", false},
      {"\xFF\xFE", false},
      {std::string(201, 'x'), false},
      {std::string(200, 'x'), true},
  };
  for (const auto& [name, ok] : names) EXPECT_EQ(MapData::CheckName(name).ok(), ok) << '"' << name << '"';
  EXPECT_NE(MapData::CheckName("a/b").error().message().find("separator"), std::string::npos);

  // Three bounds are at work: 2148 lines fail even with one row, 1000000 rows fail even with one
  // line, and 2048 x 2048 = 4194304 cells pass while one more row fails.
  const std::tuple<int64_t, int64_t, bool> sizes[] = {
      {0, 0, true},        {2147, 1000, true}, {2148, 1, false},    {1, 999999, true},
      {1, 1000000, false}, {2048, 2048, true}, {2048, 2049, false}, {-1, 5, false},
  };
  for (const auto& [lines, rows, ok] : sizes)
    EXPECT_EQ(MapData::CheckSize(lines, rows).ok(), ok) << lines << "x" << rows;
  EXPECT_THROW(MapData("big", SCENE_TYPE::EARTH, 2148, 1), std::length_error);
}

}  // namespace
