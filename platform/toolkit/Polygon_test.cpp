/*
 * Checks the chart's geometry against points computed from angles, independently of the corner
 * table in the code under test. Charts are made unstepped, so a test can set fields before Start
 * sees them; the first driver step then runs both Start and Update. With muti at 1 and every stat
 * at 1 a corner lies 50 from the centre, the figure most expectations build on. Other tests cover
 * the materials, the effect of position and access from Lua.
 */
#include "platform/toolkit/Polygon.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Transform.h"
#include "platform/lua/testing/LuaProbe.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/toolkit/Toolkit.h"

using namespace platform;
using platform::toolkit::Polygon;

namespace {

// The corner angles, corner 0 first.
constexpr float kAngles[6] = {60, 0, -60, -120, 180, 120};

// The tolerance absorbs float rounding in the sine, cosine and scaling.
void ExpectNear(Vector3 a, Vector3 b, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-3f) << what;
}

Vector3 OnCircle(float radius, float degrees) {
  const float r = degrees * 3.14159265f / 180;
  return {radius * std::cos(r), radius * std::sin(r), 0};
}

class PolygonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalState::Reset();
    driver = std::make_unique<FixedStepDriver>(0.02);
  }
  void TearDown() override { GlobalState::Reset(); }

  // A chart at `at`, stepped one frame with the stats set.
  Polygon* Chart(Vector3 at, float muti = 1) {
    // Start has not run when this returns: the caller steps the driver after setting what it
    // needs.
    GameObject* go = GameObject::Create("chart");
    // A layer other than the usual 0 shows that the children copy it.
    go->set_layer(5);
    go->transform()->set_position(at);
    auto* p = go->AddComponent<Polygon>();
    p->muti = muti;
    return p;
  }
  std::unique_ptr<FixedStepDriver> driver;
};

TEST_F(PolygonTest, AllStatsOneAtTheOriginGiveARadiusFiftyHexagonAndAnOutlineOneOverDelLarger) {
  // Has to come before the step, because Start looks the shader up once.
  render::Shader::Add("Unlit/Color", {{"_Color", render::ShaderPropertyType::Color}});
  Polygon* p = Chart({0, 0, 0});
  driver->Step();
  ASSERT_EQ(p->LinePos.size(), 7u);
  for (int k = 0; k < 6; ++k)
    ExpectNear(p->LinePos[size_t(k)], OnCircle(50, kAngles[k]), "corner " + std::to_string(k));
  EXPECT_EQ(p->LinePos[6], p->LinePos[0]) << "the outline closes on corner 0";

  render::Mesh* mesh = p->mesh();
  ASSERT_NE(mesh, nullptr);
  ASSERT_EQ(mesh->vertexCount(), 7);
  EXPECT_EQ(mesh->vertices()[0], Vector3(0, 0, 1)) << "the centre, one unit in front";
  for (int k = 0; k < 6; ++k) EXPECT_EQ(mesh->vertices()[size_t(k) + 1], p->LinePos[size_t(k)]);
  EXPECT_EQ(mesh->triangles(), (std::vector<int32_t>{0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 6, 0, 6, 1}));
  EXPECT_EQ(mesh->uv().size(), 7u);

  render::LineRenderer* line = p->lineRender();
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->positionCount(), 7);
  // Corner 1 is at 50, so its outline point is at 50 / 0.96, about 52.08. LinePos itself stays
  // undivided.
  for (int i = 0; i < 7; ++i)
    ExpectNear(line->GetPosition(i), p->LinePos[size_t(i)] / 0.96f, "outline point " + std::to_string(i));
  ExpectNear(line->GetPosition(1), {50 / 0.96f, 0, 0}, "x 1/0.96");
  EXPECT_FALSE(line->useWorldSpace);
  EXPECT_FLOAT_EQ(line->startWidth, 0.006f);
  EXPECT_FLOAT_EQ(line->endWidth, 0.006f);

  struct Child {
    const char* name;
    float z;
  } children[] = {{"_LineObject", -200}, {"_MeshObj", -100}};
  for (const Child& c : children) {
    Transform* t = p->transform()->Find(c.name);
    ASSERT_NE(t, nullptr) << c.name;
    EXPECT_EQ(t->localPosition(), Vector3(0, 0, c.z)) << c.name;
    ExpectNear(t->localEulerAngles(), {0, 0, 30}, c.name);
    EXPECT_EQ(t->gameObject()->layer(), 5) << c.name;
  }
  EXPECT_EQ(p->transform()->Find("_MeshObj")->gameObject()->GetComponent<render::MeshFilter>()->sharedMesh(), mesh);
  EXPECT_EQ(line->sharedMaterial(), p->lineMaterial());
  EXPECT_EQ(p->lineMaterial()->color(), Color(91 / 255.0f, 226 / 255.0f, 237 / 255.0f, 0.8f));
  EXPECT_EQ(p->meshMaterial()->color(), Color(140 / 255.0f, 196 / 255.0f, 197 / 255.0f, 0.8f));
  EXPECT_EQ(p->meshMaterial()->shader(), render::Shader::Find("Unlit/Color"));
  // The fill's queue comes from Start and the outline's from Update, so this pair also shows that
  // both ran in the one step.
  EXPECT_EQ(p->meshMaterial()->renderQueue(), 3002);
  EXPECT_EQ(p->lineMaterial()->renderQueue(), 3002);
}

TEST_F(PolygonTest, EachCornerFollowsItsOwnStat) {
  // Corner -> the stat that sizes it.
  struct Case {
    // A pointer to member lets one loop set each stat in turn.
    float Polygon::*stat;
    int corner;
  } cases[] = {{&Polygon::hp, 0},    {&Polygon::spcAtk, 1}, {&Polygon::spcDef, 2},
               {&Polygon::speed, 3}, {&Polygon::phyDef, 4}, {&Polygon::phyAtk, 5}};
  Polygon* p = Chart({0, 0, 0});
  driver->Step();
  for (const Case& c : cases) {
    // Undoes the previous case, so exactly one stat differs from 1 at a time.
    p->hp = p->phyAtk = p->phyDef = p->spcAtk = p->spcDef = p->speed = 1;
    // Half of the usual 50 puts the matching corner at 25, and the other five must not move.
    p->*c.stat = 0.5f;
    driver->Step();
    for (int k = 0; k < 6; ++k)
      ExpectNear(p->LinePos[size_t(k)], OnCircle(k == c.corner ? 25 : 50, kAngles[k]),
                 "corner " + std::to_string(k) + " with stat of corner " + std::to_string(c.corner) + " halved");
  }
}

TEST_F(PolygonTest, HpZeroCollapsesCornerZeroAndMutiScalesTheWholeChart) {
  Polygon* p = Chart({0, 0, 0}, 1.54f);
  // A stat of 0 multiplies both coordinates to 0, so the corner falls on the centre whatever muti
  // is.
  p->hp = 0;
  driver->Step();
  EXPECT_EQ(p->LinePos[0], Vector3(0, 0, 0)) << "the upper right corner on the centre";
  EXPECT_EQ(p->mesh()->vertices()[1], Vector3(0, 0, 0));
  ExpectNear(p->LinePos[1], {77, 0, 0}, "50 x 1.54");
  p->renderQueue = 3100;
  // Update divides by 1 in place of a zero del, so the outline point equals the fill's corner at
  // 77.
  p->del = 0;
  driver->Step();
  EXPECT_EQ(p->lineMaterial()->renderQueue(), 3100) << "the outline takes the queue each frame";
  ExpectNear(p->lineRender()->GetPosition(1), {77, 0, 0}, "a del of 0 keeps the outline on the fill");
}

TEST_F(PolygonTest, AwayFromTheOriginTheShapeIsTheSameAroundTheChart) {
  Polygon* atOrigin = Chart({0, 0, 0});
  Polygon* away = Chart({300, -120, 40});
  driver->Step(2);
  // Exact equality holds because the corners are computed without reading the chart's transform.
  EXPECT_EQ(away->LinePos, atOrigin->LinePos);
  EXPECT_EQ(away->mesh()->vertices(), atOrigin->mesh()->vertices());
  EXPECT_EQ(away->mesh()->vertices()[0], Vector3(0, 0, 1));
}

// No shader is registered here, so the materials are built from a bare property list holding the
// colour.
TEST_F(PolygonTest, WithoutTheColourShaderTheMaterialsStillCarryTheColours) {
  Polygon* p = Chart({0, 0, 0});
  driver->Step();
  ASSERT_NE(p->meshMaterial(), nullptr);
  EXPECT_EQ(p->meshMaterial()->color(), p->meshMat);
  EXPECT_EQ(p->mesh()->vertexCount(), 7);
}

TEST_F(PolygonTest, LuaReadsTheOutlineAndSetsTheStats) {
  // Makes the Polygon binding available before the Lua state is created and handed a chart.
  toolkit::RegisterToolkitLua();
  lua::LuaState lua;
  Polygon* p = Chart({0, 0, 0});
  lua.Globals().Set("chart", p);
  // Runs before the first step, so the very first computed outline already has these values.
  lua.DoString("chart.speed = 0 chart.muti = 2");
  driver->Step();
  // speed sizes corner 3, which is index 3 in C++.
  EXPECT_EQ(p->LinePos[3], Vector3(0, 0, 0));
  // Lua counts from 1, so LinePos[2] is corner 1: 50 times a muti of 2 gives 100.
  EXPECT_NEAR(lua::testing::Number(lua, "chart.LinePos[2].x"), 100, 1e-3);
  EXPECT_EQ(lua::testing::Number(lua, "#chart.LinePos"), 7);
  EXPECT_NEAR(lua::testing::Number(lua, "chart.rotate.z"), 30, 1e-6);
}

}  // namespace
