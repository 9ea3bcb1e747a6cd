#include "settings/LogUtils.h"

namespace {
LogUtils::FilterSource& Source() {
  static LogUtils::FilterSource source;
  return source;
}
}  // namespace

void LogUtils::SetFilterSource(FilterSource source) { Source() = std::move(source); }

void LogUtils::ResetToStart() {
  active = true;
  LogUtilsTag::Load = "[Load] ";
  LogUtilsTag::Net = "[Net] ";
  Source() = nullptr;
}

bool LogUtils::TagFilter(std::string_view tag, std::string& message) {
  if (!active || !LogSwitch::IsOn()) return false;
  std::optional<std::string> filter;
  if (Source()) filter = Source()();
  if (filter && !filter->empty()) {
    if (filter->find(tag) == std::string::npos) return false;
    message = std::string(tag) + ":" + message;
    return true;
  }
  return true;
}
