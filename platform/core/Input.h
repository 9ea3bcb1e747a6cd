#pragma once
// Touch and key input of the headless player. There is no touch screen:
// tests and the client executable feed fingers and keys, and the player loop
// turns what was fed into this frame's touches, with phases, at the start of
// every frame (its early-update phase), before any Update runs.
//
//   Input::TouchDown(0, {960, 540});   // next frame: touch 0 Began
//   driver.Step();
//   driver.Step();                     // Stationary
//   Input::TouchMove(0, {970, 540});   // next frame: Moved, deltaPosition (10, 0)
//   driver.Step();
//   Input::TouchUp(0);                 // next frame: Ended, then gone
//
// Touches are listed in the order their fingers went down. Positions are
// screen pixels, origin at the bottom left. A key fed with KeyDown reads as
// pressed down in exactly the next frame. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Result.h"

namespace platform {

enum class TouchPhase : int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  int32_t fingerId = 0;
  Vector2 position;
  // The move since the previous frame's position (zero when it began).
  Vector2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

// The keys the client reads, with the engine's values. Escape is the phone's
// back key; Tab and the Shift keys move between text fields.
enum class KeyCode : int32_t {
  None = 0,
  Backspace = 8,
  Tab = 9,
  Return = 13,
  Escape = 27,
  Space = 32,
  RightShift = 303,
  LeftShift = 304,
};

// One fed event, timed in seconds since the start of the run (InputScript).
struct TimedInput {
  enum class Kind { Down, Move, Up, Cancel, Key };
  double at = 0;
  Kind kind = Kind::Down;
  int32_t fingerId = 0;
  Vector2 position;
  KeyCode key = KeyCode::None;
  bool operator==(const TimedInput&) const = default;
};

class Input {
 public:
  // ---- This frame, as the game reads it.
  static int touchCount();
  // Throws std::out_of_range for an index outside 0..touchCount()-1.
  static Touch GetTouch(int index);
  static bool GetKeyDown(KeyCode key);
  // Held this frame: from the frame a KeyHold shows until a KeyRelease, and
  // in the one frame of a KeyDown.
  static bool GetKey(KeyCode key);

  // ---- What the next frame sees.
  // A finger already down is moved instead.
  static void TouchDown(int32_t fingerId, Vector2 position);
  // Ignored for a finger that is not down.
  static void TouchMove(int32_t fingerId, Vector2 position);
  // The touch reads Ended (Canceled) for one frame at its last position,
  // then is gone.
  static void TouchUp(int32_t fingerId);
  static void TouchCancel(int32_t fingerId);
  // The touch is gone at once, without an ended phase (what a lost finger
  // looks like to the game).
  static void TouchVanish(int32_t fingerId);
  static void KeyDown(KeyCode key);
  // The key goes down in the next frame (unless already held) and stays
  // held until KeyRelease; released, it is up from the next frame.
  static void KeyHold(KeyCode key);
  static void KeyRelease(KeyCode key);

  // Plays timed events: at the start of each frame, those whose time has
  // come (unscaled seconds since the clock was installed) are fed, in order;
  // an event for a finger already fed this frame waits for the next frame,
  // so a quick tap still shows Began and Ended in frames of their own.
  // Replaces a script already playing.
  static void Play(std::vector<TimedInput> script);
  // Whether a played script still has events to feed.
  static bool Playing();

  // Forgets touches, keys, fed events and the script. PlayerLoop::Reset does
  // the same, and GlobalState::Reset runs it.
  static void Reset();
};

// The text of a small input script, one event a line ("#" starts a comment):
//
//   <seconds> down <finger> <x> <y>
//   <seconds> move <finger> <x> <y>
//   <seconds> up <finger>
//   <seconds> cancel <finger>
//   <seconds> key escape|back|return|space|backspace|tab
//
// Times are seconds since the start of the run and may not go backwards.
// Text that is no such script gives an Error "line 3: ...".
Result<std::vector<TimedInput>> ParseInputScript(std::string_view text);

}  // namespace platform
