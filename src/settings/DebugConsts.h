#pragma once
// Build switches: logging, the login endpoint and the hot update.
//
// Plain statics hold their initial value from the start. LoginUrl depends on
// the settings file, so it is computed on first use; load the settings before
// anything reads it.

#include <string>
#include <string_view>

#include "platform/core/GlobalState.h"

class DebugConsts {
 public:
  enum class Mode : int { PUBLISH = 1, DEBUG = 2 };

  // The platform folder name in the server configuration address.
  static inline std::string Plalform = "Android";
  // The channel-SDK bridge's default login mark, given to Lua when no bridge exists.
  static inline std::string LoginMark = "pxsdk_login";
  static inline bool HotFix = true;
  // Logging stays on after start-up only if this is set.
  static inline bool PrintLog = false;

  static constexpr Mode RESOURCE_LOAD_MODE = Mode::PUBLISH;
  static constexpr Mode SCENE_LOAD_MODE = Mode::PUBLISH;
  static constexpr bool LuaBundle = true;

  // The default login endpoint, "http://" + the "loginHost" setting; the
  // server configuration replaces it with its "loginUrl".
  static std::string& LoginUrl();

  // Puts every static back to its initial value; LoginUrl is computed again,
  // from the current settings, on its next use. platform::GlobalState::Reset()
  // runs it; a test may also run it alone mid-test.
  static void ResetStatics();

 private:
  static inline const bool resetRegistered_ = platform::GlobalState::Register("DebugConsts", &ResetStatics);
};
