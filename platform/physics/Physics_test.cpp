#include "platform/physics/Physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Transform.h"

using namespace platform;
using namespace platform::physics;

namespace {

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override { GlobalState::Reset(); }
  void TearDown() override { GlobalState::Reset(); }

  static BoxCollider* Box(const char* name, Vector3 position, Vector3 size = Vector3::one(), int layer = 0) {
    GameObject* go = GameObject::Create(name);
    go->set_layer(layer);
    go->transform()->set_position(position);
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    return box;
  }
  static void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4) << what;
  }
};

TEST_F(PhysicsTest, ARayEntersTheBoxThroughTheFaceItMeets) {
  BoxCollider* box = Box("box", {0, 0, 10}, {1, 2, 1});
  struct Case {
    const char* name;
    Ray ray;
    float maxDistance;
    bool hits;
    float distance;
    Vector3 point;
    Vector3 normal;
  } cases[] = {
      {"straight ahead", Ray({0, 0, 0}, {0, 0, 1}), Physics::Infinity, true, 9.5f, {0, 0, 9.5f}, {0, 0, -1}},
      {"from above, down", Ray({0, 5, 10}, {0, -1, 0}), Physics::Infinity, true, 4.0f, {0, 1, 10}, {0, 1, 0}},
      {"slanted onto the side", Ray({-5, 0, 10}, {1, 0, 0}), Physics::Infinity, true, 4.5f, {-0.5f, 0, 10}, {-1, 0, 0}},
      {"too short", Ray({0, 0, 0}, {0, 0, 1}), 9.0f, false, 0, {}, {}},
      {"just long enough", Ray({0, 0, 0}, {0, 0, 1}), 9.5f, true, 9.5f, {0, 0, 9.5f}, {0, 0, -1}},
      {"beside it", Ray({0.6f, 0, 0}, {0, 0, 1}), Physics::Infinity, false, 0, {}, {}},
      {"away from it", Ray({0, 0, 0}, {0, 0, -1}), Physics::Infinity, false, 0, {}, {}},
      {"from inside", Ray({0, 0, 10}, {0, 0, 1}), Physics::Infinity, false, 0, {}, {}},
  };
  for (const auto& c : cases) {
    RaycastHit hit;
    ASSERT_EQ(Physics::Raycast(c.ray, hit, c.maxDistance), c.hits) << c.name;
    if (!c.hits) continue;
    EXPECT_NEAR(hit.distance, c.distance, 1e-4) << c.name;
    ExpectNear(hit.point, c.point, c.name);
    ExpectNear(hit.normal, c.normal, c.name);
    EXPECT_EQ(hit.collider.get(), box) << c.name;
    EXPECT_EQ(hit.gameObject(), box->gameObject()) << c.name;
    EXPECT_EQ(hit.transform(), box->transform()) << c.name;
  }
}

TEST_F(PhysicsTest, TheBoxMovesTurnsAndScalesWithItsObject) {
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->set_position({10, 0, 0});
  parent->transform()->set_localScale({2, 2, 2});
  BoxCollider* box = Box("child", {}, {1, 1, 1});
  box->transform()->SetParent(parent->transform(), false);
  box->center = {0, 0, 1};                                           // local: the box spans z 0.5..1.5, so world z 1..3
  box->transform()->set_localRotation(Quaternion::Euler(0, 90, 0));  // local +z points along world +x
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {1, 0, 0}), hit));
  EXPECT_NEAR(hit.distance, 11.0f, 1e-4);
  ExpectNear(hit.normal, {-1, 0, 0}, "the near face, turned");
  EXPECT_FALSE(Physics::Raycast(Ray({10, 0, -5}, {0, 0, 1}), hit)) << "the centre moved off the parent's axis";
}

TEST_F(PhysicsTest, OnlyEnabledCollidersOfActiveSceneObjectsOnTheMaskedLayersAreHit) {
  BoxCollider* grid = Box("grid", {0, 0, 10}, Vector3::one(), 8);
  const Ray ray({0, 0, 0}, {0, 0, 1});
  RaycastHit hit;
  EXPECT_TRUE(Physics::Raycast(ray, hit, Physics::Infinity, 1 << 8));
  EXPECT_FALSE(Physics::Raycast(ray, hit, Physics::Infinity, 1 << 5)) << "another layer";
  EXPECT_TRUE(Physics::Raycast(ray, hit)) << "the default layers hold layer 8";

  grid->gameObject()->set_layer(2);
  EXPECT_FALSE(Physics::Raycast(ray, hit)) << "\"Ignore Raycast\" is not a default layer";
  EXPECT_TRUE(Physics::Raycast(ray, hit, Physics::Infinity, ~0));
  grid->gameObject()->set_layer(0);

  grid->set_enabled(false);
  EXPECT_FALSE(Physics::Raycast(ray, hit)) << "disabled";
  grid->set_enabled(true);
  grid->gameObject()->SetActive(false);
  EXPECT_FALSE(Physics::Raycast(ray, hit)) << "inactive";
  grid->gameObject()->SetActive(true);

  auto templ = GameObject::CreateDetached("template");
  templ->AddComponent<BoxCollider>()->size = {100, 100, 100};
  templ->transform()->set_position({0, 0, 20});
  EXPECT_EQ(Physics::RaycastAll(ray).size(), 1u) << "templates are not in the scene";

  Object::DestroyImmediate(grid->gameObject());
  EXPECT_FALSE(Physics::Raycast(ray, hit)) << "destroyed";
}

TEST_F(PhysicsTest, TheNearestHitWinsAndRaycastAllKeepsTheOrderOfMaking) {
  BoxCollider* far = Box("far", {0, 0, 20});
  BoxCollider* near = Box("near", {0, 0, 10});
  Box("aside", {5, 0, 10});
  const Ray ray({0, 0, 0}, {0, 0, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(ray, hit));
  EXPECT_EQ(hit.collider.get(), near);
  std::vector<RaycastHit> all = Physics::RaycastAll(ray);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].collider.get(), far);
  EXPECT_EQ(all[1].collider.get(), near);
  EXPECT_EQ(Physics::RaycastAll(ray, 15.0f).size(), 1u) << "within the distance only";
  EXPECT_TRUE(Physics::RaycastAll(ray, 15.0f, 1 << 3).empty());
}

}  // namespace
