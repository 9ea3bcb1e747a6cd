#include "lua_host/net/HeartBeatService.h"

namespace Quellnet {

HeartBeatService::HeartBeatService(int intervalMs) : interval(intervalMs) {}

HeartBeatService::~HeartBeatService() { stop(); }

void HeartBeatService::start() {
  if (interval < 1000 || timer_.joinable()) return;
  timeout = 0;
  lastTime_.store(Now());
  timer_ = std::thread([this] {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!cv_.wait_for(lock, std::chrono::milliseconds(interval), [this] { return stopping_; }))
      needSendHeartBeat.store(true);
  });
}

void HeartBeatService::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  cv_.notify_all();
  if (timer_.joinable() && timer_.get_id() != std::this_thread::get_id()) timer_.join();
}

void HeartBeatService::resetTimeout() { lastTime_.store(Now()); }

int HeartBeatService::computeTimeout() {
  timeout = static_cast<int>(Now() - lastTime_.load());
  return timeout;
}

}  // namespace Quellnet
