#pragma once
// An engine operation that finishes over later frames (a scene load or
// unload): its progress, whether it is done, and callbacks for its end.
// Whoever started it holds it as a shared_ptr; the engine keeps it until it
// is done. Main thread only.

#include <functional>
#include <vector>

namespace platform {

class AsyncOperation {
 public:
  // 0 when started, rising while the work goes on, 1 once done.
  float progress() const { return progress_; }
  bool isDone() const { return done_; }

  // Runs when the operation is done, in the frame phase that finishes it
  // (at once when it is done already). An exception is logged.
  void OnCompleted(std::function<void(AsyncOperation&)> callback);

  // The engine's side.
  void SetProgress(float p) { progress_ = p; }
  void Finish();

 private:
  float progress_ = 0;
  bool done_ = false;
  std::vector<std::function<void(AsyncOperation&)>> completed_;
};

}  // namespace platform
