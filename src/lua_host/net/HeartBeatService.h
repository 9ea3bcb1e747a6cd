#pragma once
// The client's heartbeat: a timer thread that only raises a flag every
// interval; the main thread's poll sends the heartbeat and checks the
// silence (more than twice the interval since the last heartbeat or data
// package from the server ends the connection).

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace Quellnet {

class HeartBeatService {
 public:
  explicit HeartBeatService(int intervalMs);
  ~HeartBeatService();
  HeartBeatService(const HeartBeatService&) = delete;
  HeartBeatService& operator=(const HeartBeatService&) = delete;

  // Starts the timer when the interval is at least 1000 ms.
  void start();
  // Stops and joins the timer thread. Never called from that thread.
  void stop();
  // A heartbeat or data package came in (socket thread).
  void resetTimeout();

  // Main thread: takes the flag the timer raised.
  [[nodiscard]] bool takeDue() { return needSendHeartBeat.exchange(false); }
  // Main thread: the whole milliseconds since the last reset, kept as timeout.
  int computeTimeout();
  bool running() const { return timer_.joinable(); }

  std::atomic<bool> needSendHeartBeat{false};
  const int interval;  // milliseconds
  int timeout = 0;     // main thread: milliseconds since the last reset, at the last heartbeat

 private:
  using Clock = std::chrono::steady_clock;
  static int64_t Now() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count();
  }
  std::atomic<int64_t> lastTime_{0};
  std::thread timer_;
  std::mutex mutex_;
  std::condition_variable cv_;
  bool stopping_ = false;
};

}  // namespace Quellnet
