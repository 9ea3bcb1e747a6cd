#include "scenes/TransparentControl.h"

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Mesh.h"
#include "scenes/SceneParser.h"
#include "scenes/testing/MapFixture.h"

using com::game::scene::SceneParser;
using platform::GameObject;
using platform::Vector3;
namespace render = platform::render;

namespace {

// A camera at the origin and a target 30 units away along +z, two buildings
// (boxes of 2 units) at z = 10 (x = 0) and z = 20 (x = 1.5), and their
// half-transparent copies made by the map loader. The straight ray meets
// only the near one; aimed at x = 1.8 it meets both.
class TransparentControlTest : public scenes_test::MapTest {
 protected:
  void SetUp() override {
    MapTest::SetUp();
    GameObject* build = GameObject::Create("build");
    near = Building(build, "near", {0, 0, 10});
    far = Building(build, "far", {1.5f, 0, 20});
    Parser().CreateTransBuild(build);
    for (TransparentProp* p : build->GetComponentsInChildren<TransparentProp>()) {
      if (p->oriObj == near) nearCopy = p;
      if (p->oriObj == far) farCopy = p;
    }
    ASSERT_TRUE(nearCopy && farCopy);

    auto* eye = GameObject::Create("eye");
    camera = eye->AddComponent<render::Camera>();
    target = GameObject::Create("target")->transform();
    target->set_position({0, -1, 30});  // raised by the height of 1 to the eye's level
    control = GameObject::Create("control")->AddComponent<TransparentControl>();
    driver->Step();  // Start: the layer mask
    control->checkCamera = camera;
    control->targetObject = target;
  }

  GameObject* Building(GameObject* parent, const char* name, Vector3 at) {
    GameObject* go = GameObject::Create(name);
    go->transform()->SetParent(parent->transform());
    go->transform()->set_position(at);
    auto mesh = render::Mesh::Create("box");
    mesh->set_vertices({{-1, -1, -1}, {1, 1, 1}});
    go->AddComponent<render::MeshFilter>()->set_sharedMesh(mesh);
    go->AddComponent<render::MeshRenderer>()->set_sharedMaterials({render::MaterialLibrary::FindOrCreate("wall")});
    return go;
  }

  float Alpha(TransparentProp* p) { return p->meshRender->material()->color().a; }
  bool Showing(TransparentProp* p) { return p->meshRender->enabled() && !p->oriObj->activeSelf(); }
  void Aim(float x) { target->set_position({x, -1, 30}); }

  GameObject *near = nullptr, *far = nullptr;
  TransparentProp *nearCopy = nullptr, *farCopy = nullptr;
  render::Camera* camera = nullptr;
  platform::Transform* target = nullptr;
  TransparentControl* control = nullptr;
};

}  // namespace

TEST_F(TransparentControlTest, ACopyInTheWayShowsAndFadesTowardItsTransparency) {
  EXPECT_EQ(control->transparentLayer, 1 << platform::LayerMask::NameToLayer("OcclusionTran"));
  EXPECT_FALSE(Showing(nearCopy));
  EXPECT_TRUE(near->activeSelf());

  driver->Step();  // hit: shown, the fade starts at 0
  EXPECT_TRUE(Showing(nearCopy));
  EXPECT_FALSE(Showing(farCopy)) << "the ray to the target passes beside the far building";
  EXPECT_FLOAT_EQ(Alpha(nearCopy), 1.0f);
  driver->Step(5);  // half a second of hits
  EXPECT_NEAR(Alpha(nearCopy), 0.7f, 1e-5);
  driver->Step(10);
  EXPECT_NEAR(Alpha(nearCopy), 0.4f, 1e-5) << "held at destTransparent";

  Aim(20);  // the ray now misses both
  driver->Step();
  EXPECT_FALSE(Showing(nearCopy));
  EXPECT_TRUE(near->activeSelf()) << "the building shows again in the first frame the ray misses it";
  EXPECT_TRUE(control->transparentDic.empty());

  Aim(0);
  driver->Step(2);  // hit again: the fade restarts from 0
  EXPECT_NEAR(Alpha(nearCopy), 0.94f, 1e-5);
}

TEST_F(TransparentControlTest, ACopyDestroyedWithItsMapIsDroppedAndTheOthersFadeOn) {
  Aim(1.8f);  // through both buildings' boxes
  driver->Step();
  ASSERT_TRUE(Showing(nearCopy) && Showing(farCopy));
  ASSERT_EQ(control->transparentDic.size(), 2u);
  ASSERT_EQ(control->transparentDic[0].first.get(), nearCopy) << "entries in the order first hit";

  platform::Object::DestroyImmediate(nearCopy->gameObject());
  driver->Step(5);
  EXPECT_EQ(control->transparentDic.size(), 1u);
  EXPECT_NEAR(Alpha(farCopy), 0.7f, 1e-5) << "the fade of the others goes on";
}

TEST_F(TransparentControlTest, NothingRunsWithoutCameraOrTargetAndResetShowsTheBuildings) {
  control->checkCamera = nullptr;
  driver->Step(3);
  EXPECT_FALSE(Showing(nearCopy));

  control->checkCamera = camera;
  driver->Step();
  ASSERT_TRUE(Showing(nearCopy));
  control->Reset();
  EXPECT_FALSE(Showing(nearCopy));
  EXPECT_TRUE(near->activeSelf());
  EXPECT_TRUE(control->transparentDic.empty());

  // The copy shows or hides only what differs.
  struct Case {
    bool rendererOn, buildingActive, enable;
    bool rendererAfter, buildingAfter;
  } cases[] = {{false, true, true, true, false},
               {true, false, false, false, true},
               {true, true, true, true, false},
               {false, false, false, false, true}};
  for (const auto& c : cases) {
    nearCopy->meshRender->set_enabled(c.rendererOn);
    near->SetActive(c.buildingActive);
    nearCopy->SetEnable(c.enable);
    EXPECT_EQ(nearCopy->meshRender->enabled(), c.rendererAfter);
    EXPECT_EQ(near->activeSelf(), c.buildingAfter);
  }
}
