/*
 * Registers a listener with the log sink for as long as the object lives and stores a copy of each
 * record it receives. Records may arrive from any thread that logs, so a mutex guards the list,
 * and the queries work on a copy taken under it.
 */
#pragma once
// Collects what reaches the log sink while it lives; for tests and tools.

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Log.h"

namespace platform {

class LogCapture {
 public:
  explicit LogCapture(bool quietConsole = true) : quiet_(quietConsole) {
    if (quiet_) LogSink::SetConsoleOutput(false);
    id_ = LogSink::AddListener([this](const LogRecord& r) {
      std::lock_guard<std::mutex> lock(mutex_);
      records_.push_back(r);
    });
  }
  ~LogCapture() {
    // Must come before the members die, as the listener writes to them. Removal takes the sink's
    // lock, so it waits for a line being delivered on another thread.
    LogSink::RemoveListener(id_);
    if (quiet_) LogSink::SetConsoleOutput(true);
  }
  // The registered listener holds this object's address, so a copy would not receive any lines of
  // its own.
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogRecord> records() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return records_;
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const auto& r : records()) out.push_back(r.text);
    return out;
  }
  bool Contains(std::string_view part) const {
    // Searches a copy, so logging threads are held up only while it is made.
    auto all = records();
    return std::any_of(all.begin(), all.end(),
                       [&](const LogRecord& r) { return r.text.find(part) != std::string::npos; });
  }
  // A line of that type holding `part`.
  bool Contains(LogType type, std::string_view part) const {
    auto all = records();
    return std::any_of(all.begin(), all.end(),
                       [&](const LogRecord& r) { return r.type == type && r.text.find(part) != std::string::npos; });
  }
  size_t size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return records_.size();
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    records_.clear();
  }

 private:
  bool quiet_;
  int id_ = 0;
  mutable std::mutex mutex_;
  std::vector<LogRecord> records_;
};

}  // namespace platform
