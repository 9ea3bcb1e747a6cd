/*
 * Checks two things about the selection: which widget a move up, down or right leads to, given
 * positions and navigation modes, and which event system is current and what it holds as selected.
 * The widgets are input fields placed at fixed points, and a global reset around each test clears
 * the listed event systems.
 */
#include "platform/gui/EventSystem.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Transform.h"
#include "platform/gui/InputField.h"
#include "platform/gui/Selectable.h"

using namespace platform;
using namespace platform::gui;

namespace {

class NavigationTest : public ::testing::Test {
 protected:
  void SetUp() override { GlobalState::Reset(); }
  void TearDown() override { GlobalState::Reset(); }

  static InputField* Field(const std::string& name, Vector3 at) {
    GameObject* go = GameObject::Create(name);
    go->transform()->set_position(at);
    return go->AddComponent<InputField>();
  }
};

TEST_F(NavigationTest, UpAndDownFindTheNearestWidgetAheadOnThatSide) {
  InputField* top = Field("top", {0, 100, 0});
  InputField* middle = Field("middle", {0, 0, 0});
  InputField* bottom = Field("bottom", {0, -100, 0});
  InputField* farBelow = Field("farBelow", {0, -300, 0});
  InputField* aside = Field("aside", {400, -50, 0});
  EXPECT_EQ(middle->FindSelectableOnUp(), top);
  EXPECT_EQ(middle->FindSelectableOnDown(), bottom);
  EXPECT_EQ(top->FindSelectableOnUp(), nullptr) << "nothing above the top";
  EXPECT_EQ(bottom->FindSelectableOnDown(), farBelow);
  // aside, at x 400, is the only field to the right of middle; the others share its x of 0.
  EXPECT_EQ(middle->FindSelectableOnRight(), aside);

  // Widgets that cannot take the selection are passed over.
  bottom->interactable = false;
  EXPECT_EQ(middle->FindSelectableOnDown(), farBelow);
  farBelow->gameObject()->SetActive(false);
  // aside lies 50 below middle and 400 to the side, so it counts as below, but it is found only
  // once bottom and farBelow are out.
  EXPECT_EQ(middle->FindSelectableOnDown(), aside);
  // Mode None on the target also keeps others from reaching it.
  aside->navigation.mode = Navigation::Mode::None;
  EXPECT_EQ(middle->FindSelectableOnDown(), nullptr);

  // The axis modes only move on their axis; explicit ones go where told.
  middle->navigation.mode = Navigation::Mode::Horizontal;
  EXPECT_EQ(middle->FindSelectableOnUp(), nullptr);
  middle->navigation.mode = Navigation::Mode::Explicit;
  middle->navigation.selectOnUp = bottom;
  // bottom is still not interactable and lies below middle: an explicit target is returned without
  // the tests of the search.
  EXPECT_EQ(middle->FindSelectableOnUp(), bottom);
  // selectOnDown was not set, and the explicit mode does not fall back to a search.
  EXPECT_EQ(middle->FindSelectableOnDown(), nullptr);
}

TEST_F(NavigationTest, TheCurrentEventSystemKeepsTheSelection) {
  EXPECT_EQ(EventSystem::current(), nullptr);
  auto* first = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  auto* second = GameObject::Create("EventSystem2")->AddComponent<EventSystem>();
  EXPECT_EQ(EventSystem::current(), first);
  first->set_enabled(false);
  EXPECT_EQ(EventSystem::current(), second);
  first->set_enabled(true);
  EXPECT_EQ(EventSystem::current(), second) << "re-enabled, it queues behind";

  InputField* field = Field("name", {});
  field->OnPointerDown({});
  EXPECT_EQ(second->currentSelectedGameObject(), field->gameObject());
  field->interactable = false;
  // Clears the selection left by the first press, or the check below could not tell whether the
  // second one selected the field.
  second->SetSelectedGameObject(nullptr);
  field->OnPointerDown({});
  EXPECT_EQ(second->currentSelectedGameObject(), nullptr) << "a press on a locked field selects nothing";

  second->SetSelectedGameObject(field->gameObject());
  // The selection is held as a Ref, which reads as null once its object is destroyed.
  Object::DestroyImmediate(field->gameObject());
  EXPECT_EQ(second->currentSelectedGameObject(), nullptr);
}

}  // namespace
