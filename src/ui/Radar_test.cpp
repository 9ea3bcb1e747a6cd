/*
 * Checks the mesh a Radar writes into the filter beside it: the plain hexagon, values combined
 * with a scale, an object without a filter, and the Lua binding. Each test starts from a reset
 * global state with a filter and a Radar on one object.
 */
#include "ui/Radar.h"

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/PlayerLoop.h"
#include "platform/lua/LuaState.h"
#include "platform/render/Mesh.h"
#include "ui/LuaBindings.h"

using namespace platform;

namespace {

class RadarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalState::Reset();
    go = GameObject::Create("radar");
    // Added before the Radar, which looks for its filter only once.
    go->AddComponent<render::MeshFilter>();
    radar = go->AddComponent<Radar>();
  }
  void TearDown() override { GlobalState::Reset(); }
  GameObject* go = nullptr;
  Radar* radar = nullptr;
};

TEST_F(RadarTest, SixOnesGiveTheRadius45HexagonWithEveryCornerAtZOne) {
  radar->SetRadar(1, 1, 1, 1, 1, 1);
  render::Mesh* mesh = go->GetComponent<render::MeshFilter>()->mesh();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(radar->mesh(), mesh);
  const std::vector<Vector3> expected = {{0, 0, 1},   {45, 0, 1},       {22.5f, 39, 1}, {-22.5f, 39, 1},
                                         {-45, 0, 1}, {-22.5f, -39, 1}, {22.5f, -39, 1}};
  EXPECT_EQ(mesh->vertices(), expected);
  EXPECT_EQ(mesh->triangles(), (std::vector<int32_t>{0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 6, 0, 6, 1}));
  EXPECT_EQ(radar->triangles().size(), 18u);
}

TEST_F(RadarTest, EachCornerTakesItsValueTimesTheScaleAndAgainFromTheBase) {
  radar->scale = 2;
  // Corner 2 has the base (22.5, 39); times scale 2 and value 0.5 it is back at (22.5, 39), with z
  // at 0.5.
  radar->SetRadar(1, 0.5f, 1, 1, 1, 0);
  radar->SetRadar(1, 0.5f, 1, 1, 1, 0);
  const auto& v = radar->mesh()->vertices();
  ASSERT_EQ(v.size(), 7u);
  EXPECT_EQ(v[0], Vector3(0, 0, 1)) << "the centre keeps z 1";
  // This corner shows that calls do not build on each other: 45 times 2 is 90, while scaling the
  // previous result again would give 180.
  EXPECT_EQ(v[1], Vector3(90, 0, 1));
  EXPECT_EQ(v[2], Vector3(22.5f, 39, 0.5f)) << "a second call starts from the base hexagon";
  EXPECT_EQ(v[6], Vector3(0, 0, 0)) << "a 0 folds its corner onto the origin";
  EXPECT_EQ(radar->Vertices()[1], Vector3(45, 0, 0));
}

TEST_F(RadarTest, WithoutAMeshFilterNothingBreaksAndLuaSetsTheValues) {
  GameObject* bare = GameObject::Create("bare");
  auto* alone = bare->AddComponent<Radar>();
  // Must return quietly with no mesh to write to.
  alone->SetRadar(1, 1, 1, 1, 1, 1);
  EXPECT_EQ(alone->mesh(), nullptr);

  RegisterUiLua();
  lua::LuaState lua;
  lua.Globals().Set("radar", radar);
  lua.DoString("radar.scale = 0.5 radar:SetRadar(2, 1, 1, 1, 1, 1)");
  // 45 times 0.5 times 2 is 45 again, and z takes the value 2 because the scale is applied before
  // z is set.
  EXPECT_EQ(radar->mesh()->vertices()[1], Vector3(45, 0, 2));
}

}  // namespace
