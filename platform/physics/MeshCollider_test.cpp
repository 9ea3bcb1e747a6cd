#include "platform/physics/MeshCollider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"

using namespace platform;
using namespace platform::physics;

namespace {

class MeshColliderTest : public ::testing::Test {
 protected:
  void SetUp() override { GlobalState::Reset(); }
  void TearDown() override { GlobalState::Reset(); }
};

// A 2 x 2 floor in the x-z plane around the origin.
std::shared_ptr<render::Mesh> Floor() {
  auto m = render::Mesh::Create("floor");
  m->set_vertices({{-1, 0, -1}, {1, 0, -1}, {-1, 0, 1}, {1, 0, 1}});
  m->set_triangles({0, 2, 1, 1, 2, 3});
  return m;
}

}  // namespace

TEST_F(MeshColliderTest, RaysHitTheTrianglesOfTheFiltersMeshWhereverItIsPlaced) {
  GameObject* go = GameObject::Create("ground");
  go->transform()->set_position({10, 2, 0});
  go->AddComponent<render::MeshFilter>()->set_sharedMesh(Floor());
  auto* collider = go->AddComponent<MeshCollider>();

  struct Case {
    const char* name;
    Vector3 origin, direction;
    float maxDistance;
    bool hit;
    float distance;
  } cases[] = {
      {"straight down onto it", {10.5f, 7, 0.5f}, {0, -1, 0}, 100, true, 5},
      {"from below, the other side", {10, -1, 0}, {0, 1, 0}, 100, true, 3},
      {"beside it", {12, 7, 0}, {0, -1, 0}, 100, false, 0},
      {"short of it", {10, 7, 0}, {0, -1, 0}, 4, false, 0},
      {"away from it", {10, 7, 0}, {0, 1, 0}, 100, false, 0},
      {"along its plane", {5, 2, 0}, {1, 0, 0}, 100, false, 0},
  };
  for (const auto& c : cases) {
    auto hit = collider->Raycast(Ray(c.origin, c.direction), c.maxDistance);
    ASSERT_EQ(hit.has_value(), c.hit) << c.name;
    if (!hit) continue;
    EXPECT_NEAR(hit->distance, c.distance, 1e-4) << c.name;
    EXPECT_NEAR(hit->point.y, 2, 1e-4) << c.name;
    EXPECT_LT(Vector3::Dot(hit->normal, c.direction), 0) << c.name << ": the normal faces the ray";
    EXPECT_EQ(hit->collider.get(), collider);
  }

  // Its own mesh wins over the filter's; without either it is never hit.
  auto small = render::Mesh::Create();
  small->set_vertices({{-0.1f, 0, -0.1f}, {0.1f, 0, -0.1f}, {0, 0, 0.1f}});
  small->set_triangles({0, 1, 2});
  collider->sharedMesh = small;
  EXPECT_FALSE(collider->Raycast(Ray({10.5f, 7, 0.5f}, {0, -1, 0}), 100));
  EXPECT_TRUE(collider->Raycast(Ray({10, 7, 0}, {0, -1, 0}), 100));
  auto* bare = GameObject::Create("bare")->AddComponent<MeshCollider>();
  EXPECT_FALSE(bare->Raycast(Ray({0, 7, 0}, {0, -1, 0}), 100));

  EXPECT_EQ(Physics::RaycastAll(Ray({10, 7, 0}, {0, -1, 0})).size(), 1u) << "ray casts see mesh colliders";
}

// Colliders leave the list in any order and in any number; ray casts still
// see the others in the order they were made.
TEST_F(MeshColliderTest, RemovingCollidersKeepsTheOthersInTheirOrder) {
  std::vector<GameObject*> boxes;
  for (int i = 0; i < 40; ++i) {
    GameObject* go = GameObject::Create("box" + std::to_string(i));
    go->transform()->set_position({0, 0, 10.0f + static_cast<float>(i)});
    go->AddComponent<BoxCollider>()->size = {1, 1, 0.5f};
    boxes.push_back(go);
  }
  for (int i = 0; i < 40; ++i)
    if (i % 4 != 1) Object::DestroyImmediate(boxes[static_cast<size_t>(i)]->GetComponent<BoxCollider>());
  GameObject* late = GameObject::Create("late");
  late->AddComponent<BoxCollider>();
  std::vector<std::string> hit;
  for (const auto& h : Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1})))
    hit.push_back(h.gameObject() ? h.gameObject()->name() : "?");
  std::vector<std::string> expected;
  for (int i = 1; i < 40; i += 4) expected.push_back("box" + std::to_string(i));
  EXPECT_EQ(hit, expected) << "the late box sits around the ray's start and is not hit";
  late->transform()->set_position({0, 0, 100});
  expected.push_back("late");
  hit.clear();
  for (const auto& h : Physics::RaycastAll(Ray({0, 0, 0}, {0, 0, 1}))) hit.push_back(h.gameObject()->name());
  EXPECT_EQ(hit, expected);
}
