/*
 * Plays scripted touches to the component frame by frame and compares what its callbacks wrote
 * down. Step feeds the input, raises the frame number and then runs the driver, so each line
 * carries the frame in which the callback came. The tests cover the order of statuses, the
 * positions handed over, the edges of the rectangle and the reset.
 */
#include "platform/toolkit/UIRectOnClick.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/toolkit/testing/UIStage.h"

using namespace platform;
using namespace platform::toolkit;

namespace {

// The array is indexed by the enum's value, so its order must follow PressStatus.
const char* Name(PressStatus s) {
  static const char* names[] = {"None", "Press", "Click", "LongPress", "Drag"};
  return names[static_cast<int>(s)];
}

// Casting to int drops fractions, and z is left out; 412.5 is written as 412.
std::string Text(Vector3 v) { return std::to_string(int(v.x)) + "," + std::to_string(int(v.y)); }

// A 200 x 100 rectangle at the middle of the screen; every callback is
// written down as "frame status now last press" or "frame move now".
class UIRectOnClickTest : public uitest::UIStage {
 protected:
  // The stage must be set up first, because the rectangle is created under its root. The area
  // holds half sizes, so {100, 50} makes 200 x 100.
  void SetUp() override {
    UIStage::SetUp();
    GameObject* go = root->CreateChild("rect");
    rect = go->AddComponent<UIRectOnClick>();
    rect->Init(
        [this](PressStatus s, Vector3 now, Vector3 last, Vector3 press) {
          seen.push_back(std::to_string(frame) + " " + Name(s) + " " + Text(now) + " " + Text(last) + " " +
                         Text(press));
        },
        [this](Vector3 now) { moves.push_back(std::to_string(frame) + " move " + Text(now)); }, {100, 50});
  }
  // An empty feed leaves the input as it was, which is how a finger is held for a frame. The
  // number goes up before the driver runs, so the first step reports frame 1.
  void Step(std::function<void()> feed = {}) {
    if (feed) feed();
    ++frame;
    driver->Step();
  }
  // Cuts each line at its second space: "1 Press 960,540 0,0 0,0" becomes "1 Press".
  std::vector<std::string> Statuses() const {
    std::vector<std::string> out;
    for (const auto& s : seen) out.push_back(s.substr(0, s.find(' ', s.find(' ') + 1)));
    return out;
  }

  UIRectOnClick* rect = nullptr;
  int frame = 0;
  std::vector<std::string> seen;
  std::vector<std::string> moves;
};

using V = std::vector<std::string>;

// A frame lasts 0.05 s: a press in frame 1 released in frame 4 was held for 0.15 s and is a click,
// while in frame 5 it has reached 0.2 s and is not.
TEST_F(UIRectOnClickTest, GestureTable) {
  auto down = [](Vector2 p) { return [p] { Input::TouchDown(0, p); }; };
  auto move = [](Vector2 p) { return [p] { Input::TouchMove(0, p); }; };
  auto up = [] { return [] { Input::TouchUp(0); }; };
  auto hold = [] { return std::function<void()>{}; };
  struct Case {
    const char* name;
    std::vector<std::function<void()>> frames;  // what is fed before each frame
    V statuses;                                 // "frame status"
  };
  // In the cancelled case the touch is still present in frame 5, after 0.2 s, so it turns into a
  // LongPress; only in frame 6, with no touch left, does it go to None.
  const std::vector<Case> cases = {
      {"a tap: Press, then Click and None in one frame", {down({960, 540}), up()}, {"1 Press", "2 Click", "2 None"}},
      {"released at exactly 0.15 s: still a click",
       {down({960, 540}), hold(), hold(), up()},
       {"1 Press", "4 Click", "4 None"}},
      {"released at 0.2 s: straight to None", {down({960, 540}), hold(), hold(), hold(), up()}, {"1 Press", "5 None"}},
      {"held past 0.15 s: a long press, released to None",
       {down({960, 540}), hold(), hold(), hold(), hold(), up()},
       {"1 Press", "5 LongPress", "6 None"}},
      {"a move in a long press: Drag then LongPress in one frame",
       {down({960, 540}), hold(), hold(), hold(), hold(), move({980, 540}), up()},
       {"1 Press", "5 LongPress", "6 Drag", "6 LongPress", "7 None"}},
      {"sliding in from outside presses once inside",
       {down({500, 540}), move({700, 540}), move({960, 540}), up()},
       {"3 Press", "4 Click", "4 None"}},
      {"a vanished touch counts as released",
       {down({960, 540}), [] { Input::TouchVanish(0); }},
       {"1 Press", "2 Click", "2 None"}},
      {"a cancelled touch counts as held in its last frame",
       {down({960, 540}), hold(), hold(), hold(), [] { Input::TouchCancel(0); }},
       {"1 Press", "5 LongPress", "6 None"}},
      {"a touch that began outside never counts", {down({100, 100}), up()}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    seen.clear();
    frame = 0;
    rect->ResetStatus();
    // The reset may itself report None, which does not belong to the case.
    seen.clear();
    for (const auto& f : c.frames) Step(f);
    // Extra frames let late switches arrive, such as the None after a cancelled touch, and would
    // show any unwanted ones.
    Step();
    Step();
    EXPECT_EQ(Statuses(), c.statuses);
    EXPECT_EQ(rect->status, PressStatus::None);
  }
}

TEST_F(UIRectOnClickTest, CallbacksSeeThePositionsBeforeTheSwitchAndEveryMove) {
  Step([] { Input::TouchDown(0, {960, 540}); });
  Step([] { Input::TouchUp(0); });
  Step();
  Step([] { Input::TouchDown(0, {1000, 560}); });
  // Now and last are equal because a beginning touch sets lastPos to nowPos. The press point is
  // replaced only after the callback, hence 960,540 from the first gesture.
  EXPECT_EQ(seen.back(), "4 Press 1000,560 1000,560 960,540")
      << "the press vector still holds the previous gesture's press point";
  Step([] { Input::TouchMove(0, {1010, 560}); });
  // Frame 4 reports no move although the finger came down elsewhere, since a beginning touch
  // aligns both positions.
  EXPECT_EQ(moves, (V{"5 move 1010,560"})) << "moves are reported in Press too";
  // A move during Press leaves the press point alone; only entering Press or Drag sets it.
  EXPECT_EQ(rect->pressPos, Vector3(1000, 560, 0));
}

TEST_F(UIRectOnClickTest, InsideExcludesTheLowerEdgeAndIncludesTheUpper) {
  // A square screen whose pixels map to world units without rounding, so
  // the edges are met exactly: screen (512, 512) is the origin.
  Screen::width = 1024;
  Screen::height = 1024;
  // The orthographic size is half the visible height, so 1024 units cover 1024 pixels, one unit a
  // pixel. Screen x 412 is then local -100, which is out, and 612 is local 100, which is in.
  root->transform()->Find("Camera")->gameObject()->GetComponent<render::Camera>()->orthographicSize = 512;
  Step([] { Input::TouchDown(0, {0, 0}); });  // gives the UI camera its current camera
  struct Case {
    Vector3 screen;
    bool inside;
  } cases[] = {
      {{412, 512, 0}, false}, {{412.5f, 512, 0}, true}, {{612, 512, 0}, true},     {{612.5f, 512, 0}, false},
      {{512, 462, 0}, false}, {{512, 562, 0}, true},    {{512, 562.5f, 0}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(rect->Inside(c.screen), c.inside) << Text(c.screen);
  // With the rectangle moved 100 to the right, screen x 712 is local 712 - 512 - 100 = 100, the
  // included edge, and 412.5 is local -199.5.
  rect->transform()->set_localPosition({100, 0, 0});
  EXPECT_TRUE(rect->Inside({712, 512, 0})) << "the test is in the component's local space";
  EXPECT_FALSE(rect->Inside({412.5f, 512, 0}));
  EXPECT_TRUE(log.Contains("pos2:(100.0, 0.0, -100.0)"));
}

TEST_F(UIRectOnClickTest, ResetStatusReportsNoneOnlyFromAnotherStatus) {
  rect->ResetStatus();
  EXPECT_TRUE(seen.empty());
  Step([] { Input::TouchDown(0, {960, 540}); });
  // No step runs in between, so the None carries the same frame number as the Press.
  rect->ResetStatus();
  EXPECT_EQ(Statuses(), (V{"1 Press", "1 None"}));
}

}  // namespace
