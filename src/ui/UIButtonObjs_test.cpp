#include "ui/UIButtonObjs.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/toolkit/UICamera.h"
#include "platform/toolkit/testing/UIStage.h"

using namespace platform;
using State = UIButtonObjs::State;

namespace {

// A 200 x 100 button in the middle of the screen with a normal frame, a
// pressed frame and a label that both sets hold.
class UIButtonObjsTest : public toolkit::uitest::UIStage {
 protected:
  void SetUp() override {
    UIStage::SetUp();
    GameObject* go = Element("btn", {960, 540}, {200, 100});
    normal = go->CreateChild("normal");
    pressed = go->CreateChild("pressed");
    pressed->SetActive(false);
    shared = go->CreateChild("label");
    button = go->AddComponent<UIButtonObjs>();
    button->normalObjs = {Ref<GameObject>(normal), Ref<GameObject>(shared)};
    button->pressedObjs = {Ref<GameObject>(pressed), Ref<GameObject>(shared)};
  }

  std::string Shown() const {
    return std::string(normal->activeSelf() ? "N" : "-") + (pressed->activeSelf() ? "P" : "-") +
           (shared->activeSelf() ? "S" : "-");
  }

  UIButtonObjs* button = nullptr;
  GameObject* normal = nullptr;
  GameObject* pressed = nullptr;
  GameObject* shared = nullptr;
};

TEST_F(UIButtonObjsTest, APressShowsThePressedSetAndAReleaseTheNormalOne) {
  Input::TouchDown(0, {960, 540});
  driver->Step();
  EXPECT_EQ(button->state(), State::Pressed);
  EXPECT_EQ(Shown(), "-PS");
  Input::TouchMove(0, {400, 300});  // dragged off the button
  driver->Step();
  EXPECT_EQ(button->state(), State::Normal);
  EXPECT_EQ(Shown(), "N-S");
  Input::TouchMove(0, {960, 540});  // and back over it
  driver->Step();
  EXPECT_EQ(button->state(), State::Pressed);
  Input::TouchUp(0);
  driver->Step();
  // A finger lifted over a touch screen leaves no hover behind.
  EXPECT_EQ(button->state(), State::Normal);
  EXPECT_EQ(Shown(), "N-S");
}

TEST_F(UIButtonObjsTest, EveryStateKeepsAnObjectOfBothSetsShown) {
  const State states[] = {State::Pressed, State::Hover, State::Disabled, State::Pressed, State::Normal};
  for (State s : states) {
    button->set_state(s);
    EXPECT_EQ(button->state(), s);
    EXPECT_TRUE(shared->activeSelf()) << static_cast<int>(s);
    EXPECT_EQ(pressed->activeSelf(), s == State::Pressed) << static_cast<int>(s);
    EXPECT_EQ(normal->activeSelf(), s != State::Pressed) << static_cast<int>(s);
  }
  // A destroyed object in a set is passed over.
  Object::DestroyImmediate(normal);
  button->set_state(State::Pressed);
  button->set_state(State::Normal);
  EXPECT_FALSE(pressed->activeSelf());
}

TEST_F(UIButtonObjsTest, DisablingGoesBackToNormalAndADisabledStartIsDisabled) {
  button->set_state(State::Pressed);
  button->set_isEnabled(false);
  EXPECT_FALSE(button->isEnabled());
  EXPECT_EQ(button->state(), State::Normal);
  button->OnHover(true);
  EXPECT_EQ(button->state(), State::Normal) << "reports are ignored while disabled";
  // Enabled again, it takes the hover the UI camera reports (none here).
  button->set_isEnabled(true);
  EXPECT_EQ(button->state(), State::Normal);

  GameObject* other = root->CreateChild("other");
  auto* off = other->AddComponent<UIButtonObjs>();
  off->set_enabled(false);
  off->Start();
  EXPECT_EQ(off->state(), State::Disabled);
}

}  // namespace
