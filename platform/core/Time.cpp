/*
 * Gives static access to the time state held by World, which RunFrame advances;
 * realtimeSinceStartup reads the clock at the call, so it also moves within a frame.
 */
#include "platform/core/Time.h"

#include "platform/core/World.h"

namespace platform {

namespace {
World::TimeState& T() { return World::Get().time(); }
}  // namespace

double Time::deltaTime() { return T().inFixed ? T().fixedDelta : T().delta; }
double Time::unscaledDeltaTime() { return T().unscaledDelta; }
double Time::time() { return T().inFixed ? T().fixedTime : T().time; }
double Time::unscaledTime() { return T().unscaledTime; }
double Time::fixedTime() { return T().fixedTime; }
double Time::fixedDeltaTime() { return T().fixedDelta; }
// A value that is not above zero, NaN included, leaves the step as it was.
void Time::set_fixedDeltaTime(double seconds) { T().fixedDelta = seconds > 0 ? seconds : T().fixedDelta; }
double Time::timeScale() { return T().timeScale; }
// A negative scale becomes 0: game time stops and does not run backwards.
void Time::set_timeScale(double scale) { T().timeScale = scale < 0 ? 0 : scale; }
double Time::realtimeSinceStartup() { return T().clock->Now() - T().startReal; }
int64_t Time::frameCount() { return T().frameCount; }
bool Time::inFixedTimeStep() { return T().inFixed; }
void Time::SetClock(std::shared_ptr<Clock> clock) { World::Get().InstallClock(std::move(clock)); }
Clock& Time::clock() { return *T().clock; }

}  // namespace platform
