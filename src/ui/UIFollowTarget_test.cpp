/*
 * Checks both follow components on a UI stage with an added perspective camera. Tests place the
 * target, step the driver so that the components' own Start and LateUpdate run, and compare the
 * element's position and visibility. Visibility reports collect in `seen`, so their order and
 * number are checked as well as the last state.
 */
#include "ui/UIFollowTarget.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/toolkit/Sprite.h"
#include "platform/toolkit/testing/UIStage.h"
#include "ui/UIFollowWorldObject.h"

using namespace platform;
using platform::render::Camera;
using platform::toolkit::Sprite;

namespace {

// The stage's UI (a UI camera of one unit a pixel) and a perspective game
// camera at the origin looking along +z that draws the default layer.
class UIFollowTargetTest : public toolkit::uitest::UIStage {
 protected:
  void SetUp() override {
    UIStage::SetUp();
    gameCam = GameObject::Create("GameCamera")->AddComponent<Camera>();
    // Only layer 0 is drawn, so a lookup by the UI layer cannot return this camera.
    gameCam->cullingMask = 1 << 0;
    target = GameObject::Create("mech");
  }

  // Puts the element on the UI layer, which is how Start finds the stage's camera. Every follower
  // made in a test reports into the same `seen` list.
  UIFollowTarget* Follower(bool withWidget = true) {
    GameObject* go = root->CreateChild("hp");
    go->set_layer(kUILayer);
    if (withWidget) sprite = go->AddComponent<Sprite>();
    auto* f = go->AddComponent<UIFollowTarget>();
    f->onChange = [this](bool v) { seen.push_back(v ? "shown" : "hidden"); };
    return f;
  }

  Camera* gameCam = nullptr;
  GameObject* target = nullptr;
  Sprite* sprite = nullptr;
  std::vector<std::string> seen;
};

TEST_F(UIFollowTargetTest, TheElementStaysOverTheTargetAndFindsBothCameras) {
  target->transform()->set_position({2, 1, 10});
  UIFollowTarget* f = Follower();
  f->target = target->transform();
  f->offset = {0, 30, 0};
  driver->Step();
  EXPECT_EQ(f->gameCamera.get(), gameCam);
  ASSERT_TRUE(f->uiCamera);
  EXPECT_EQ(f->uiCamera->gameObject()->name(), "Camera");
  // Where the game camera shows the target, in the UI's pixels from the centre.
  const float tanHalf = std::tan(30.0f * 3.14159265f / 180.0f);
  const Vector3 at = f->transform()->localPosition();
  // tanHalf is about 0.577, so at depth 10 the view reaches 5.77 up and 10.26 sideways. The target
  // at (2, 1) lands near x = 187 and y = 93.5, and the offset lifts y to 123.5.
  EXPECT_NEAR(at.x, 2 / (10 * tanHalf * 16 / 9) * 960, 0.05);
  EXPECT_NEAR(at.y, 1 / (10 * tanHalf) * 540 + 30, 0.05);
  EXPECT_FLOAT_EQ(at.z, 0);
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(seen, (std::vector<std::string>{"shown"})) << "the first update always reports";
}

TEST_F(UIFollowTargetTest, ATargetBehindAPerspectiveCameraIsHiddenThoughItProjectsOnScreen) {
  target->transform()->set_position({0, 0, 10});
  UIFollowTarget* f = Follower();
  f->target = target->transform();
  driver->Step();
  EXPECT_FLOAT_EQ(sprite->alpha(), 1.0f);
  target->transform()->set_position({0, 0, -10});
  // Shows that the mirrored point does not fall off the left edge, so the depth test has to do the
  // hiding.
  ASSERT_GT(gameCam->WorldToViewportPoint({0, 0, -10}).x, 0.0f);
  // The second step repeats the same decision and must not add another "hidden" report.
  driver->Step(2);
  EXPECT_FALSE(f->isVisible());
  EXPECT_FLOAT_EQ(sprite->alpha(), 0.0f);
  // Behind an orthographic camera only the viewport counts.
  gameCam->orthographic = true;
  driver->Step();
  EXPECT_TRUE(f->isVisible());
  // Off to the side of the view.
  target->transform()->set_position({500, 0, 10});
  driver->Step();
  EXPECT_FALSE(f->isVisible());
  EXPECT_EQ(seen, (std::vector<std::string>{"shown", "hidden", "shown", "hidden"})) << "one report per change";
}

TEST_F(UIFollowTargetTest, WithoutAWidgetTheChildrenHideAndTheSwitchOffStillReports) {
  target->transform()->set_position({0, 0, -10});
  UIFollowTarget* f = Follower(false);
  GameObject* icon = f->gameObject()->CreateChild("icon");
  f->target = target->transform();
  driver->Step();
  EXPECT_FALSE(icon->activeSelf());
  target->transform()->set_position({0, 0, 10});
  f->disableIfInvisible = false;
  // Switched off by hand so that a wrongly applied "shown" would be noticed as the icon coming
  // back.
  icon->SetActive(false);
  driver->Step();
  EXPECT_FALSE(icon->activeSelf()) << "left alone with disableIfInvisible off";
  EXPECT_EQ(seen, (std::vector<std::string>{"hidden", "shown"}));
}

TEST_F(UIFollowTargetTest, NoTargetGivesNoElementAndAMissingGameCameraIsGuarded) {
  UIFollowTarget* gone = Follower();
  UIFollowTarget* kept = Follower();
  kept->destroyWithTarget = false;
  // A Ref turns empty when its object is destroyed, whereas the raw pointer `gone` may not be used
  // after the step.
  Ref<GameObject> goneGo(gone->gameObject());
  driver->Step();
  EXPECT_FALSE(goneGo);
  EXPECT_FALSE(kept->enabled());

  // No camera draws the target's layer: the element stays and nothing is decided.
  GameObject* far = GameObject::Create("far");
  // The game camera's mask holds bit 0 alone, so it is not found for layer 9.
  far->set_layer(9);
  UIFollowTarget* f = Follower();
  f->target = far->transform();
  f->transform()->set_localPosition({5, 6, 0});
  driver->Step(2);
  EXPECT_FALSE(f->gameCamera);
  EXPECT_EQ(f->transform()->localPosition(), (Vector3{5, 6, 0}));
  EXPECT_FALSE(f->isVisible());
  // The two followers without a target never reach a decision either, so nothing at all may have
  // been reported.
  EXPECT_TRUE(seen.empty());
  int warnings = 0;
  for (const LogRecord& r : log.records())
    if (r.text.find("UIFollowTarget: no camera sees the target 'far'") != std::string::npos) ++warnings;
  EXPECT_EQ(warnings, 1) << "logged once, not every frame";

  // A target destroyed later takes the element with it.
  Ref<GameObject> element(f->gameObject());
  Object::Destroy(far);
  // The target has to be gone before Follow can notice and destroy the element, hence more than
  // one step.
  driver->Step(2);
  EXPECT_FALSE(element);
}

TEST_F(UIFollowTargetTest, AWorldObjectIsFollowedOnlyOnceStartedWithAllThree) {
  target->transform()->set_position({0, 0, 10});
  GameObject* go = root->CreateChild("name");
  go->transform()->set_localPosition({-7, -8, 4});
  auto* f = go->AddComponent<UIFollowWorldObject>();
  Camera* ui = root->transform()->Find("Camera")->gameObject()->GetComponent<Camera>();
  f->StartFollow(target, nullptr, ui);
  // The offset of a refused call must not be stored, nor may the call start the following.
  f->StartFollow(target, gameCam, nullptr, 1, 1);
  driver->Step();
  EXPECT_FALSE(f->isStart);
  EXPECT_EQ(go->transform()->localPosition(), (Vector3{-7, -8, 4}));

  f->StartFollow(target, gameCam, ui, 40, -20);
  driver->Step();
  const Vector3 world = go->transform()->position();
  // The target straight ahead projects to the screen centre, which is the UI's origin here. At one
  // unit a pixel, the offset of (40, -20) pixels becomes the same distance in world units.
  EXPECT_NEAR(world.x, 40, 1e-3) << "the screen centre plus the offset, in the UI's world";
  EXPECT_NEAR(world.y, -20, 1e-3);
  EXPECT_FLOAT_EQ(world.z, 4) << "its own z kept";
  Object::Destroy(target);
  driver->Step(2);
  // isStart is still true at this point; the emptied target reference is what stops the updates.
  EXPECT_NEAR(go->transform()->position().x, 40, 1e-3) << "stays put without its object";
}

}  // namespace
