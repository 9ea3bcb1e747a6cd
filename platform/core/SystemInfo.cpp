#include "platform/core/SystemInfo.h"

#include <mutex>
#include <random>
#include <utility>

#include "platform/core/GlobalState.h"

namespace platform {
namespace {

struct DeviceId {
  std::mutex mutex;
  std::string id;
};

DeviceId& State() {
  static DeviceId state;
  return state;
}

std::string Generate() {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::random_device source;
  std::uniform_int_distribution<int> digit(0, 15);
  std::string id(32, '0');
  for (char& c : id) c = kDigits[digit(source)];
  return id;
}

// A reset forgets the identifier: the next read makes a new one, as in a new
// process.
[[maybe_unused]] const bool kResetRegistered =
    GlobalState::Register("SystemInfo", [] { SystemInfo::SetDeviceUniqueIdentifier({}); });

}  // namespace

std::string SystemInfo::deviceUniqueIdentifier() {
  DeviceId& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.id.empty()) s.id = Generate();
  return s.id;
}

void SystemInfo::SetDeviceUniqueIdentifier(std::string id) {
  DeviceId& s = State();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.id = std::move(id);
}

}  // namespace platform
