#include "boot/StallTimer.h"

#include "platform/core/Time.h"

platform::Routine WaitWithStallTimer(std::shared_ptr<platform::WebRequest> request, double stallSeconds) {
  double stalled = 0;
  float progress = request->downloadProgress();
  while (!request->isDone() && !request->isNetworkError()) {
    co_await platform::NextFrame{};
    const double dt = platform::Time::deltaTime();
    if (dt > 0) stalled += dt;
    if (request->downloadProgress() != progress) {
      progress = request->downloadProgress();
      stalled = 0;
    }
    if (stalled >= stallSeconds) break;
  }
}
