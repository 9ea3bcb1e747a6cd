#pragma once
// The log gate. Every log line of the client goes through it, and it writes
// only while the logging switch is on. The switch is read with one relaxed
// atomic load and no lock: socket threads log through here too. A closed gate
// converts and formats nothing, so keep formatting inside the call
// (LogFormat) rather than building the text before it.

#include <atomic>
#include <string_view>
#include <type_traits>

#include "platform/core/DebugDraw.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Text.h"

// The logging switch. The start-up driver exposes it as Engine::IS_DEBUG; it
// lives here so that the gate needs nothing above the settings layer.
struct LogSwitch {
  static inline std::atomic<bool> IS_DEBUG{true};
  static bool IsOn() { return IS_DEBUG.load(std::memory_order_relaxed); }

 private:
  static void ResetToStart() { IS_DEBUG.store(true, std::memory_order_relaxed); }
  static inline const bool resetRegistered_ = platform::GlobalState::Register("LogSwitch", &ResetToStart);
};

class Debug {
 public:
  template <class T>
  static void Log(const T& message) {
    if (LogSwitch::IsOn()) Write(platform::LogType::Log, message, nullptr);
  }
  template <class T>
  static void Log(const T& message, const platform::Object* context) {
    if (LogSwitch::IsOn()) Write(platform::LogType::Log, message, context);
  }
  template <class T>
  static void LogWarning(const T& message) {
    if (LogSwitch::IsOn()) Write(platform::LogType::Warning, message, nullptr);
  }
  template <class T>
  static void LogWarning(const T& message, const platform::Object* context) {
    if (LogSwitch::IsOn()) Write(platform::LogType::Warning, message, context);
  }
  template <class T>
  static void LogError(const T& message) {
    if (LogSwitch::IsOn()) Write(platform::LogType::Error, message, nullptr);
  }
  template <class T>
  static void LogError(const T& message, const platform::Object* context) {
    if (LogSwitch::IsOn()) Write(platform::LogType::Error, message, context);
  }

  // Composite-format forms ("{0}" placeholders); the text is built only when
  // the gate is open.
  template <class... A>
  static void LogFormat(std::string_view pattern, const A&... args) {
    if (LogSwitch::IsOn()) platform::LogSink::Write(platform::LogType::Log, platform::Format(pattern, args...));
  }
  template <class... A>
  static void LogWarningFormat(std::string_view pattern, const A&... args) {
    if (LogSwitch::IsOn()) platform::LogSink::Write(platform::LogType::Warning, platform::Format(pattern, args...));
  }
  template <class... A>
  static void LogErrorFormat(std::string_view pattern, const A&... args) {
    if (LogSwitch::IsOn()) platform::LogSink::Write(platform::LogType::Error, platform::Format(pattern, args...));
  }

  // Not gated.
  static void DrawLine(platform::Vector3 start, platform::Vector3 end, platform::Color color = platform::Color::white(),
                       float duration = 0.0f, bool depthTest = true) {
    platform::DebugDraw::Line(start, end, color, duration, depthTest);
  }
  static void DrawRay(platform::Vector3 start, platform::Vector3 dir, platform::Color color = platform::Color::white(),
                      float duration = 0.0f, bool depthTest = true) {
    platform::DebugDraw::Ray(start, dir, color, duration, depthTest);
  }
  // Raises a plain error, without a message, when the condition is false.
  static void Assert(bool condition);
  static bool isDebugBuild();

 private:
  template <class T>
  static void Write(platform::LogType type, const T& message, const platform::Object* context) {
    // A character pointer may be null (an absent message): the engine's text
    // form takes it as it is, where a text view of it would read address zero.
    if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>) {
      using platform::ToText;
      platform::LogSink::Write(type, ToText(message), context);
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
      platform::LogSink::Write(type, std::string_view(message), context);
    } else {
      using platform::ToText;  // types of the system's own give their text form by an overload found by ADL
      platform::LogSink::Write(type, ToText(message), context);
    }
  }
};
