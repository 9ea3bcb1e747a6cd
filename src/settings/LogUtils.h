#pragma once
// Tagged logging on top of the gate: its own on/off switch and a tag filter
// taken from the start-up driver's "LogTagFilter" setting. Main thread only.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/GlobalState.h"
#include "settings/Debug.h"

struct LogUtilsTag {
  static inline std::string Load = "[Load] ";
  static inline std::string Net = "[Net] ";
};

class LogUtils {
 public:
  static inline bool active = true;

  // Reads the start-up driver's filter: nullopt while it has no instance or
  // no filter. The start-up driver installs it; the settings layer cannot see it.
  using FilterSource = std::function<std::optional<std::string>()>;
  static void SetFilterSource(FilterSource source);

  template <class T>
  static void Log(const T& message, std::string_view tag = "") {
    WriteTagged(platform::LogType::Log, message, tag);
  }
  template <class T>
  static void LogWarning(const T& message, std::string_view tag = "") {
    WriteTagged(platform::LogType::Warning, message, tag);
  }
  template <class T>
  static void LogError(const T& message, std::string_view tag = "") {
    WriteTagged(platform::LogType::Error, message, tag);
  }

  // Whether a line with this tag may be written; with a filter set the
  // message becomes tag + ":" + message.
  [[nodiscard]] static bool TagFilter(std::string_view tag, std::string& message);

 private:
  template <class T>
  static void WriteTagged(platform::LogType type, const T& message, std::string_view tag) {
    if (!active || !LogSwitch::IsOn()) return;
    using platform::ToText;
    std::string text = ToText(message);
    if (!TagFilter(tag, text)) return;
    switch (type) {
      case platform::LogType::Log: Debug::Log(text); break;
      case platform::LogType::Warning: Debug::LogWarning(text); break;
      case platform::LogType::Error: Debug::LogError(text); break;
    }
  }

  // The switch, the tags and the filter source back to their start.
  static void ResetToStart();
  static inline const bool resetRegistered_ = platform::GlobalState::Register("LogUtils", &ResetToStart);
};
