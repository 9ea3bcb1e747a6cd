#pragma once
// The engine's log sink. Safe to call from any thread: the game-server
// client logs from socket pool threads while the main thread logs frames.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

class Object;

enum class LogType { Log = 0, Warning = 1, Error = 2 };

struct LogRecord {
  LogType type = LogType::Log;
  std::string text;
  // Name and instance id of the context object, captured when the line was
  // written (the object may be gone by the time a listener reads it).
  std::string contextName;
  int64_t contextId = 0;
};

using LogListener = std::function<void(const LogRecord&)>;

class LogSink {
 public:
  // Writes one line. A context object must only be given on the main thread.
  static void Write(LogType type, std::string_view text, const Object* context = nullptr);

  // Listeners run under the sink's lock, in the writing thread; keep them short
  // and never log from inside one.
  static int AddListener(LogListener listener);
  static void RemoveListener(int id);

  // Console output (stdout for lines, stderr for warnings and errors); on by default.
  static void SetConsoleOutput(bool on);
  // Every line to stdout, warnings and errors too (for a player whose whole
  // log is one stream); off by default.
  static void SetConsoleStdoutOnly(bool on);

  static std::string_view TypeName(LogType type);
};

}  // namespace platform
