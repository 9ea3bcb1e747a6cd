/*
 * Drives the UI camera with simulated touches and checks selection, hover, clicks and the order of
 * reports. The main fixture builds a root, a camera and one button with a collider, and each
 * driver step routes the touches set before it. Probe components write down the reports they hear,
 * so a test compares one list covering several frames and fingers. A separate fixture checks that
 * components can be added and found by class name. The click tests at the end run on the shared UI
 * stage and cover the Lua click report and the generic handler.
 */
#include "platform/toolkit/UICamera.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/assets/ComponentRegistry.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Input.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Screen.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/toolkit/ButtonScale.h"
#include "platform/toolkit/EventListener.h"
#include "platform/toolkit/Kinds.h"
#include "platform/toolkit/Slider.h"
#include "platform/toolkit/Toolkit.h"
#include "platform/toolkit/UIEvents.h"
#include "platform/toolkit/UIRoot.h"
#include "platform/toolkit/testing/UIStage.h"

using namespace platform;
using namespace platform::toolkit;

namespace {

// The camera's mask holds just this layer's bit, so a test element has to be put on the layer
// before touches can find it.
constexpr int kUILayer = 5;

// A UI root with an orthographic UI camera of one unit a pixel, and a button
// of 200 x 100 pixels in the middle of the screen.
class UICameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The camera's selection, hover and presses are static and would otherwise carry over from one
    // test to the next.
    GlobalState::Reset();
    RegisterComponents();
    Screen::width = 1920;
    Screen::height = 1080;
    driver = std::make_unique<FixedStepDriver>(0.1);
    root = GameObject::Create("UIRoot");
    root->set_layer(kUILayer);
    root->AddComponent<UIRoot>();
    GameObject* camGo = root->CreateChild("Camera");
    camGo->transform()->set_localPosition({0, 0, -100});
    auto* cam = camGo->AddComponent<render::Camera>();
    cam->orthographic = true;
    // Half of the 1080 pixel screen height, which gives one world unit a pixel.
    cam->orthographicSize = 540;
    cam->cullingMask = 1 << kUILayer;
    camGo->AddComponent<UICamera>();
    UICamera::SetUIRoot(root);

    button = root->CreateChild("ui_button");
    button->set_layer(kUILayer);
    // Centred on 960,540, the box covers x from 860 to 1060 and y from 490 to 590.
    button->AddComponent<physics::BoxCollider>()->size = {200, 100, 1};
    auto* scale = button->AddComponent<ButtonScale>();
    scale->soundType = ButtonScale::kSoundNone;
    // The press would shrink the button, and with it its box, under the
    // edge cases below.
    scale->isUseScale = false;
    scale->clickCallBack = [this](const std::string&) { clicks.push_back("button"); };
    // The listener comes after ButtonScale in component order, so a click records "button" first.
    EventListener::Get(button)->onClick.push_back(
        [this](GameObject* go) { clicks.push_back("listener " + go->name()); });
  }
  void TearDown() override { GlobalState::Reset(); }

  std::unique_ptr<FixedStepDriver> driver;
  GameObject* root = nullptr;
  GameObject* button = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(UICameraTest, ATapOnAWidgetSelectsItAndClicksItOnRelease) {
  Input::TouchDown(0, {960, 540});
  driver->Step();
  EXPECT_EQ(UICamera::selectedObject(), button);
  EXPECT_EQ(UICamera::hoveredObject(), button);
  EXPECT_TRUE(UICamera::IsOnUI());
  EXPECT_TRUE(UICamera::IsPointerOverUI());
  EXPECT_TRUE(clicks.empty());
  // This is 40 pixels across and 20 up, past the drag threshold. The touch becomes a drag and
  // still clicks, because only the element it ends on matters.
  Input::TouchMove(0, {1000, 560});  // still on the button
  driver->Step();
  Input::TouchUp(0);
  driver->Step();
  EXPECT_EQ(clicks, (std::vector<std::string>{"button", "listener ui_button"}));
  // The frame of the release still has a touch in it; hover is cleared in the first frame without
  // one.
  driver->Step();
  EXPECT_EQ(UICamera::hoveredObject(), nullptr) << "no touch, nothing hovered";
  EXPECT_EQ(UICamera::selectedObject(), button) << "the selection stays until the next press";
}

TEST_F(UICameraTest, APressOutsideEveryWidgetLandsOnTheRootAndNothingIsClicked) {
  struct Case {
    const char* name;
    Vector2 down;
    Vector2 up;
    bool selectsButton;  // else the root
    bool clicked;
  } cases[] = {
      {"off every widget", {100, 100}, {100, 100}, false, false},
      {"began on the button, ended off it", {960, 540}, {100, 100}, true, false},
      {"began off it, ended on it", {100, 100}, {960, 540}, false, false},
      {"on the edge of the button", {1059, 589}, {1059, 589}, true, true},
  };
  // The selection depends on where the touch began, while a click needs both ends on the button.
  // The last case sits one pixel inside the box's far corner.
  for (const auto& c : cases) {
    clicks.clear();
    Input::TouchDown(0, c.down);
    driver->Step();
    EXPECT_EQ(UICamera::selectedObject(), c.selectsButton ? button : root) << c.name;
    EXPECT_EQ(UICamera::IsOnUI(), c.selectsButton) << c.name;
    Input::TouchMove(0, c.up);
    driver->Step();
    Input::TouchUp(0);
    driver->Step();
    EXPECT_EQ(!clicks.empty(), c.clicked) << c.name;
    // A frame without touches clears the hover before the next case starts.
    driver->Step();
  }
}

TEST_F(UICameraTest, AHiddenOrDisabledWidgetTakesNoTouch) {
  // With its collider off the button cannot be hit, so the press falls through to the root.
  button->GetComponent<physics::BoxCollider>()->set_enabled(false);
  Input::TouchDown(0, {960, 540});
  driver->Step();
  EXPECT_EQ(UICamera::selectedObject(), root);
  Input::TouchUp(0);
  driver->Step();
  EXPECT_TRUE(clicks.empty());

  button->GetComponent<physics::BoxCollider>()->set_enabled(true);
  // The collider still takes the touch here. Disabled components are skipped one by one, so the
  // listener on the same object still hears the click.
  button->GetComponent<ButtonScale>()->set_enabled(false);
  Input::TouchDown(0, {960, 540});
  driver->Step();
  Input::TouchUp(0);
  driver->Step();
  EXPECT_EQ(clicks, (std::vector<std::string>{"listener ui_button"})) << "a disabled button does not click";
}

class ToolkitKindsTest : public ::testing::Test {
 protected:
  void SetUp() override { GlobalState::Reset(); }
  void TearDown() override { GlobalState::Reset(); }
};

TEST_F(ToolkitKindsTest, EveryKindIsFoundByItsClassNameAndSubclassesByTheirBases) {
  RegisterComponents();
  const char* names[] = {
      "Button",     "ButtonScale", "Toggle",        "Slider",     "ProgressBar",    "ScrollBar",    "InputField",
      "PopupList",  "Label",       "Sprite",        "Texture",    "Widget",         "Panel",        "Grid",
      "Table",      "WrapContent", "CenterOnChild", "ScrollView", "DragScrollView", "DragDropItem", "SpriteAnimation",
      "TweenAlpha", "TweenScale",  "TweenPosition", "TweenColor", "TweenRotation",  "Click",        "LongPress",
      "UIFold",     "Polygon",     "BoxCollider",   "UIRoot",     "EventListener",  "UICamera"};
  for (const char* name : names) {
    GameObject* go = GameObject::Create(name);
    Component* added = AddComponent(go, name);
    // Stops at the first name that cannot be added, since the lookup after it would mean nothing.
    ASSERT_NE(added, nullptr) << name;
    EXPECT_EQ(GetComponent(go, name), added) << name;
  }
  GameObject* slider = GameObject::Create("slider");
  Slider* s = slider->AddComponent<Slider>();
  // Looking up a base class name returns the same object as the derived component, not a second
  // one.
  EXPECT_EQ(GetComponent(slider, "ProgressBar"), s) << "a slider is a progress bar";
  GameObject* tween = GameObject::Create("tween");
  TweenScale* scale = tween->AddComponent<TweenScale>();
  // The typed lookup also finds a derived tweener through its base.
  EXPECT_EQ(tween->GetComponent<Tweener>(), scale);
}

}  // namespace

namespace {

// Writes down every report it gets.
struct Probe : platform::MonoBehaviour, platform::toolkit::UIEventTarget {
  // Belongs to the test and must be set before the first touch, because Put writes through it.
  std::vector<std::string>* log = nullptr;
  bool destroyOnClick = false;
  void Put(const std::string& s) { log->push_back(gameObject()->name() + " " + s); }
  void OnPress(bool p) override { Put(p ? "press" : "release"); }
  void OnClick() override {
    Put("click");
    // Destroys the object while its click is still being handed round, which the destruction test
    // relies on.
    if (destroyOnClick) platform::Object::DestroyImmediate(gameObject());
  }
  void OnHover(bool h) override { Put(h ? "hover" : "unhover"); }
  void OnDragStart() override { Put("dragstart"); }
  // Only the whole part of the horizontal move is recorded.
  void OnDrag(platform::Vector2 d) override { Put("drag " + std::to_string(int(d.x))); }
  void OnDragEnd() override { Put("dragend"); }
};

TEST_F(UICameraTest, ReportsComeInTheStockOrderAndFollowEachFinger) {
  std::vector<std::string> got;
  button->AddComponent<Probe>()->log = &got;
  GameObject* other = root->CreateChild("other");
  other->set_layer(kUILayer);
  // 500 left of the centre is 460 on the screen, so this box covers x from 410 to 510.
  other->transform()->set_localPosition({-500, 0, 0});
  other->AddComponent<physics::BoxCollider>()->size = {100, 100, 1};
  other->AddComponent<Probe>()->log = &got;

  Input::TouchDown(0, {960, 540});
  Input::TouchDown(1, {460, 540});
  driver->Step();
  Input::TouchMove(0, {965, 540});  // inside the threshold: no drag
  driver->Step();
  Input::TouchMove(0, {980, 540});
  // Exactly 10 pixels from its start, which is not past the threshold, so finger 1 makes no drag
  // reports.
  Input::TouchMove(1, {470, 540});
  driver->Step();
  Input::TouchUp(0);
  // Finger 1 disappears without an ending phase, so it is released after the loop over touches,
  // behind finger 0's reports.
  Input::TouchVanish(1);
  driver->Step();
  // This frame has no touches and brings the closing unhover.
  driver->Step();
  // The drag carries the last frame's move from 965 to 980, not the 20 pixels since the start. The
  // other element hears no hover, because only the first touch hovers.
  EXPECT_EQ(got, (std::vector<std::string>{
                     "ui_button hover", "ui_button press", "other press",  // both fingers begin
                     "ui_button dragstart", "ui_button drag 15",  // 20 pixels from where it began; other only 10
                     "ui_button dragend", "ui_button release", "ui_button click",  // finger 0 ends on it
                     "other release",     // finger 1 vanished: released, not clicked
                     "ui_button unhover"  // no touch left
                 }));
  EXPECT_EQ(clicks, (std::vector<std::string>{"button", "listener ui_button"}));
}

// Drag-over reports, and what the current touch pressed and is over.
struct DragProbe : platform::MonoBehaviour, platform::toolkit::UIEventTarget {
  std::vector<std::string>* log = nullptr;
  void Put(const std::string& s) {
    // The camera fills in the current touch before it reports, so the pressed element and the one
    // underneath can be read inside the handler.
    const auto& t = UICamera::currentTouch();
    log->push_back(gameObject()->name() + " " + s + " pressed=" + (t.pressed ? t.pressed->name() : "-") +
                   " current=" + (t.current ? t.current->name() : "-"));
  }
  void OnPress(bool p) override { Put(p ? "press" : "release"); }
  void OnDragOver() override { Put("over"); }
  void OnDragOut() override { Put("out"); }
};

TEST_F(UICameraTest, ADragReportsTheElementsItMovesOverAndOut) {
  std::vector<std::string> got;
  button->AddComponent<DragProbe>()->log = &got;
  GameObject* other = root->CreateChild("other");
  other->set_layer(kUILayer);
  other->transform()->set_localPosition({-500, 0, 0});
  other->AddComponent<physics::BoxCollider>()->size = {100, 100, 1};
  other->AddComponent<DragProbe>()->log = &got;

  Input::TouchDown(0, {960, 540});
  driver->Step();
  // At 30 pixels the drag begins, and the button gets "over" for itself because no element was
  // recorded before.
  Input::TouchMove(0, {990, 540});  // a drag on its own element
  driver->Step();
  // The button is told first that the touch left, and by then `current` already names the other
  // element.
  Input::TouchMove(0, {460, 540});
  driver->Step();
  // No element is entered, so there is an "out" without an "over".
  Input::TouchMove(0, {200, 200});  // over nothing
  driver->Step();
  Input::TouchUp(0);
  driver->Step();
  // The release goes to the element first pressed, although the touch is now over nothing.
  EXPECT_EQ(got, (std::vector<std::string>{
                     "ui_button press pressed=ui_button current=ui_button",
                     "ui_button over pressed=ui_button current=ui_button",
                     "ui_button out pressed=ui_button current=other",
                     "other over pressed=ui_button current=other",
                     "other out pressed=ui_button current=-",
                     "ui_button release pressed=ui_button current=-",
                 }));
}

TEST_F(UICameraTest, AnElementDestroyedByItsOwnClickGetsNoFurtherReports) {
  std::vector<std::string> got;
  GameObject* go = root->CreateChild("closer");
  go->set_layer(kUILayer);
  go->transform()->set_localPosition({-500, 0, 0});
  go->AddComponent<physics::BoxCollider>()->size = {100, 100, 1};
  auto* probe = go->AddComponent<Probe>();
  probe->log = &got;
  // The probe was added before the listener, so it destroys the object before the listener's turn
  // comes.
  probe->destroyOnClick = true;
  EventListener::Get(go)->onClick.push_back([&](GameObject*) { got.push_back("listener"); });
  Input::TouchDown(0, {460, 540});
  driver->Step();
  Input::TouchUp(0);
  driver->Step();
  // The hover handle is empty by now, so the frame without touches has nobody to send an unhover
  // to.
  driver->Step();
  EXPECT_EQ(got, (std::vector<std::string>{"closer hover", "closer press", "closer release", "closer click"}))
      << "no listener and no unhover once it is gone";
}

}  // namespace

namespace {

class UICameraClickTest : public platform::toolkit::uitest::UIStage {
 protected:
  void SetUp() override {
    UIStage::SetUp();
    recordClickReports = true;
  }
};

TEST_F(UICameraClickTest, AClickOnTheScreenReportsItsPositionThenReachesTheGenericHandler) {
  struct Target : MonoBehaviour, UIEventTarget {
    std::vector<std::string>* calls = nullptr;
    void OnClick() override { calls->push_back("click " + gameObject()->name()); }
  };
  // The box covers x from 60 to 140 and y from 160.5 to 240.5, so the second case, at 61,200, is
  // just inside its left edge.
  GameObject* w = Element("w", {100, 200.5f}, {80, 80});
  w->AddComponent<Target>()->calls = &calls;
  // It has no collider and cannot be touched itself; its clicks come only through the generic
  // handler.
  GameObject* generic = root->CreateChild("generic");
  generic->AddComponent<Target>()->calls = &calls;
  UICamera::genericEventHandler = generic;
  struct Case {
    Vector2 at;
    std::vector<std::string> want;
  };
  // Coordinates are written in their shortest form: 200.5 keeps its fraction, while 100 gets no
  // decimal point.
  const Case cases[] = {
      {{100, 200.5f}, {"click w", "event ON_CLICK_UI 100,200.5,0 w", "click generic"}},
      {{61, 200}, {"click w", "event ON_CLICK_UI 61,200,0 w", "click generic"}},
  };
  for (const Case& c : cases) {
    Input::TouchDown(0, c.at);
    driver->Step();
    Input::TouchUp(0);
    driver->Step();
    EXPECT_EQ(Take(), c.want);
  }
  // Off the screen, the element still takes the click but nothing goes to Lua.
  w->transform()->set_localPosition({-960 - 20, 0, 0});
  Input::TouchDown(0, {-20, 540});
  driver->Step();
  Input::TouchUp(0);
  driver->Step();
  EXPECT_EQ(Take(), (std::vector<std::string>{"click w", "click generic"}));
}

TEST_F(UICameraClickTest, APressOnNothingSelectsTheRootWhichIsNotOnTheUI) {
  // Nothing lies here, so the press is stored without an element and its release returns at once.
  // The selection is still set, to the root.
  Input::TouchDown(0, {1500, 900});
  driver->Step();
  EXPECT_EQ(UICamera::selectedObject(), root);
  EXPECT_FALSE(UICamera::IsOnUI());
  Input::TouchUp(0);
  driver->Step();
  EXPECT_EQ(Take(), std::vector<std::string>{}) << "no element, no click report";
}

}  // namespace
