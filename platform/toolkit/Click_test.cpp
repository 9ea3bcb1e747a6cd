/*
 * Drives Click, Press and OpenEventOnClickURL with simulated touches and compares the events the
 * stage records. Each test places an element under the touch point, taps or holds it, and reads
 * the list with Take, which leaves it empty for the next check.
 */
#include "platform/toolkit/Click.h"

#include <gtest/gtest.h>

#include "platform/toolkit/Label.h"
#include "platform/toolkit/testing/UIStage.h"

using namespace platform;
using namespace platform::toolkit;

namespace {

using V = std::vector<std::string>;
using ClickTest = uitest::UIStage;

// A press and a release one step apart, so that the camera sees both and makes a click of them.
void Tap(FixedStepDriver& driver, Vector2 at) {
  Input::TouchDown(0, at);
  driver.Step();
  Input::TouchUp(0);
  driver.Step();
}

TEST_F(ClickTest, AClickReportsEvenAnEmptyKeyThenShowsAndHidesInListOrder) {
  GameObject* go = Element("tab_btn", {960, 540}, {200, 100});
  GameObject* page = root->CreateChild("page");
  GameObject* other = root->CreateChild("other");
  page->SetActive(false);
  auto* click = go->AddComponent<Click>();
  // The null entry stands for an object that is gone: it is skipped and the rest of the list still
  // applies.
  click->activate = {page, nullptr};
  click->deactivate = {other};
  Tap(*driver, {960, 540});
  EXPECT_EQ(Take(), (V{"event   tab_btn"})) << "an empty key is still reported";
  EXPECT_TRUE(page->activeSelf());
  EXPECT_FALSE(other->activeSelf());

  click->evtKey = "open";
  click->arg = "2";
  click->activate.clear();
  click->deactivate.clear();
  Tap(*driver, {960, 540});
  EXPECT_EQ(Take(), (V{"event open 2 tab_btn"}));
}

TEST_F(ClickTest, PressReportsOnceEveryPeriodOfRealTimeWhileHeld) {
  GameObject* go = Element("fire_btn", {960, 540}, {200, 100});
  auto* press = go->AddComponent<Press>();
  press->pressKey = "fire";
  press->pressArg = "1";
  Input::TouchDown(0, {960, 540});
  driver->RunFor(1.0);
  Input::TouchUp(0);
  driver->Step();
  const auto reports = Take();
  // A report needs more than 0.2 s since the last one, so each may slip to the next frame and only
  // four may fit into the second.
  EXPECT_GE(reports.size(), 4u);
  EXPECT_LE(reports.size(), 5u) << "one second at 0.2 s gives five reports at most";
  EXPECT_EQ(reports.front(), "event fire 1 fire_btn");
  driver->RunFor(0.5);
  EXPECT_TRUE(Take().empty()) << "nothing once released";

  // durTime survives the release: a new press reports on its first frame.
  Input::TouchDown(0, {960, 540});
  driver->Step();
  EXPECT_EQ(Take().size(), 1u);
}

TEST_F(ClickTest, ALinkOfTheLabelUnderTheTouchIsReportedWhenItIsAnEventObject) {
  // "go" prints from x -100 to 0 (10 units a character at font size 20), the
  // link covers its second half: the characters 5 to 9.
  GameObject* go = Element("link", {960, 540}, {200, 40});
  auto* label = go->AddComponent<Label>();
  label->width = 200;
  label->height = 40;
  go->AddComponent<OpenEventOnClickURL>();
  // The element is centred at x 960, so a tap at 925 is at -35, inside "here!" from -50 to 0, and
  // one at 870 is at -90, inside "look". The number 7 has to arrive as plain text.
  struct Case {
    const char* name;
    std::string text;
    Vector2 tap;
    V reports;
  } cases[] = {
      {"on the link",
       "[u]look[/u] [url={\"evtKey\":\"item\",\"arg\":7}]here![/url]",
       {925, 550},
       {"event item 7 link"}},
      {"beside the link", "[u]look[/u] [url={\"evtKey\":\"item\",\"arg\":7}]here![/url]", {870, 550}, {}},
      {"a link that is no event object", "[url=http://x]linklinklink[/url]", {870, 550}, {}},
      {"a link with one key only", "[url={\"evtKey\":\"item\"}]linklinklink[/url]", {870, 550}, {}},
  };
  for (const auto& c : cases) {
    label->set_text(c.text);
    Tap(*driver, c.tap);
    EXPECT_EQ(Take(), c.reports) << c.name;
  }
  // The component stays on the object, so the tap still reaches OnClick, which must cope with
  // finding no label.
  Object::DestroyImmediate(label);
  Tap(*driver, {925, 550});
  EXPECT_TRUE(Take().empty()) << "without a label nothing is reported";
}

}  // namespace
