#include "platform/core/PlayerLoop.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/core/Application.h"
#include "platform/core/World.h"

namespace platform {

void PlayerLoop::RunFrame() { World::Get().RunFrame(); }

int PlayerLoop::AddHook(LoopPhase phase, std::function<void()> hook) {
  return World::Get().AddHook(phase, std::move(hook));
}

void PlayerLoop::RemoveHook(int id) { World::Get().RemoveHook(id); }

void PlayerLoop::Reset() { World::Get().Reset(); }

int PlayerLoop::AddResetListener(std::function<void()> listener) {
  return World::Get().AddResetListener(std::move(listener));
}

void PlayerLoop::RemoveResetListener(int id) { World::Get().RemoveResetListener(id); }

void PlayerLoop::RunRealtime(const std::function<bool()>& keepRunning) {
  using clock = std::chrono::steady_clock;
  auto next = clock::now();
  while (keepRunning()) {
    RunFrame();
    int fps = Application::targetFrameRate > 0 ? Application::targetFrameRate : 60;
    next += std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / fps));
    auto now = clock::now();
    if (next > now)
      std::this_thread::sleep_until(next);
    else
      next = now;  // a slow frame does not make the next ones rush
  }
}

FixedStepDriver::FixedStepDriver(double frameSeconds) : frame_(frameSeconds), clock_(std::make_shared<ManualClock>()) {
  Time::SetClock(clock_);
}

FixedStepDriver::~FixedStepDriver() = default;

void FixedStepDriver::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    clock_->Advance(frame_);
    PlayerLoop::RunFrame();
  }
}

void FixedStepDriver::RunFor(double seconds) { Step(static_cast<int>(std::llround(seconds / frame_))); }

bool FixedStepDriver::RunUntil(const std::function<bool()>& pred, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    Step();
    if (pred()) return true;
  }
  return false;
}

}  // namespace platform
