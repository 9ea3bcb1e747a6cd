#pragma once
// Frame time from an injectable clock. The player loop reads the clock once at
// the start of each frame; tests install a ManualClock and step it.

#include <chrono>
#include <cstdint>
#include <memory>

namespace platform {

class Clock {
 public:
  virtual ~Clock() = default;
  // Seconds on a monotonic scale.
  virtual double Now() const = 0;
};

class SteadyClock final : public Clock {
 public:
  double Now() const override {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
  }
};

class ManualClock final : public Clock {
 public:
  double Now() const override { return now_; }
  void Advance(double seconds) { now_ += seconds; }
  void Set(double seconds) { now_ = seconds; }

 private:
  double now_ = 0;
};

class Time {
 public:
  // Scaled seconds of the current frame; inside FixedUpdate, the fixed step.
  static double deltaTime();
  static double unscaledDeltaTime();
  // Scaled game time at the start of the current frame (fixed time inside FixedUpdate).
  static double time();
  static double unscaledTime();
  static double fixedTime();
  static double fixedDeltaTime();
  static void set_fixedDeltaTime(double seconds);
  static double timeScale();
  static void set_timeScale(double scale);
  // Real seconds since the clock was installed, read live.
  static double realtimeSinceStartup();
  static int64_t frameCount();
  static bool inFixedTimeStep();

  // Installs the clock the player loop reads; resets all frame time.
  static void SetClock(std::shared_ptr<Clock> clock);
  static Clock& clock();
};

}  // namespace platform
