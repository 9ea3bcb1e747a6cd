/*
 * Checks the order in which click listeners run and when changes to the list take effect.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/PlayerLoop.h"
#include "platform/gui/Button.h"

namespace {

class ButtonTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::GlobalState::Reset(); }
  void TearDown() override { platform::GlobalState::Reset(); }
};

TEST_F(ButtonTest, ClickRunsTheListenersInOrderAndListChangesWaitForTheNextClick) {
  auto* button = platform::GameObject::Create("Ok")->AddComponent<platform::gui::Button>();
  std::string calls;
  button->onClick.AddListener([&] { calls += "a"; });
  button->onClick.AddListener([&] {
    calls += "b";
    button->onClick.AddListener([&] { calls += "c"; });
  });
  button->onClick.AddListener(nullptr);  // an empty listener is not kept
  button->Click();
  EXPECT_EQ(calls, "ab");
  button->Click();
  EXPECT_EQ(calls, "ababc");

  // The two clicks so far added one c each, so the list is now a, b, c, c and this listener.
  button->onClick.AddListener([&] {
    calls += "!";
    button->onClick.RemoveAllListeners();
  });
  calls.clear();
  // During this click b adds a third c, which the running copy does not hold; the last listener
  // then empties the list.
  button->Click();
  EXPECT_EQ(calls, "abcc!") << "the run in progress finishes on its copy";
  button->Click();
  EXPECT_EQ(calls, "abcc!") << "cleared";
}

}  // namespace
