#pragma once
// The frame. One call of RunFrame does, in this order:
//
//   1. time: frame count, scaled and unscaled delta, game time
//   2. early-update hooks (platform services polled once per frame: web
//      requests, input)
//   3. Start of components that have not started yet
//   4. fixed steps: as many FixedUpdate passes as fixed time lags game time
//   5. Start of components added during the fixed steps
//   6. Update
//   7. routines resumed after update (next frame, seconds, real-time
//      seconds, wait-until, routines started for the next frame)
//   8. LateUpdate
//   9. render hooks (camera rendering and image effects)
//  10. routines waiting for the end of the frame
//  11. deferred destroys
//  12. scene loads that completed
//
// Every phase walks the behaviours in the order they were added.

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Time.h"

namespace platform {

enum class LoopPhase { EarlyUpdate, Render };

class PlayerLoop {
 public:
  static void RunFrame();

  // A hook runs once per frame in its phase, in the order hooks were added.
  static int AddHook(LoopPhase phase, std::function<void()> hook);
  static void RemoveHook(int id);

  // Runs frames in real time, pacing them to Application::targetFrameRate
  // (60 when unset), until keepRunning returns false.
  static void RunRealtime(const std::function<bool()>& keepRunning);

  // Destroys every object and scene, stops every routine, drops the hooks and
  // restores the default clock and time settings: the world's part of
  // GlobalState::Reset, which tests call instead. For shutdown.
  static void Reset();
  // Runs at the start of every Reset, before any object is destroyed, for
  // services outside the core that own engine objects (loaded bundles).
  // Listeners stay registered across resets.
  static int AddResetListener(std::function<void()> listener);
  static void RemoveResetListener(int id);
};

// Drives the loop on a manual clock with a fixed frame length.
class FixedStepDriver {
 public:
  explicit FixedStepDriver(double frameSeconds = 1.0 / 60.0);
  ~FixedStepDriver();
  void Step(int frames = 1);
  // Frames until `seconds` of clock time have passed (rounded to whole frames).
  void RunFor(double seconds);
  // Steps until pred() holds (checked after each frame); false after maxFrames.
  [[nodiscard]] bool RunUntil(const std::function<bool()>& pred, int maxFrames = 100000);
  double frameSeconds() const { return frame_; }
  ManualClock& clock() { return *clock_; }

 private:
  double frame_;
  std::shared_ptr<ManualClock> clock_;
};

}  // namespace platform
