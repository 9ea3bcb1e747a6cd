/*
 * Sends each log line to the console and then to the registered listeners, from whichever thread
 * writes it. One mutex guards the listener list and the console switches, and it stays locked
 * while a line is printed and handed out, so lines from different threads do not mix and the
 * listeners see them one at a time.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/core/Object.h"

namespace platform {
namespace {

struct SinkState {
  std::mutex mutex;
  std::vector<std::pair<int, LogListener>> listeners;
  int nextId = 1;
  bool console = true;
  bool stdoutOnly = false;
};

SinkState& State() {
  static SinkState* state = new SinkState();  // outlives every static that logs at exit
  return *state;
}

}  // namespace

std::string_view LogSink::TypeName(LogType type) {
  switch (type) {
    case LogType::Log: return "Log";
    case LogType::Warning: return "Warning";
    case LogType::Error: return "Error";
  }
  // Reached only for a value outside the enum, which is then named like a plain line.
  return "Log";
}

void LogSink::Write(LogType type, std::string_view text, const Object* context) {
  LogRecord record;
  record.type = type;
  record.text.assign(text);
  // The object is read before the lock is taken, so the mutex does not protect it.
  if (context != nullptr) {
    record.contextName = context->name();
    record.contextId = context->GetInstanceID();
  }
  SinkState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.console) {
    FILE* out = type == LogType::Log || s.stdoutOnly ? stdout : stderr;
    if (record.contextName.empty()) {
      // The text is a view that need not end in a null character, so its length is passed along.
      std::fprintf(out, "[%s] %.*s\n", TypeName(type).data(), static_cast<int>(text.size()), text.data());
    } else {
      std::fprintf(out, "[%s] %.*s (%s)\n", TypeName(type).data(), static_cast<int>(text.size()), text.data(),
                   record.contextName.c_str());
    }
    std::fflush(out);
  }
  // The mutex is not recursive: a listener that logs, or adds or removes a listener, would block
  // on it.
  for (auto& [id, listener] : s.listeners) listener(record);
}

int LogSink::AddListener(LogListener listener) {
  SinkState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  // Ids start at 1 and are not reused, so an old id cannot remove a newer listener.
  int id = s.nextId++;
  s.listeners.emplace_back(id, std::move(listener));
  return id;
}

void LogSink::RemoveListener(int id) {
  SinkState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  std::erase_if(s.listeners, [id](const auto& entry) { return entry.first == id; });
}

void LogSink::SetConsoleStdoutOnly(bool on) {
  SinkState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.stdoutOnly = on;
}

void LogSink::SetConsoleOutput(bool on) {
  SinkState& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.console = on;
}

}  // namespace platform
