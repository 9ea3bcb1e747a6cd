#include "lua_host/InputEventHandler.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "lua_host/HostLinks.h"
#include "lua_host/SDK.h"
#include "lua_host/testing/LuaHostFixture.h"
#include "platform/android/Interop.h"
#include "platform/core/Input.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/toolkit/UICamera.h"

using com::game::InputEventHandler;
using com::game::PressStatus;
using platform::GameObject;
using platform::Input;
using platform::Vector2;
using platform::Vector3;
using platform::render::Camera;

namespace {

constexpr int kGridLayer = 8;
constexpr int kUILayer = 5;

// The battle scene: a grid camera 50 units above a row of three cells
// (layer "Grid"), a main camera far off looking at a tank, a UI camera with
// one button in the top left corner, and the input handler on "Engine" over
// a Lua state whose InputEvent functions write what they get to a journal.
class InputHandlerTest : public lua_host_test::LuaHostFixture {
 protected:
  void SetUp() override {
    LuaHostFixture::SetUp();
    driver = std::make_unique<platform::FixedStepDriver>(0.05);
    platform::Screen::width = 1920;
    platform::Screen::height = 1080;
    platform::LayerMask::SetLayerName(kGridLayer, "Grid");
    SDK::Instance = nullptr;

    // The UI first, so its camera routes each touch before the handler reads it.
    GameObject* uiRoot = GameObject::Create("UIRoot");
    uiRoot->set_layer(kUILayer);
    uiRoot->transform()->set_position({5000, 0, 0});
    GameObject* uiCamGo = uiRoot->CreateChild("Camera");
    uiCamGo->transform()->set_localPosition({0, 0, -100});
    auto* uiCam = uiCamGo->AddComponent<Camera>();
    uiCam->orthographic = true;
    uiCam->orthographicSize = 540;
    uiCam->cullingMask = 1 << kUILayer;
    uiCamGo->AddComponent<platform::toolkit::UICamera>();
    platform::toolkit::UICamera::SetUIRoot(uiRoot);
    uiButton = uiRoot->CreateChild("ui_button");
    uiButton->set_layer(kUILayer);
    uiButton->transform()->set_localPosition({-760, 410, 0});  // screen (200, 950)
    uiButton->AddComponent<platform::physics::BoxCollider>()->size = {200, 100, 1};

    GameObject* gridGo = GameObject::Create("GridCamera");
    gridGo->transform()->set_position({0, 50, 0});
    gridGo->transform()->set_rotation(platform::Quaternion::Euler(90, 0, 0));  // looking down
    gridCamera = gridGo->AddComponent<Camera>();
    for (int i = 0; i < 3; ++i) {
      GameObject* cell = GameObject::Create("cell" + std::to_string(i));
      cell->set_layer(kGridLayer);
      cell->transform()->set_position({static_cast<float>(i - 1) * 10, 0, 0});
      cell->AddComponent<platform::physics::BoxCollider>()->size = {9, 1, 9};
    }

    GameObject* mainGo = GameObject::Create("Main Camera");
    mainGo->transform()->set_position({1000, 0, -10});
    mainCamera = mainGo->AddComponent<Camera>();
    GameObject* tank = GameObject::Create("tank");
    tank->transform()->set_position({1000, 0, 10});
    tank->AddComponent<platform::physics::BoxCollider>()->size = {4, 4, 4};

    Corvane::HostLinks links;
    links.mainCamera = [this] { return mainCamera.get(); };
    links.gridCamera = [this] { return gridCamera.get(); };
    Corvane::HostLinks::Install(links);

    StartLua();
    Run(R"LUA(
      Journal = {}
      local function put(s) Journal[#Journal + 1] = s end
      local function v2(v) return string.format("%d,%d", v.x, v.y) end
      InputEvent = {
        EscapeKey = function() put("EscapeKey") end,
        TouchChangePos = function(v) put("Touch(" .. v2(v) .. ")") end,
        HitGo = function(hit) put("HitGo(" .. hit.collider.gameObject.name .. ")") end,
        HitGrid = function(go) put("HitGrid(" .. go.name .. ")") end,
        DragGrid = function(now, last) put("DragGrid(" .. v2(now) .. "|" .. v2(last) .. ")") end,
        Zoom = function(d) put("Zoom(" .. d .. ")") end,
      }
    )LUA");
    handler = Facade::AppGameManager()->AddComponent<InputEventHandler>();
    driver->Step();  // its Start
    // The recogniser's changes of status, then the handler's own reactions.
    auto& control = *handler->battlleInputControl;
    control.switch_callBack = [this, next = control.switch_callBack](PressStatus s, Vector3 n, Vector3 l, Vector3 p,
                                                                     float z) {
      statuses.push_back(static_cast<int>(s));
      next(s, n, l, p, z);
    };
  }
  // One frame after `feed`; what Lua got in it.
  std::vector<std::string> Frame(const std::function<void()>& feed = {}) {
    if (feed) feed();
    driver->Step();
    std::vector<std::string> out = Lua()->lua->Globals().Get<platform::lua::LuaTable>("Journal").Array<std::string>();
    Run("Journal = {}");
    return out;
  }
  std::vector<int> TakeStatuses() { return std::exchange(statuses, {}); }

  // Where a grid cell shows on the screen.
  Vector2 CellOnScreen(int i) {
    const Vector3 p = gridCamera->WorldToScreenPoint({static_cast<float>(i - 1) * 10, 0.5f, 0});
    return {p.x, p.y};
  }
  static std::string At(Vector2 p) {
    return std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y));
  }

  platform::Ref<Camera> mainCamera;
  platform::Ref<Camera> gridCamera;
  GameObject* uiButton = nullptr;
  InputEventHandler* handler = nullptr;
  std::vector<int> statuses;
};

using Lines = std::vector<std::string>;
constexpr int kNone = 0, kPress = 1, kClick = 2, kLongPress = 3, kDrag = 4, kZoom = 5;

TEST_F(InputHandlerTest, NothingHappensUntilLuaChoosesAMode) {
  EXPECT_EQ(InputEventHandler::instance(), handler);
  EXPECT_EQ(handler->mode, InputEventHandler::Input_Mode::None);
  EXPECT_EQ(handler->hitGo_camera.get(), mainCamera.get()) << "the main camera after start";
  EXPECT_EQ(handler->gridLayer, 1 << kGridLayer);
  EXPECT_EQ(Frame([] {
              Input::TouchDown(0, {960, 540});
              Input::KeyDown(platform::KeyCode::Escape);
            }),
            Lines{});
  EXPECT_EQ(handler->CheckHitGridObj({CellOnScreen(2).x, CellOnScreen(2).y, 0})->name(), "cell2")
      << "the grid cast works in every mode";
  EXPECT_EQ(handler->CheckHitGridObj({5, 5, 0}), nullptr);
}

TEST_F(InputHandlerTest, ATapWithinTheLongPressTimeClicksTheCellUnderTheRelease) {
  handler->SetInputMode_Battle();
  const Vector2 cell = CellOnScreen(0);
  EXPECT_EQ(Frame([&] { Input::TouchDown(0, cell); }), (Lines{"HitGo(cell0)", "Touch(" + At(cell) + ")"}))
      << "the hit camera is the grid camera in battle";
  EXPECT_EQ(TakeStatuses(), (std::vector<int>{kPress}));
  Frame();
  Frame();
  // Released 0.15 s of game time after the press: still a click.
  EXPECT_EQ(Frame([] { Input::TouchUp(0); }), (Lines{"HitGrid(cell0)"}));
  EXPECT_EQ(TakeStatuses(), (std::vector<int>{kClick, kNone}));
  EXPECT_EQ(handler->battlleInputControl->status, PressStatus::None);
}

TEST_F(InputHandlerTest, APressHeldPastTheLongPressTimeIsNoClick) {
  handler->SetInputMode_Battle();
  Frame([&] { Input::TouchDown(0, CellOnScreen(1)); });
  for (int i = 0; i < 4; ++i) Frame();  // 0.2 s
  EXPECT_EQ(TakeStatuses(), (std::vector<int>{kPress, kLongPress}));
  EXPECT_EQ(Frame([] { Input::TouchUp(0); }), Lines{});
  EXPECT_EQ(TakeStatuses(), (std::vector<int>{kNone}));
}

TEST_F(InputHandlerTest, AHeldMovingFingerDragsStepByStep) {
  handler->SetInputMode_Battle();
  Frame([] { Input::TouchDown(0, {100, 100}); });
  for (int i = 0; i < 4; ++i) Frame();
  TakeStatuses();
  EXPECT_EQ(Frame([] { Input::TouchMove(0, {110, 100}); }), (Lines{"DragGrid(110,100|100,100)", "Touch(110,100)"}));
  EXPECT_EQ(TakeStatuses(), (std::vector<int>{kDrag, kLongPress})) << "a drag step, then back to the long press";
  EXPECT_EQ(Frame(), Lines{}) << "no movement, no step";
  EXPECT_EQ(Frame([] { Input::TouchMove(0, {130, 90}); }), (Lines{"DragGrid(130,90|110,100)", "Touch(130,90)"}));
  EXPECT_EQ(handler->battlleInputControl->pressPos, (Vector3{130, 90, 0})) << "the anchor follows the finger";
  EXPECT_EQ(Frame([] { Input::TouchUp(0); }), Lines{});
  EXPECT_EQ(TakeStatuses(), (std::vector<int>{kDrag, kLongPress, kNone}));
}

TEST_F(InputHandlerTest, ATouchThatBeginsOnTheUIPressesNothingUntilTheUILetsGo) {
  handler->SetInputMode_Battle();
  EXPECT_EQ(Frame([] { Input::TouchDown(0, {200, 950}); }), Lines{"Touch(200,950)"}) << "no HitGo over the UI";
  EXPECT_TRUE(platform::toolkit::UICamera::IsOnUI());
  EXPECT_EQ(TakeStatuses(), std::vector<int>{});
  Frame([] { Input::TouchMove(0, {205, 950}); });
  EXPECT_EQ(TakeStatuses(), std::vector<int>{}) << "still on the UI";
  // The UI lets go of the touch (its selection falls back on the root) while
  // the finger is still down: the press begins in that frame.
  platform::toolkit::UICamera::set_selectedObject(platform::toolkit::UICamera::uiRoot());
  Frame([] { Input::TouchMove(0, {600, 500}); });
  EXPECT_EQ(TakeStatuses(), (std::vector<int>{kPress}));
  EXPECT_EQ(handler->battlleInputControl->pressPos, (Vector3{600, 500, 0}));
}

TEST_F(InputHandlerTest, TwoFingersZoomByTheChangeOfTheirDistance) {
  handler->SetInputMode_Battle();
  Frame([] { Input::TouchDown(0, {900, 500}); });
  Frame([] { Input::TouchDown(1, {1000, 500}); });
  EXPECT_EQ(TakeStatuses(), (std::vector<int>{kPress}));
  struct Step {
    std::function<void()> feed;
    Lines lua;
  } steps[] = {
      {[] {
         Input::TouchMove(1, {1010, 500});
       },
       {"Zoom(0)"}},  // entering: this frame's change is 0
      {[] {
         Input::TouchMove(1, {1030, 500});
       },
       {"Zoom(20)"}},
      {[] {}, {"Zoom(20)"}},  // neither moved: the last change again
      {[] {
         Input::TouchMove(0, {910, 500});
       },
       {"Zoom(-10)"}},
      {[] { Input::TouchUp(1); }, {"Zoom(-10)"}},  // one finger lifted: still zooming
      {[] {}, {"Zoom(-10)"}},
      {[] { Input::TouchUp(0); }, {"Zoom(-10)"}},
      {[] {}, {}},  // no finger: back to None
  };
  int n = 0;
  for (const auto& s : steps) {
    Lines got = Frame(s.feed);
    std::erase_if(got, [](const std::string& l) { return l.starts_with("Touch("); });
    EXPECT_EQ(got, s.lua) << "step " << n++;
  }
  EXPECT_EQ(TakeStatuses(), (std::vector<int>{kZoom, kNone}));
}

TEST_F(InputHandlerTest, ATouchThatVanishesEndsThePressAsNoneNotAClick) {
  handler->SetInputMode_Battle();
  driver->RunFor(1.0);  // the press time then counts from 0 when the touch vanishes
  Frame([&] { Input::TouchDown(0, CellOnScreen(2)); });
  EXPECT_EQ(Frame([] { Input::TouchVanish(0); }), Lines{});
  EXPECT_EQ(TakeStatuses(), (std::vector<int>{kPress, kNone}));
}

TEST_F(InputHandlerTest, ModesChooseWhatIsReportedAndThroughWhichCamera) {
  const Vector2 centre{960, 540};
  auto tap = [&] {
    Lines got = Frame([&] { Input::TouchDown(0, centre); });
    Frame([] { Input::TouchUp(0); });
    Frame();
    return got;
  };
  handler->SetInputMode_Normal();
  EXPECT_EQ(tap(), (Lines{"HitGo(tank)", "Touch(960,540)"})) << "through the main camera";
  handler->SetInputMode_Main();
  EXPECT_EQ(tap(), Lines{}) << "only the back key in Main";
  EXPECT_EQ(Frame([] { Input::KeyDown(platform::KeyCode::Escape); }), Lines{"EscapeKey"});
  handler->SetInputMode_Normal();
  EXPECT_EQ(handler->hitGo_camera.get(), nullptr) << "Main cleared the hit camera";
  EXPECT_EQ(Frame([&] { Input::TouchDown(0, {961, 540}); }), Lines{"Touch(961,540)"}) << "no object taps";
  Frame([] { Input::TouchUp(0); });
  Frame();
  handler->SetInputMode_Battle();
  handler->SetInputMode_Normal();
  EXPECT_EQ(Frame([&] { Input::TouchDown(0, CellOnScreen(1)); }),
            (Lines{"HitGo(cell1)", "Touch(" + At(CellOnScreen(1)) + ")"}))
      << "after Battle, Normal taps go through the grid camera";
  Frame([] { Input::TouchUp(0); });
  handler->SetInputMode_None();
  EXPECT_EQ(Frame([] { Input::KeyDown(platform::KeyCode::Escape); }), Lines{});

  handler->SetInputMode_Battle();
  gridCamera->gameObject()->SetActive(false);
  Frame([&] { Input::TouchDown(0, CellOnScreen(0)); });
  EXPECT_EQ(Frame([] { Input::TouchUp(0); }), Lines{}) << "an inactive grid camera hits nothing";
  gridCamera->gameObject()->SetActive(true);
}

TEST_F(InputHandlerTest, WithAnSDKFacadeTheBackKeyGoesToItsExitOnly) {
  handler->SetInputMode_Main();
  SDK::Instance = std::make_shared<SDK>();
  SDK::Instance->Init();
  platform::android::Interop::Reset();
  EXPECT_EQ(Frame([] { Input::KeyDown(platform::KeyCode::Escape); }), Lines{});
  EXPECT_EQ(platform::android::Interop::Calls(), (std::vector<platform::android::Call>{{"", "Exit", {}}}));
  SDK::Instance = nullptr;
  EXPECT_EQ(Frame([] { Input::KeyDown(platform::KeyCode::Escape); }), Lines{"EscapeKey"});
}

TEST_F(InputHandlerTest, WithoutAGridLayerTheMaskIsBit31) {
  platform::LayerMask::ResetLayerNames();
  EXPECT_EQ(InputEventHandler::GridMask(), static_cast<int>(1u << 31));
  GameObject* fresh = GameObject::Create("another");
  auto* h = fresh->AddComponent<InputEventHandler>();
  driver->Step();
  EXPECT_EQ(h->gridLayer, static_cast<int>(1u << 31));
  EXPECT_EQ(h->CheckHitGridObj({CellOnScreen(1).x, CellOnScreen(1).y, 0}), nullptr) << "the cells are on layer 8";
}

TEST_F(InputHandlerTest, LuaSetsTheModeAndAsksForTheCellUnderAPoint) {
  const Vector2 cell = CellOnScreen(2);
  Run("local h = com.game.InputEventHandler.instance\n"
      "h:SetInputMode_Battle()\n"
      "ModeNow = h.mode\n"
      "Cell = h:CheckHitGridObj(Vector3.New(" +
      std::to_string(cell.x) + ", " + std::to_string(cell.y) +
      ", 0)).name\n"
      "Battle = com.game.InputEventHandler.Input_Mode.Battle\n"
      "Zoom = com.game.PressStatus.Zoom");
  EXPECT_EQ(handler->mode, InputEventHandler::Input_Mode::Battle);
  EXPECT_EQ(Text("ModeNow"), "2");
  EXPECT_EQ(Text("Battle"), "2");
  EXPECT_EQ(Text("Cell"), "cell2");
  EXPECT_EQ(Text("Zoom"), "5");
  Run("HitInfo = nil\n"
      "InputEvent.HitGo = function(hit)\n"
      "  HitInfo = string.format('%s %.1f', hit.collider.gameObject.name, hit.normal.y)\n"
      "  HitDistance = hit.distance\n"
      "end");
  Frame([&] { Input::TouchDown(0, cell); });
  EXPECT_EQ(Text("HitInfo"), "cell2 1.0") << "the hit record reaches Lua as a value";
  EXPECT_GT(Number("HitDistance"), 49.0);
  EXPECT_LT(Number("HitDistance"), 52.0) << "from the near plane to the cell's top, slanted";
}

}  // namespace
