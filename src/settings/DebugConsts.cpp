/*
 * Keeps the login address, which is built from the settings on first use and guarded by a mutex,
 * and restores the build switches to their initial values.
 */
#include "settings/DebugConsts.h"

#include <mutex>

#include "settings/Settings.h"

namespace {

struct LoginUrlState {
  std::mutex mutex;
  bool ready = false;
  std::string value;
};

LoginUrlState& State() {
  static LoginUrlState s;
  return s;
}

}  // namespace

std::string& DebugConsts::LoginUrl() {
  LoginUrlState& s = State();
  std::lock_guard lock(s.mutex);
  // The flag, not an empty value, marks the address as built, so an address written through the
  // reference stays until ResetStatics.
  if (!s.ready) {
    s.value = "http://" + SettingKeys::loginHost.Get();
    s.ready = true;
  }
  return s.value;
}

// Repeats the initial values of the header by hand; a static added or changed there must be
// changed here too.
void DebugConsts::ResetStatics() {
  Plalform = "Android";
  LoginMark = "pxsdk_login";
  HotFix = true;
  PrintLog = false;
  LoginUrlState& s = State();
  std::lock_guard lock(s.mutex);
  s.ready = false;
  s.value.clear();
}
