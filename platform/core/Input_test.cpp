/*
 * Feeds touches, keys and scripted events into the process-wide input state, advances a fixed-step
 * driver and checks what game code would then read. A fed event becomes visible only at the next
 * Step, so the tests go feed, Step, read. Further tests cover the parser that turns script text
 * into timed events, and the names given to layers. The fixtures reset the global state before and
 * after each test because input and layer names would otherwise leak from one test to the next;
 * the parser test works on returned values alone and needs no fixture.
 */
#include "platform/core/Input.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/GlobalState.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Screen.h"

using namespace platform;

namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reset comes before the driver is built, so the driver starts on clean state. Its 0.1 s
    // step puts the frames at t = 0.1, 0.2 and so on, which the script test relies on.
    GlobalState::Reset();
    driver_ = std::make_unique<FixedStepDriver>(0.1);
  }
  // Runs before the fixture's members are destroyed, so the driver is still alive during this
  // reset.
  void TearDown() override { GlobalState::Reset(); }

  // "finger:phase@x,y" for every touch of this frame.
  static std::string Frame() {
    // Indexed by the numeric value of the phase: the order here must match the enum, and a phase
    // value above 4 would read past the end.
    static const char* names[] = {"Began", "Moved", "Stationary", "Ended", "Canceled"};
    std::string s;
    for (int i = 0; i < Input::touchCount(); ++i) {
      const Touch t = Input::GetTouch(i);
      if (!s.empty()) s += " ";
      // The casts to int drop fractions, so a move of less than a pixel may not show in this text;
      // the tests that use it feed whole pixels.
      s += std::to_string(t.fingerId) + ":" + names[static_cast<int>(t.phase)] + "@" +
           std::to_string(static_cast<int>(t.position.x)) + "," + std::to_string(static_cast<int>(t.position.y));
    }
    return s;
  }

  std::unique_ptr<FixedStepDriver> driver_;
};

TEST_F(InputTest, FedFingersBecomeThisFramesTouchesWithPhases) {
  // The rows are one continuing sequence, each starting from the fingers the row before left
  // behind. Reordering or removing a row changes what the later ones should expect.
  struct Step {
    std::function<void()> feed;
    std::string expected;
  } steps[] = {
      {[] {
         Input::TouchDown(0, {100, 200});
       },
       "0:Began@100,200"},
      {[] {}, "0:Stationary@100,200"},
      {[] {
         Input::TouchMove(0, {110, 200});
       },
       "0:Moved@110,200"},
      {[] {
         // Moving to the position the finger already has counts as no move, so the phase is
         // Stationary and not Moved.
         Input::TouchMove(0, {110, 200});
       },
       "0:Stationary@110,200"},
      {[] {
         // A second finger leaves the first one's entry in place, and the two are listed side by
         // side with their own phases.
         Input::TouchDown(1, {5, 5});
       },
       "0:Stationary@110,200 1:Began@5,5"},
      {[] { Input::TouchUp(0); }, "0:Ended@110,200 1:Stationary@5,5"},
      {[] { Input::TouchCancel(1); }, "1:Canceled@5,5"},
      {[] {}, ""},
      {[] {
         Input::TouchMove(3, {1, 1});
       },
       ""},
      {[] {
         Input::TouchDown(2, {7, 8});
       },
       "2:Began@7,8"},
      {[] { Input::TouchVanish(2); }, ""},
  };
  int n = 0;
  for (const auto& s : steps) {
    s.feed();
    driver_->Step();
    EXPECT_EQ(Frame(), s.expected) << "step " << n++;
  }
}

TEST_F(InputTest, DeltaIsTheMoveSinceTheLastFrame) {
  Input::TouchDown(0, {10, 10});
  driver_->Step();
  // A new touch has no earlier frame to compare with, so its delta is zero and not its distance
  // from the origin.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{0, 0}));
  Input::TouchMove(0, {13, 6});
  driver_->Step();
  // From (10, 10) to (13, 6) gives 13 - 10 = 3 and 6 - 10 = -4.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{3, -4}));
  // A frame without a feed must bring the delta back to zero; keeping the old one would make a
  // resting finger go on dragging.
  driver_->Step();
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{0, 0}));
  // One finger is down, so 0 is the only valid index; both neighbours must throw.
  EXPECT_THROW(Input::GetTouch(1), std::out_of_range);
  EXPECT_THROW(Input::GetTouch(-1), std::out_of_range);
}

TEST_F(InputTest, AKeyIsDownForExactlyTheNextFrame) {
  Input::KeyDown(KeyCode::Escape);
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape)) << "not before the frame";
  driver_->Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Return));
  // No release is fed: the press runs out by itself after its one frame.
  driver_->Step();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
}

TEST_F(InputTest, AHeldKeyIsDownOnceAndHeldUntilReleased) {
  Input::KeyHold(KeyCode::LeftShift);
  driver_->Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::LeftShift));
  EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
  Input::KeyHold(KeyCode::LeftShift);  // already held: no second press
  driver_->Step();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::LeftShift));
  EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift));
  EXPECT_FALSE(Input::GetKey(KeyCode::RightShift));
  Input::KeyRelease(KeyCode::LeftShift);
  EXPECT_TRUE(Input::GetKey(KeyCode::LeftShift)) << "up only from the next frame";
  driver_->Step();
  EXPECT_FALSE(Input::GetKey(KeyCode::LeftShift));
  // A plain press is held in its one frame only.
  Input::KeyDown(KeyCode::Tab);
  driver_->Step();
  EXPECT_TRUE(Input::GetKey(KeyCode::Tab));
  driver_->Step();
  EXPECT_FALSE(Input::GetKey(KeyCode::Tab));
  Input::KeyHold(KeyCode::RightShift);
  driver_->Step();
  // Takes effect at once, with no Step in between, unlike KeyRelease above.
  Input::Reset();
  EXPECT_FALSE(Input::GetKey(KeyCode::RightShift));
}

TEST_F(InputTest, ResetOfTheLoopForgetsTouchesAndTheScript) {
  Input::TouchDown(0, {1, 1});
  // Due at 5 s while only one 0.1 s frame runs, so the script is still waiting when the loop is
  // reset.
  Input::Play({{5.0, TimedInput::Kind::Key, 0, {}, KeyCode::Escape}});
  driver_->Step();
  ASSERT_EQ(Input::touchCount(), 1);
  // Resets the loop and not Input directly: input has to be cleared along with it.
  PlayerLoop::Reset();
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::Playing());
  // The fixture's driver was built before the reset, so a fresh one drives the loop from here.
  FixedStepDriver again(0.1);
  Input::TouchDown(4, {2, 2});
  again.Step();
  EXPECT_EQ(Frame(), "4:Began@2,2") << "a feed after the reset works again";
}

TEST_F(InputTest, AScriptFeedsItsEventsWhenTheirTimeComesOneAFingerAFrame) {
  auto parsed = ParseInputScript(
      "# a tap, a key and a quick double event\n"
      "0.25 down 0 960 540\n"
      "0.25 up 0\n"
      "0.3 key back\n");
  ASSERT_TRUE(parsed) << parsed.error();
  Input::Play(*parsed);
  std::vector<std::string> frames;
  for (int i = 0; i < 5; ++i) {
    // Both finger events are due at 0.25, so the frame at 0.3 is the first to reach them. It takes
    // only the down; the up of the same finger waits for the frame at 0.4, otherwise the tap would
    // begin and end unseen. The key is seen in that frame too, read as Escape because "back" is
    // another name for it.
    driver_->Step();
    frames.push_back(Frame() + (Input::GetKeyDown(KeyCode::Escape) ? " back" : ""));
  }
  // Frames at t = 0.1 .. 0.5 (unscaled time since the clock was installed).
  EXPECT_EQ(frames, (std::vector<std::string>{"", "", "0:Began@960,540", "0:Ended@960,540 back", ""}));
  EXPECT_FALSE(Input::Playing());
}

TEST(InputScriptTest, ParsesEventsAndNamesTheBadLine) {
  auto ok =
      ParseInputScript("1 down 2 3.5 4\n  1.5 move 2 5 6 # drag\n2 up 2\n2 cancel 1\n3 key escape\n3 key tab\n\n");
  ASSERT_TRUE(ok) << ok.error();
  // Equal times are accepted, as the pairs at 2 and 3 seconds show; only a step backwards is an
  // error. Indentation, trailing comments and blank lines leave no event behind.
  const std::vector<TimedInput> expected = {
      {1.0, TimedInput::Kind::Down, 2, {3.5f, 4}},
      {1.5, TimedInput::Kind::Move, 2, {5, 6}},
      {2.0, TimedInput::Kind::Up, 2, {}},
      {2.0, TimedInput::Kind::Cancel, 1, {}},
      {3.0, TimedInput::Kind::Key, 0, {}, KeyCode::Escape},
      {3.0, TimedInput::Kind::Key, 0, {}, KeyCode::Tab},
  };
  EXPECT_EQ(*ok, expected);

  // Messages are compared in full, so rewording one means changing it here too. Comment lines
  // count towards the line number, and surplus words are refused just like missing ones, as in "1
  // up 0 0".
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"x down 0 1 1", "line 1: the time \"x\" is not a number of seconds"},
      {"-1 down 0 1 1", "line 1: the time \"-1\" is not a number of seconds"},
      {"1 down 0 1 1\n0.5 up 0", "line 2: the time goes backwards"},
      {"1", "line 1: no event after the time"},
      {"1 down 0 1", "line 1: \"down\" needs a finger number and x y in pixels"},
      {"1 move -1 1 1", "line 1: \"move\" needs a finger number and x y in pixels"},
      {"1 up", "line 1: \"up\" needs a finger number"},
      {"1 up 0 0", "line 1: \"up\" needs a finger number"},
      {"1 key", "line 1: \"key\" needs one key name"},
      {"1 key home", "line 1: unknown key \"home\" (escape, back, return, space, backspace, tab)"},
      {"# fine\n1 tap 0", "line 2: unknown event \"tap\" (down, move, up, cancel, key)"},
  };
  for (const auto& c : cases) {
    auto r = ParseInputScript(c.text);
    // Stops the test if a bad script was accepted, since the next line needs a failed result to
    // read the error from.
    ASSERT_FALSE(r) << c.text;
    EXPECT_EQ(r.error().message(), c.error) << c.text;
  }
}

class LayerMaskTest : public ::testing::Test {
 protected:
  void SetUp() override { GlobalState::Reset(); }
  void TearDown() override { GlobalState::Reset(); }
};

TEST_F(LayerMaskTest, ProjectLayersAreNamedBesideTheBuiltInOnes) {
  EXPECT_EQ(LayerMask::NameToLayer("Grid"), -1);
  // The lowest and highest layers this test names are 8 and 31; the table below tries numbers on
  // both sides of them.
  EXPECT_TRUE(LayerMask::SetLayerName(8, "Grid"));
  EXPECT_TRUE(LayerMask::SetLayerName(31, "Last"));
  struct Case {
    int layer;
    const char* name;
    bool accepted;
  } refused[] = {
      {5, "Mine", false},   // built-in
      {7, "Mine", false},   // reserved
      {32, "Mine", false},  // no such layer
      {9, "Grid", false},   // taken by 8
      {9, "UI", false},     // a built-in name
  };
  // The refused calls must also change nothing: the lookups below still find "Grid" at 8 and "UI"
  // at 5.
  for (const auto& c : refused) EXPECT_EQ(LayerMask::SetLayerName(c.layer, c.name), c.accepted) << c.layer;
  EXPECT_EQ(LayerMask::NameToLayer("Grid"), 8);
  EXPECT_EQ(LayerMask::NameToLayer("Last"), 31);
  EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
  EXPECT_EQ(LayerMask::NameToLayer(""), -1);
  EXPECT_EQ(LayerMask::LayerToName(8), "Grid");
  EXPECT_EQ(LayerMask::LayerToName(2), "Ignore Raycast");
  EXPECT_EQ(LayerMask::LayerToName(9), "");
  // A mask has one bit per layer, so layer 8 gives 1 << 8 = 256.
  EXPECT_EQ(LayerMask::GetMask("Grid"), 1 << 8);
  EXPECT_TRUE(LayerMask::SetLayerName(8, "")) << "an empty name frees the layer";
  EXPECT_EQ(LayerMask::NameToLayer("Grid"), -1);
  GlobalState::Reset();
  EXPECT_EQ(LayerMask::NameToLayer("Last"), -1) << "the global reset forgets the project's names";
}

}  // namespace
