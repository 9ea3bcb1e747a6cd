/*
 * Runs the camera helper components through simulated frames and checks what they leave on
 * cameras, transforms and the GUI. Objects are built from scratch in each test, and driver->Step()
 * plays one frame of updates, rendering and GUI, so a result is read after the step that should
 * produce it. The weight test is the exception: it takes no step, because that component acts when
 * its object becomes active. Several tests first move a value away from the expected one, so that
 * a component that wrongly keeps writing, or stops writing, is noticed.
 */
#include "effects/CameraBehaviours.h"

#include <vector>

#include "effects/RefleshProbe.h"
#include "effects/testing/EffectTest.h"
#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/gui/ImmediateGui.h"
#include "platform/render/Graphics.h"
#include "platform/toolkit/UICamera.h"

using effects_test::ExpectNear;
using platform::GameObject;
using platform::Matrix4x4;
using platform::Vector3;
using platform::render::Camera;
using platform::render::GL;

namespace {

class CameraBehavioursTest : public effects_test::EffectTest {};

// Records the culling flag at each of its camera's render callbacks.
struct CullingProbe : platform::MonoBehaviour, platform::render::CameraCallbacks {
  // One entry per render of the probe's camera: two steps must give two entries, so comparing
  // whole vectors also catches a skipped or repeated render.
  std::vector<bool> atPreRender;
  void OnPreRender() override { atPreRender.push_back(GL::invertCulling); }
};

}  // namespace

TEST_F(CameraBehavioursTest, MirrorFlipsTheProjectionAndInvertsCullingOnlyWhileItsCameraRenders) {
  GameObject* eye = GameObject::Create("mirror");
  auto* cam = eye->AddComponent<Camera>();
  auto* mirror = eye->AddComponent<MirrorFlipCamera>();
  // The probe sits on the mirror's own camera, so its true entries hold only if the mirror has set
  // the flag by the time this callback reads it.
  auto* probe = eye->AddComponent<CullingProbe>();
  GameObject* other = GameObject::Create("other");
  other->AddComponent<Camera>();
  auto* otherProbe = other->AddComponent<CullingProbe>();

  // Read before the first step, while the camera still has its unflipped default projection.
  const Matrix4x4 plain = cam->projectionMatrix();
  driver->Step();
  Matrix4x4 flipped = plain;
  // Negating the first column equals multiplying on the right by a scale of (-1, 1, 1), which
  // mirrors x. A mirror also reverses the winding of triangles, so without inverted culling the
  // front faces would be the ones dropped.
  for (int r = 0; r < 4; ++r) flipped.m[r][0] = -plain.m[r][0];
  EXPECT_EQ(cam->projectionMatrix(), flipped);
  driver->Step();
  EXPECT_EQ(cam->projectionMatrix(), flipped) << "reset before each flip: it does not flip back";
  EXPECT_EQ(probe->atPreRender, (std::vector<bool>{true, true}));
  EXPECT_EQ(otherProbe->atPreRender, (std::vector<bool>{false, false})) << "the other camera draws as usual";
  EXPECT_FALSE(GL::invertCulling) << "off between renders";

  mirror->flipHorizontal = false;
  cam->fieldOfView = 30;  // the default projection follows the settings again
  driver->Step();
  // The test sets the field of view alone; the 1920 by 1080 aspect and the 0.3 and 1000 planes are
  // what the camera has by default here.
  EXPECT_EQ(cam->projectionMatrix(), Matrix4x4::Perspective(30, 1920.0f / 1080.0f, 0.3f, 1000));
  EXPECT_FALSE(probe->atPreRender.back());

  // On an object without a camera it does nothing and leaves the flag alone.
  GameObject::Create("bare")->AddComponent<MirrorFlipCamera>();
  driver->Step();
  EXPECT_FALSE(GL::invertCulling);
}

TEST_F(CameraBehavioursTest, SameCameraCopiesPoseAndSettingsWhileItsMainCameraIsOn) {
  GameObject* mainGo = GameObject::Create("main");
  auto* mainCam = mainGo->AddComponent<Camera>();
  mainGo->transform()->set_position({1, 2, 3});
  // The four numbers below all differ, so a copy that mixed up two settings would fail.
  mainCam->orthographic = true;
  mainCam->orthographicSize = 7;
  mainCam->fieldOfView = 40;
  mainCam->nearClipPlane = 1;
  mainCam->farClipPlane = 50;

  GameObject* copyGo = GameObject::Create("copy");
  copyGo->transform()->set_localScale({2, 2, 2});
  auto* copyCam = copyGo->AddComponent<Camera>();
  copyGo->AddComponent<platform::audio::AudioListener>();
  auto* same = copyGo->AddComponent<SameCamera>();
  // Checked before any step: the scale of 2 is already reset by the time AddComponent returns.
  EXPECT_EQ(copyGo->transform()->localScale(), Vector3(1, 1, 1));
  driver->Step();
  EXPECT_EQ(copyGo->GetComponent<platform::audio::AudioListener>(), nullptr) << "one listener in the scene";
  EXPECT_EQ(copyGo->transform()->position(), Vector3(0, 0, 0)) << "nothing to copy yet";

  same->SetMainCamera(mainCam);
  driver->Step();
  EXPECT_EQ(copyGo->transform()->position(), Vector3(1, 2, 3));
  EXPECT_TRUE(copyCam->orthographic);
  EXPECT_EQ(copyCam->orthographicSize, 7);
  EXPECT_EQ(copyCam->fieldOfView, 40);
  EXPECT_EQ(copyCam->nearClipPlane, 1);
  EXPECT_EQ(copyCam->farClipPlane, 50);

  mainCam->set_enabled(false);
  // Moved while its camera is off: had the copy gone on following, it would stand at (9, 9, 9) and
  // not at the last copied (1, 2, 3).
  mainGo->transform()->set_position({9, 9, 9});
  driver->Step();
  EXPECT_FALSE(copyCam->enabled()) << "off with the main camera";
  EXPECT_EQ(copyGo->transform()->position(), Vector3(1, 2, 3));
  same->SetMainCamera(nullptr);
  mainCam->set_enabled(true);
  driver->Step();
  EXPECT_FALSE(copyCam->enabled()) << "cleared: nothing is copied any more";
}

// The two setters differ in how long they act. SetCameraPos writes its position again each frame,
// so moves made by other code do not last, while SetTransformPos writes once and then leaves the
// transform free.
TEST_F(CameraBehavioursTest, PositionSettersHoldOrApplyOnce) {
  GameObject* cameraGo = GameObject::Create("camera");
  auto* holder = GameObject::Create("holder")->AddComponent<SetCameraPos>();
  holder->cameraTr = cameraGo->transform();
  holder->SetPos({4, 5, 6});
  driver->Step();
  EXPECT_EQ(cameraGo->transform()->position(), Vector3(4, 5, 6));
  cameraGo->transform()->set_position({0, 0, 0});
  driver->Step();
  EXPECT_EQ(cameraGo->transform()->position(), Vector3(4, 5, 6)) << "held every frame";

  GameObject* moved = GameObject::Create("moved");
  auto* setter = GameObject::Create("setter")->AddComponent<SetTransformPos>();
  setter->SetPos({1, 1, 1});
  // A yaw of 90 degrees turns the forward axis from (0, 0, 1) to (1, 0, 0), the value checked
  // below.
  setter->SetRotate(platform::Quaternion::Euler(0, 90, 0));
  driver->Step();  // no target yet: kept pending
  setter->tr = moved->transform();
  driver->Step();
  EXPECT_EQ(moved->transform()->position(), Vector3(1, 1, 1));
  ExpectNear(moved->transform()->forward(), {1, 0, 0});
  moved->transform()->set_position({3, 3, 3});
  driver->Step();
  EXPECT_EQ(moved->transform()->position(), Vector3(3, 3, 3)) << "applied once, not again";
}

TEST_F(CameraBehavioursTest, WeightCameraComMovesBelowTheChosenCameraWhenThereIsOne) {
  GameObject* mainGo = GameObject::Create("main");
  // The two candidate parents both have a Camera; the tag marks this one and the UICamera
  // component marks the other.
  mainGo->set_tag("MainCamera");
  mainGo->AddComponent<Camera>();
  GameObject* uiGo = GameObject::Create("ui");
  uiGo->AddComponent<Camera>();
  uiGo->AddComponent<platform::toolkit::UICamera>();

  struct Case {
    WeightCameraCom::Weight_Type type;
    GameObject* parent;
  };
  for (const Case& c :
       {Case{WeightCameraCom::Weight_Type::MainCamera, mainGo}, Case{WeightCameraCom::Weight_Type::UICamera, uiGo}}) {
    GameObject* go = GameObject::Create("weighted");
    // Kept inactive while it is set up: the component picks its parent on activation, so tyope has
    // to be in place before SetActive(true).
    go->SetActive(false);
    go->transform()->set_position({5, 5, 5});
    go->transform()->set_localScale({3, 3, 3});
    go->AddComponent<WeightCameraCom>()->tyope = c.type;
    go->SetActive(true);
    EXPECT_EQ(go->transform()->parent(), c.parent->transform());
    // Local values are compared, because joining the parent must also drop the old offset of 5 and
    // scale of 3, leaving the object exactly on the camera.
    EXPECT_EQ(go->transform()->localPosition(), Vector3(0, 0, 0));
    EXPECT_EQ(go->transform()->localScale(), Vector3(1, 1, 1));
  }
  GameObject* stray = GameObject::Create("stray");
  stray->transform()->set_position({5, 5, 5});
  stray->SetActive(false);
  // A number that stands for neither of the cases above, so no camera is chosen and the object
  // must keep its place and stay without a parent.
  stray->AddComponent<WeightCameraCom>()->tyope = static_cast<WeightCameraCom::Weight_Type>(7);
  stray->SetActive(true);
  EXPECT_EQ(stray->transform()->parent(), nullptr);
  EXPECT_EQ(stray->transform()->position(), Vector3(5, 5, 5));
}

TEST_F(CameraBehavioursTest, EnableDepthBufferAddsTheDepthFlagToTheModesAlreadyAsked) {
  GameObject* eye = GameObject::Create("eye");
  auto* cam = eye->AddComponent<Camera>();
  cam->depthTextureMode = platform::render::DepthTextureMode::MotionVectors;
  eye->AddComponent<EnableDepthBuffer>();
  driver->Step();
  // The 5 holds the depth flag together with the motion vectors asked for earlier; plain
  // assignment would have lost the latter.
  EXPECT_EQ(static_cast<int>(cam->depthTextureMode), 5);
  auto* off = GameObject::Create("off")->AddComponent<Camera>();
  auto* sw = off->gameObject()->AddComponent<EnableDepthBuffer>();
  // Switched off before both the explicit Set and the first step, so None shows that neither of
  // them touches the mode.
  sw->enable = false;
  sw->Set();
  driver->Step();
  EXPECT_EQ(off->depthTextureMode, platform::render::DepthTextureMode::None);
  GameObject::Create("bare")->AddComponent<EnableDepthBuffer>()->Set();  // no camera: nothing to do
}

TEST_F(CameraBehavioursTest, TheProbePanelRendersOnClickAndShowsTheButtonWhenTheRenderIsDone) {
  platform::Screen::width = 800;
  platform::Screen::height = 600;
  GameObject* go = GameObject::Create("probe");
  auto* probe = go->AddComponent<platform::render::ReflectionProbe>();
  auto* panel = go->AddComponent<RefleshProbe>();
  panel->probeComponent = probe;
  driver->Step();
  const auto& pass = platform::gui::GuiRecorder::LastPass();
  ASSERT_EQ(pass.size(), 2u);
  EXPECT_EQ(pass[0].text, "ReflectionProbe");
  // The box hangs in the lower right corner: 690 + 100 leaves 10 of the 800 pixels, and 535 + 50
  // leaves 15 of the 600.
  EXPECT_EQ(pass[0].rect, platform::Rect(690, 535, 100, 50));
  EXPECT_EQ(pass[1].text, "Reflesh");
  // The button lies 10 right of and 25 below the corner of the box: 690 + 10 and 535 + 25.
  EXPECT_EQ(pass[1].rect, platform::Rect(700, 560, 80, 20));

  // The press is taken up by the GUI pass of the next step, so the whole cycle needs three steps:
  // hidden, rendered, shown again.
  platform::gui::GuiRecorder::Press("Reflesh");
  driver->Step();  // the click hides the button; the next update renders
  EXPECT_FALSE(panel->buttonActive());
  driver->Step();
  EXPECT_EQ(probe->renderCount(), 1);
  EXPECT_EQ(panel->renderID(), 1);
  EXPECT_EQ(platform::gui::GuiRecorder::LastPass().size(), 1u) << "hidden while rendering";
  driver->Step();
  EXPECT_TRUE(panel->buttonActive()) << "the render finished";
  // Still one render: showing the button again does not start another without a new click.
  EXPECT_EQ(probe->renderCount(), 1);
}
