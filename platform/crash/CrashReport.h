#pragma once
// The crash-report service. A phone build hands crashes to a vendor SDK; the
// headless player records how the service was started so that the start-up
// code can be checked, and keeps the handler as the process would.

#include <string>

namespace platform::crash {

struct CrashReport {
  static void SetDebugMode(bool on);
  // Starts the service for an application id. An empty id is refused with
  // an error line: a report without one could never be attributed.
  static bool Start(const std::string& appId);
  static void EnableExceptionHandler();

  // What tests read back.
  static bool debugMode();
  static bool started();
  static const std::string& appId();
  static bool exceptionHandlerEnabled();
  static void Reset();
};

}  // namespace platform::crash
