/*
 * Checks the preview scene that a map refresh builds, against a real engine and a map of 3 by 2
 * cells made fresh for every test. A test edits the map's cells and parts, runs Refresh, then
 * reads the result in two ways: through the engine's scene tables, looked up by cell, and through
 * the children of the preview roots. Objects are also compared by address across refreshes, which
 * is how a kept object is told from a rebuilt one.
 */
#include "tools/map_editor/window/MapPreview.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Transform.h"
#include "tools/map_editor/window/testing/PreviewFixture.h"

namespace Vexor::MapEditor {
namespace {

using platform::GameObject;
using platform::Transform;
using platform::Vector3;

class MapPreviewTest : public testing::PreviewFixture {
 protected:
  void SetUp() override {
    PreviewFixture::SetUp();
    engine = StartEngine();
    map = std::make_shared<MapData>("preview", SCENE_TYPE::EARTH, 3, 2);
  }
  MapTerrian Piece(int32_t id, int32_t rotate = 0, float heigh = 0) {
    MapTerrian t;
    t.id = id;
    t.rotate = rotate;
    t.heigh = heigh;
    return t;
  }
  MapPart Part(int32_t id, int32_t rotate = 0, float heigh = 0) {
    MapPart p;
    p.id = id;
    p.rotate = rotate;
    p.heigh = heigh;
    return p;
  }
  // Runs the refresh and then one driver step, so every check looks at the scene after both.
  void Refresh(const std::shared_ptr<MapData>& data) {
    engine->RefreshMap(data);
    driver_->Step();
  }
  // Lists the children in sibling order, so comparing the result checks the order too, and an
  // object left behind under the root shows up even if the engine's table no longer holds it.
  static std::vector<std::string> Names(const GameObject* root) {
    std::vector<std::string> names;
    for (int i = 0; i < root->transform()->childCount(); ++i)
      names.push_back(root->transform()->GetChild(i)->gameObject()->name());
    return names;
  }
  // Gives null both for a cell without a record and for a record whose object is gone. The pointer
  // is not owned and may dangle after a later refresh.
  GameObject* GroundAt(int32_t x, int32_t y) {
    const auto* r = engine->sceneTerrains.Find(MapEditorEngine::GetGridPosId({x, y}));
    return r ? r->go.get() : nullptr;
  }
  GameObject* MarkerAt(int32_t x, int32_t y) {
    const auto* r = engine->sceneGrids.Find(MapEditorEngine::GetGridPosId({x, y}));
    return r ? r->go.get() : nullptr;
  }
  GameObject* PartAt(int32_t x, int32_t y) {
    const auto* r = engine->sceneParts.Find(MapEditorEngine::GetGridPosId({x, y}));
    return r ? r->go.get() : nullptr;
  }
  static void ExpectNear(Vector3 got, Vector3 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-4) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4) << what;
  }

  MapEditorEngine* engine = nullptr;
  std::shared_ptr<MapData> map;
};

TEST_F(MapPreviewTest, GroundPiecesAndMarkersStandOnTheirCells) {
  struct Case {
    GridPos pos;
    MapTerrian piece;
    bool walkable;
    const char* ground;  // template kind, "" none
    const char* marker;
    Vector3 at;
    float turn;
  };
  // Cell (2, 1) shows the axis swap: x = 1 * 2 = 2 and z = -2 * 2 = -4, with the piece's height -2
  // as y. The four cells in between are walkable, yet expect no marker, because a marker needs a
  // ground piece that is shown.
  const Case cases[] = {
      {{0, 0}, Piece(1, 90, 1.5f), true, "grass", "gird_can_move", {0, 1.5f, 0}, 90},
      {{0, 1}, Piece(0), true, "", "", {}, 0},
      {{1, 0}, Piece(-1), true, "", "", {}, 0},
      {{1, 1}, Piece(3), true, "", "", {}, 0},   // a row without a template
      {{2, 0}, Piece(99), true, "", "", {}, 0},  // no row
      {{2, 1}, Piece(4, 270, -2), false, "sand", "gird_limit_move", {2, -2, -4}, 270},
  };
  for (const Case& c : cases) {
    map->GetGrid(c.pos.posX, c.pos.posY)->terrian = c.piece;
    map->GetGrid(c.pos.posX, c.pos.posY)->isValid = c.walkable;
  }
  Refresh(map);
  for (const Case& c : cases) {
    const std::string what = std::to_string(c.pos.posX) + "," + std::to_string(c.pos.posY);
    GameObject* ground = GroundAt(c.pos.posX, c.pos.posY);
    GameObject* marker = MarkerAt(c.pos.posX, c.pos.posY);
    EXPECT_EQ(Kind(ground), c.ground) << what;
    EXPECT_EQ(Kind(marker), c.marker) << what;
    // The Kind checks above already cover an empty cell; the rest reads the objects and needs them
    // to exist.
    if (ground == nullptr) continue;
    EXPECT_EQ(ground->name(), what);
    EXPECT_EQ(marker->name(), what);
    EXPECT_EQ(ground->transform()->parent(), engine->mapTerrainGo->transform());
    EXPECT_EQ(marker->transform()->parent(), engine->mapGridGo->transform());
    ExpectNear(ground->transform()->localPosition(), c.at, what);
    EXPECT_NEAR(ground->transform()->localEulerAngles().y, c.turn, 1e-3) << what;
    ExpectNear(marker->transform()->position(), {c.at.x, -8, c.at.z}, what + " marker stands at -8");
  }
  EXPECT_EQ(Names(engine->mapTerrainGo.get()), (std::vector<std::string>{"0,0", "2,1"}));
  EXPECT_EQ(Names(engine->mapGridGo.get()), (std::vector<std::string>{"0,0", "2,1"}));
}

TEST_F(MapPreviewTest, PartsAreCentredOverTheirFootprint) {
  // Part row 10 has "size" {2, 3}: v = 2, w = 3.
  struct Case {
    int32_t rotate;
    Vector3 at;  // anchored at (1, 1) with height 0.5
  };
  // The anchor cell (1, 1) is centred at x = 2, z = -2. Cells are 2 units wide, so the middle of n
  // cells lies n - 1 units from the first: unrotated, x moves by 2 - 1 = 1 and z by -(3 - 1) = -2,
  // giving (3, -4). A quarter turn swaps the two shifts and gives (4, -3). At 45 degrees no shift
  // is expected.
  const Case cases[] = {
      {0, {3, 0.5f, -4}}, {180, {3, 0.5f, -4}}, {90, {4, 0.5f, -3}}, {270, {4, 0.5f, -3}}, {45, {2, 0.5f, -2}}};
  for (const Case& c : cases) {
    map->parts.Clear();
    map->parts.Add({1, 1}, Part(10, c.rotate, 0.5f));
    Refresh(map);
    GameObject* go = PartAt(1, 1);
    ASSERT_NE(go, nullptr) << c.rotate;
    EXPECT_EQ(Kind(go), "house");
    EXPECT_EQ(go->name(), "1,1");
    ExpectNear(go->transform()->localPosition(), c.at, "rotate " + std::to_string(c.rotate));
    EXPECT_NEAR(go->transform()->localEulerAngles().y, static_cast<float>(c.rotate), 1e-3) << c.rotate;
  }
  // Parts without a template (12) or a row (99) show nothing; the rest keep
  // the table's order.
  map->parts.Clear();
  map->parts.Add({2, 1}, Part(13));
  map->parts.Add({0, 0}, Part(12));
  map->parts.Add({0, 1}, Part(99));
  map->parts.Add({1, 0}, Part(11));
  Refresh(map);
  // (2,1) was added before (1,0), so this order tells insertion order apart from an order sorted
  // by cell.
  EXPECT_EQ(Names(engine->mapBuildGo.get()), (std::vector<std::string>{"2,1", "1,0"}));
  EXPECT_EQ(engine->sceneParts.size(), 2u);
}

TEST_F(MapPreviewTest, ARefreshKeepsWhatStillShowsTheSameAndRenamesIt) {
  map->GetGrid(0, 0)->terrian = Piece(1);
  map->GetGrid(1, 1)->terrian = Piece(2);
  map->GetGrid(2, 0)->terrian = Piece(4);
  map->parts.Add({0, 1}, Part(10));
  map->parts.Add({2, 1}, Part(11));
  Refresh(map);
  // Taken before the map is edited. Those of replaced objects serve as addresses only and must not
  // be dereferenced after the next refresh.
  GameObject* keptGround = GroundAt(0, 0);
  GameObject* keptMarker = MarkerAt(0, 0);
  GameObject* turnedGround = GroundAt(2, 0);
  GameObject* blockedMarker = MarkerAt(1, 1);
  GameObject* replacedGround = GroundAt(1, 1);
  GameObject* keptPart = PartAt(0, 1);
  GameObject* replacedPart = PartAt(2, 1);

  map->GetGrid(2, 0)->terrian = Piece(4, 180, 3);  // turned and raised
  map->GetGrid(1, 1)->isValid = false;             // blocked
  // Ids 2 and 1 use the same "grass" template, yet the object is expected to be replaced: the diff
  // compares ids, not templates.
  map->GetGrid(1, 1)->terrian = Piece(1);          // another id
  map->parts.Find(2, 1)->id = 13;
  // The offset changes names, not positions: cell (1, 1) becomes "11,0", while the ground of cell
  // (2, 0) is still expected at z = -4.
  map->offsetPos = {10, -1};
  Refresh(map);

  EXPECT_EQ(GroundAt(0, 0), keptGround);
  EXPECT_EQ(MarkerAt(0, 0), keptMarker);
  EXPECT_EQ(GroundAt(2, 0), turnedGround);
  ExpectNear(turnedGround->transform()->localPosition(), {0, 3, -4}, "raised in place");
  EXPECT_NEAR(turnedGround->transform()->localEulerAngles().y, 180, 1e-3);
  EXPECT_EQ(PartAt(0, 1), keptPart);
  EXPECT_NE(MarkerAt(1, 1), blockedMarker);
  EXPECT_EQ(Kind(MarkerAt(1, 1)), "gird_limit_move");
  EXPECT_NE(GroundAt(1, 1), replacedGround);
  EXPECT_EQ(Kind(GroundAt(1, 1)), "grass");
  EXPECT_NE(PartAt(2, 1), replacedPart);
  EXPECT_EQ(Kind(PartAt(2, 1)), "wall");
  // Every object, kept or new, shows the new display coordinates.
  EXPECT_EQ(Names(engine->mapTerrainGo.get()), (std::vector<std::string>{"10,-1", "11,0", "12,-1"}));
  // The marker of (1, 1) was made anew but is expected between the two kept ones, so sibling order
  // follows the cells and not the time of creation.
  EXPECT_EQ(Names(engine->mapGridGo.get()), (std::vector<std::string>{"10,-1", "11,0", "12,-1"}));
  EXPECT_EQ(Names(engine->mapBuildGo.get()), (std::vector<std::string>{"10,0", "12,0"}));

  // The preview follows another map: cells it does not show go.
  auto other = std::make_shared<MapData>("other", SCENE_TYPE::EARTH, 1, 1);
  other->GetGrid(0, 0)->terrian = Piece(1);
  Refresh(other);
  // Cell (0, 0) shows ground id 1 in both maps, so its object survives the change of map.
  EXPECT_EQ(GroundAt(0, 0), keptGround);
  EXPECT_EQ(Names(engine->mapTerrainGo.get()), (std::vector<std::string>{"0,0"}));
  EXPECT_EQ(engine->mapBuildGo->transform()->childCount(), 0);
  // A null map leaves the preview as it was; the one ground piece of the other map is still
  // recorded.
  Refresh(nullptr);
  EXPECT_EQ(engine->sceneTerrains.size(), 1u);
}

TEST_F(MapPreviewTest, EachTemplateIsLoadedOnce) {
  // The two cells with posX 0 get id 3, whose template does not exist, and the other four get id
  // 1. The second pass turns 1 into 2 and leaves 3 alone, so the missing template is wanted by two
  // cells in two refreshes and still may be looked for only once.
  for (MapGrid& g : map->grids) g.terrian = Piece(g.pos.posX == 0 ? 3 : 1);
  map->parts.Add({0, 0}, Part(10));
  map->parts.Add({1, 0}, Part(10));
  map->parts.Add({2, 0}, Part(12));
  Refresh(map);
  for (MapGrid& g : map->grids) g.terrian->id = g.terrian->id == 1 ? 2 : 3;  // ids 1 and 2 share "grass"
  Refresh(map);
  EXPECT_EQ(loads_["Assets/Model/Terrain/grass.prefab"], 2) << "once for each of ids 1 and 2";
  EXPECT_EQ(loads_["Assets/Model/Terrain/rock.prefab"], 1) << "a template not found is not looked for again";
  EXPECT_EQ(loads_["Assets/Model/Build/house.prefab"], 1);
  EXPECT_EQ(loads_["Assets/Model/Build/ruin.prefab"], 1);
  EXPECT_EQ(engine->sceneTerrains.size(), 4u);
}

}  // namespace
}  // namespace Vexor::MapEditor
