#pragma once
// Facts about the device the player runs on.

#include <string>

namespace platform {

struct SystemInfo {
  // The device's unique identifier: the text the executable (or a test) set,
  // else 32 lowercase hexadecimal digits generated on the first read. Either
  // way the same text for the rest of the process. Safe from any thread.
  static std::string deviceUniqueIdentifier();
  // Replaces the identifier for every later read; an empty text makes the
  // next read generate one again.
  static void SetDeviceUniqueIdentifier(std::string id);
};

}  // namespace platform
