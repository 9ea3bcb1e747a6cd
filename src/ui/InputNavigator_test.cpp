/*
 * Checks keyboard navigation between fields by feeding key events to a fixed-step player loop and
 * reading the selected object's name after each step. The fixture builds the column of fields and
 * runs one frame before a test starts. Each test then sets a selection, presses keys and steps,
 * because a key press has no effect until a frame runs.
 */
#include "ui/InputNavigator.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Input.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Transform.h"
#include "platform/gui/EventSystem.h"
#include "platform/gui/InputField.h"

using namespace platform;
using platform::gui::EventSystem;

namespace {

// Three fields in a column (account, password, code), each with a navigator.
class InputNavigatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Also clears the navigators' static lock, which would otherwise carry over from an earlier
    // test.
    GlobalState::Reset();
    driver = std::make_unique<FixedStepDriver>(0.05);
    system = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    const char* names[] = {"account", "password", "code"};
    for (int i = 0; i < 3; ++i) {
      fields[i] = GameObject::Create(names[i]);
      // Heights of 100, 0 and -100 put each field below the one before, which is what the up and
      // down searches go by.
      fields[i]->transform()->set_position({0, 100.0f - 100.0f * static_cast<float>(i), 0});
      fields[i]->AddComponent<gui::InputField>();
      fields[i]->AddComponent<InputNavigator>();
    }
    // Lets the navigators run Start, where they look up the event system; until then their Update
    // returns at once.
    driver->Step();
  }
  void TearDown() override { GlobalState::Reset(); }

  std::string Selected() const {
    GameObject* go = system->currentSelectedGameObject();
    return go != nullptr ? go->name() : "-";
  }

  std::unique_ptr<FixedStepDriver> driver;
  EventSystem* system = nullptr;
  GameObject* fields[3] = {};
};

TEST_F(InputNavigatorTest, TabMovesTheSelectionOneFieldAFrame) {
  system->SetSelectedGameObject(fields[0]);
  Input::KeyDown(KeyCode::Tab);
  driver->Step();
  EXPECT_EQ(Selected(), "password") << "the next field's navigator does not move it on";
  EXPECT_FALSE(InputNavigator::locked()) << "released after the frame's updates";
  // The key press counted for the previous frame alone, so this frame sees no Tab.
  driver->Step();
  EXPECT_EQ(Selected(), "password") << "no Tab, no move";
  Input::KeyDown(KeyCode::Tab);
  driver->Step();
  EXPECT_EQ(Selected(), "code");
  Input::KeyDown(KeyCode::Tab);
  driver->Step();
  EXPECT_EQ(Selected(), "code") << "nothing below the last field";
}

TEST_F(InputNavigatorTest, ShiftTabMovesUpAndOnlyTheSelectedFieldsNavigatorActs) {
  system->SetSelectedGameObject(fields[2]);
  // Held until released, unlike KeyDown, so Shift is still down in the frame that sees the Tab.
  Input::KeyHold(KeyCode::RightShift);
  Input::KeyDown(KeyCode::Tab);
  driver->Step();
  EXPECT_EQ(Selected(), "password");
  Input::KeyRelease(KeyCode::RightShift);
  Input::KeyHold(KeyCode::LeftShift);
  Input::KeyDown(KeyCode::Tab);
  driver->Step();
  EXPECT_EQ(Selected(), "account");

  // A selection that is no field with a navigator is left alone.
  GameObject* button = GameObject::Create("button");
  system->SetSelectedGameObject(button);
  Input::KeyDown(KeyCode::Tab);
  driver->Step();
  EXPECT_EQ(Selected(), "button");
}

}  // namespace
