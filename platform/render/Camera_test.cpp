/*
 * Checks the camera's conversions between screen, viewport and world by going there and back, and
 * how renderers copy and hold their materials. The fixture resets the global state around each
 * test and fixes the screen at 1920 by 1080, which the literal pixel positions rely on. The round
 * trips run on both projections with moved and turned cameras, so a transform left out of one
 * direction shows up as a mismatch.
 */
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderer.h"

using namespace platform;
using platform::render::Camera;
using platform::render::Material;

namespace {

class CameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes before the sizes are set, so nothing it does to the screen can undo them.
    GlobalState::Reset();
    Screen::width = 1920;
    Screen::height = 1080;
  }
  void TearDown() override { GlobalState::Reset(); }
};

TEST_F(CameraTest, ScreenPointsBecomeRaysThatLeadBackToThem) {
  struct Case {
    const char* name;
    bool orthographic;
    Vector3 position;
    Quaternion rotation;
  } cameras[] = {
      {"perspective at the origin", false, {}, Quaternion::identity()},
      {"perspective, moved and turned", false, {3, 40, -20}, Quaternion::Euler(45, 30, 0)},
      {"orthographic", true, {0, 0, -10}, Quaternion::identity()},
      {"orthographic, turned", true, {1, 2, 3}, Quaternion::Euler(0, 90, 0)},
  };
  // The centre, the bottom left corner, the last pixel at the top right and a point off centre.
  const Vector3 points[] = {{960, 540, 0}, {0, 0, 0}, {1919, 1079, 0}, {100, 900, 0}};
  for (const auto& c : cameras) {
    GameObject* go = GameObject::Create(c.name);
    go->transform()->set_position(c.position);
    go->transform()->set_rotation(c.rotation);
    auto* cam = go->AddComponent<Camera>();
    cam->orthographic = c.orthographic;
    for (const Vector3& p : points) {
      const Ray ray = cam->ScreenPointToRay(p);
      EXPECT_NEAR(ray.direction.magnitude(), 1.0f, 1e-5) << c.name;
      // Points along one ray share a screen position, so the 25 is arbitrary as long as it lies in
      // front of the camera. The tolerance below is a twentieth of a pixel.
      const Vector3 back = cam->WorldToScreenPoint(ray.GetPoint(25.0f));
      EXPECT_NEAR(back.x, p.x, 0.05) << c.name;
      EXPECT_NEAR(back.y, p.y, 0.05) << c.name;
      EXPECT_GT(back.z, 0) << c.name << ": in front of the camera";
    }
    const Vector3 forward = c.rotation * Vector3{0, 0, 1};
    const Ray centre = cam->ScreenPointToRay({960, 540, 0});
    // Two unit vectors have a dot product of 1 only when they point the same way.
    EXPECT_NEAR(Vector3::Dot(centre.direction, forward), 1.0f, 1e-5) << c.name << ": the centre looks forward";
  }
}

TEST_F(CameraTest, ViewportAndScreenPointsMapBackToTheWorld) {
  struct Case {
    const char* name;
    bool orthographic;
    Vector3 position;
    Quaternion rotation;
  } cameras[] = {
      {"perspective, moved and turned", false, {3, 40, -20}, Quaternion::Euler(45, 30, 0)},
      {"orthographic, turned", true, {1, 2, 3}, Quaternion::Euler(0, 90, 0)},
  };
  // x and y run from 0 to 1 across the view, and z is the depth at which the world point is
  // placed.
  const Vector3 viewport[] = {{0.5f, 0.5f, 10}, {0, 0, 2}, {1, 1, 30}, {0.25f, 0.8f, 7}};
  for (const auto& c : cameras) {
    GameObject* go = GameObject::Create(c.name);
    go->transform()->set_position(c.position);
    go->transform()->set_rotation(c.rotation);
    auto* cam = go->AddComponent<Camera>();
    cam->orthographic = c.orthographic;
    for (const Vector3& v : viewport) {
      const Vector3 world = cam->ViewportToWorldPoint(v);
      const Vector3 back = cam->WorldToViewportPoint(world);
      EXPECT_NEAR(back.x, v.x, 1e-4) << c.name;
      EXPECT_NEAR(back.y, v.y, 1e-4) << c.name;
      EXPECT_NEAR(back.z, v.z, 1e-3) << c.name << ": z is the distance along the forward";
      // The same point given in pixels: {0.25, 0.8, 7} becomes (480, 864) at depth 7 and must land
      // on the same world position.
      const Vector3 screen = cam->ScreenToWorldPoint({v.x * 1920, v.y * 1080, v.z});
      EXPECT_NEAR((screen - world).magnitude(), 0.0f, 1e-3) << c.name;
    }
  }
  // Behind a perspective camera the distance reads negative.
  auto* cam = GameObject::Create("plain")->AddComponent<Camera>();
  // This camera is left unmoved and looks along +z, so a point at z = -5 lies behind it.
  EXPECT_LT(cam->WorldToViewportPoint({0, 0, -5}).z, 0);
}

TEST_F(CameraTest, TheViewSpansTheFieldOfViewAndTheOrthographicSize) {
  GameObject* go = GameObject::Create("cam");
  auto* cam = go->AddComponent<Camera>();
  cam->fieldOfView = 90;
  // The top edge of a 90-degree view rises as fast as it goes forward.
  const Ray top = cam->ScreenPointToRay({960, 1080, 0});
  EXPECT_NEAR(top.direction.y, top.direction.z, 1e-5);
  // The ray starts on the near plane and not at the camera's own position.
  EXPECT_NEAR(top.origin.z, cam->nearClipPlane, 1e-5);

  cam->orthographic = true;
  // The size is half the view's height: 540 covers 1080 pixels. The aspect of 1920 to 1080 makes
  // the half width 960, so pixel (0, 0) starts at (-960, -540).
  cam->orthographicSize = 540;  // one unit a pixel
  const Ray corner = cam->ScreenPointToRay({0, 0, 0});
  EXPECT_NEAR(corner.origin.x, -960, 1e-3);
  EXPECT_NEAR(corner.origin.y, -540, 1e-3);
  EXPECT_NEAR(corner.direction.z, 1.0f, 1e-6);
}

TEST_F(CameraTest, ARenderersOwnMaterialsAreCopiesMadeOnFirstRead) {
  auto shared = Material::Create("hull_effect", {"_MainTex"}, {"_TintColor"});
  auto other = Material::Create("plain", {}, {"_Color"});
  auto* r = GameObject::Create("model")->AddComponent<render::SkinnedMeshRenderer>();
  auto* r2 = GameObject::Create("model2")->AddComponent<render::SkinnedMeshRenderer>();
  // Both renderers hold the same material, so a change leaking out of the first one's copy would
  // be visible through the second.
  r->set_sharedMaterials({shared.get(), other.get()});
  r2->set_sharedMaterials({shared.get()});

  auto own = r->materials();
  ASSERT_EQ(own.size(), 2u);
  EXPECT_NE(own[0], shared.get());
  EXPECT_EQ(own[0]->name(), "hull_effect (Instance)");
  EXPECT_TRUE(own[0]->HasProperty("_TintColor"));
  EXPECT_TRUE(own[0]->HasProperty("_MainTex"));
  EXPECT_EQ(r->materials(), own) << "the same copies on a second read";
  own[0]->SetColor("_TintColor", Color(1, 0, 0, 1));
  EXPECT_EQ(shared->GetColor("_TintColor"), Color::white()) << "the shared one is untouched";
  EXPECT_EQ(r2->sharedMaterials()[0], shared.get());

  // Assigning shared materials replaces the copies: the slot now reads as the very object given.
  r->set_sharedMaterials({other.get()});
  EXPECT_EQ(r->sharedMaterials(), (std::vector<Material*>{other.get()}));
  own[0] = nullptr;
  // The slot does not keep its material alive, so dropping this last owner empties it.
  other.reset();
  EXPECT_EQ(r->sharedMaterials(), (std::vector<Material*>{nullptr})) << "a destroyed material reads as none";
  EXPECT_EQ(shared->GetColor("_Missing"), Color::black());
}

}  // namespace
