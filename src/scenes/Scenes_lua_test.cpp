// The map classes as scripts use them, on the Lua manager's state: the loader
// with its enumerations and callback factories, the grid cell record and
// the occlusion controller.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lua_host/Facade.h"
#include "lua_host/LuaManager.h"
#include "platform/core/GameObject.h"
#include "platform/lua/LuaState.h"
#include "platform/lua/testing/LuaProbe.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/Renderer.h"
#include "scenes/Scenes.h"
#include "scenes/TransparentControl.h"
#include "scenes/testing/MapFixture.h"

namespace {

using com::game::scene::SceneParser;
using platform::GameObject;
namespace probe = platform::lua::testing;

class ScenesLuaTest : public scenes_test::MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    RegisterScenesLua();
    AppFacade::Instance()->AddManager<Corvane::LuaManager>(ManagerName::Lua);
  }

  platform::lua::LuaState& Lua() {
    return *AppFacade::Instance()->GetManager<Corvane::LuaManager>(ManagerName::Lua)->lua;
  }
  void Run(std::string_view code) { Lua().DoString(code); }
};

}  // namespace

TEST_F(ScenesLuaTest, ScriptsLoadAMapAndReadTheLoaderState) {
  PutMap("1001", "town_1001.scene.json");
  Run(R"(
    local SP = com.game.scene.SceneParser
    results, last = {}, -1
    SP.Instance:LoadMap("1001", SP.SCENE_TYPE.NORMAL,
      SP.MapLoadCallback(function(id, ok) results[#results + 1] = id .. ":" .. tostring(ok) end),
      function(p) last = p end)
  )");
  ASSERT_TRUE(driver->RunUntil([&] { return probe::Number(Lua(), "#results") >= 1; }, 2000));
  EXPECT_EQ(probe::Text(Lua(), "results[1]"), "1001:true");
  EXPECT_EQ(probe::Number(Lua(), "last"), 1.0);
  EXPECT_EQ(probe::Text(Lua(), "com.game.scene.SceneParser.Instance.AssetsId"), "1001");
  EXPECT_EQ(probe::Number(Lua(), "com.game.scene.SceneParser.Instance._lastType"), 1.0);

  Run(R"(
    local P = com.game.scene.SceneParser.Instance
    P.AssetsId = "2002"
    P._curType = P._lastType + 2
    P:UnloadBattleMap(function() unloaded = true end)
    P:SetBattleMapActive("nowhere", true)
    P:UnloadCacheAssets()
  )");
  EXPECT_EQ(SceneParser::Instance()->AssetsId(), "2002");
  EXPECT_EQ(SceneParser::Instance()->_curType, 3);
  EXPECT_TRUE(probe::IsTrue(Lua(), "unloaded"));
  EXPECT_EQ(probe::Number(Lua(), "com.game.scene.SceneParser.SCENE_TYPE.BATTLE_SHOW"), 2.0);
  EXPECT_EQ(probe::Number(Lua(), "com.game.scene.SceneParser.ExtraObj_TYPE.STATIC_COMBINE"), 2.0);
  EXPECT_NE(probe::ErrorOf(Lua(), "com.game.scene.SceneParser.Instance = nil").find("read-only"), std::string::npos);

  // A battle list from Lua, with the progress callback left as a plain function.
  Run(R"(
    battle = {}
    com.game.scene.SceneParser.Instance:LoadBattleMap({"9999"}, function(id, ok) battle[#battle + 1] = id end,
      com.game.scene.SceneParser.MapLoadingCallback(function(p) end))
  )");
  ASSERT_TRUE(driver->RunUntil([&] { return probe::Number(Lua(), "#battle") >= 1; }, 2000));
  EXPECT_EQ(probe::Text(Lua(), "battle[1]"), "9999");
}

TEST_F(ScenesLuaTest, GridCellsAndTheOcclusionControllerFromLua) {
  Run(R"(
    local cell = com.game.scene.GridNodeVo.New(3, -4, 2048 + 1)
    cell.value = cell.value + 64
    cellText = cell.x .. "," .. cell.z .. "," .. cell.value
  )");
  EXPECT_EQ(probe::Text(Lua(), "cellText"), "3,-4,2113");

  auto* control = GameObject::Create("control")->AddComponent<TransparentControl>();
  auto* camera = GameObject::Create("eye")->AddComponent<platform::render::Camera>();
  Lua().Globals().Set("control", control);
  Lua().Globals().Set("camera", camera);
  Lua().Globals().Set("target", GameObject::Create("target")->transform());
  Run(R"(
    control.checkCamera = camera
    control.targetObject = target
    control.height = 2.5
    control.fadeInTime = control.fadeInTime * 3
    control.halfVct = Vector3.New(1, 2, 3)
    control:UpdateTransparentObject()
    control:UpdateRayCastHit()
    control:RemoveUnuseTransparent()
    control:Reset()
  )");
  EXPECT_EQ(control->checkCamera.get(), camera);
  EXPECT_EQ(control->targetObject->gameObject()->name(), "target");
  EXPECT_FLOAT_EQ(control->height, 2.5f);
  EXPECT_FLOAT_EQ(control->fadeInTime, 3.0f);
  EXPECT_EQ(control->halfVct, (platform::Vector3{1, 2, 3}));
  EXPECT_FLOAT_EQ(static_cast<float>(probe::Number(Lua(), "control.destTransparent")), 0.4f);

  auto* renderer = GameObject::Create("wall")->AddComponent<platform::render::MeshRenderer>();
  Lua().Globals().Set("renderer", renderer);
  Run("renderer.enabled = false; batched = renderer.isPartOfStaticBatch");
  EXPECT_FALSE(renderer->enabled());
  EXPECT_FALSE(probe::IsTrue(Lua(), "batched"));
}

TEST_F(ScenesLuaTest, ScriptsDrawGridOutlinesIntoTheirMeshFilters) {
  std::vector<platform::render::MeshFilter*> filters;
  for (const char* name : {"main", "extra", "up"}) {
    filters.push_back(GameObject::Create(name)->AddComponent<platform::render::MeshFilter>());
    Lua().Globals().Set(name, filters.back());
  }
  Run(R"(
    local V, C = Vector3.New, Color.New
    AreaMapGridMaker.Make(main, extra, up, {V(0, 0, 0), V(2, 0, 0)}, {}, {V(4, 0, 0)},
                          C(1, 0, 0, 1), C(0, 1, 0, 1), C(0, 0, 1, 1))
    counts = main.mesh.vertexCount .. "," .. extra.sharedMesh.vertexCount .. "," .. up.mesh.vertexCount
    local line = AreaMapGridMaker.LineSection.New()
    line.pos = V(1, 2, 3)
    lineText = tostring(line.pos) .. " " .. tostring(line.lineSize)
    maker = AreaMapGridMaker.New()
  )");
  EXPECT_EQ(probe::Text(Lua(), "counts"), "24,0,16") << "main: 6 lines, the edge at x = 3 is the upper layer's";
  EXPECT_EQ(probe::Text(Lua(), "lineText"), "(1.0, 2.0, 3.0) (1.0, 1.0)");
  EXPECT_TRUE(probe::IsTrue(Lua(), "maker ~= nil"));
}
