#include "platform/core/AsyncOperation.h"

#include <exception>
#include <string>

#include "platform/core/Log.h"

namespace platform {

namespace {
void Run(const std::function<void(AsyncOperation&)>& callback, AsyncOperation& op) {
  try {
    callback(op);
  } catch (const std::exception& e) {
    LogSink::Write(LogType::Error, std::string("AsyncOperation.completed: ") + e.what());
  } catch (...) {
    LogSink::Write(LogType::Error, "AsyncOperation.completed: unknown exception");
  }
}
}  // namespace

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
  if (!callback) return;
  if (done_) {
    Run(callback, *this);
    return;
  }
  completed_.push_back(std::move(callback));
}

void AsyncOperation::Finish() {
  if (done_) return;
  done_ = true;
  progress_ = 1;
  auto callbacks = std::move(completed_);
  completed_.clear();
  for (const auto& c : callbacks) Run(c, *this);
}

}  // namespace platform
