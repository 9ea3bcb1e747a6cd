#pragma once
// Small local values by key (integers, booleans, texts, floats) in the
// engine's preference store, behind a write-through cache of their texts.
//
// Cache forms: integers in decimal, booleans "1"/"0", floats in the general
// form with up to 7 significant digits (the runtime's invariant culture, read
// back the same way), texts as they are. The store keeps integers and
// booleans as integers, floats as floats, texts as texts.
//
// The password key (LocalVarConst::LoginPsw) is the exception: its value
// never goes to the preference store or to the cache (the cache is open to
// every Lua script) but to the secure credential store, enciphered under the
// key of the setting "credentialKey". Without that setting it is neither
// saved nor read (an error is logged). A clear value an earlier build left
// under that key in the preference store is moved to the secure store on
// first use and deleted.
//
// Main thread only.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/GlobalState.h"

namespace com::engine {

struct LocalVarConst {
  static constexpr std::string_view LoginName = "LoginName";
  static constexpr std::string_view LoginPsw = "LoginPsw";
  static constexpr std::string_view LoginServer = "LoginServer";
};

class LocalVarManager {
 public:
  // Key -> the text of the value last read or written in this run.
  static inline std::map<std::string, std::string, std::less<>> cache;
  // Kept for the scripts that set it; keys are used as they are.
  static inline bool useUserIdKey = true;

  // A cached text that does not convert to the wanted type (a key written as
  // text and read as a number) throws Vexor::FormatError.
  static void SetInt(std::string_view key, int32_t value);
  static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
  static void SetBool(std::string_view key, bool value);
  static bool GetBool(std::string_view key);
  static void SetString(std::string_view key, std::string_view value);
  static std::string GetString(std::string_view key, std::string_view defaultValue);
  static void SetFloat(std::string_view key, float value);
  static float GetFloat(std::string_view key, float defaultValue = 0);

  // Why the setting "credentialKey" cannot key the secure store ("the
  // setting 'credentialKey' is not set" or "... is not 32 hexadecimal
  // digits"), or "" when it can. The executable asks at start, so that a
  // missing key is one clear error there rather than a refused first save.
  [[nodiscard]] static std::string CredentialKeyProblem();

  // Deletes every key of the preference store and every secure credential.
  // The cache stays: values read or written earlier in the run are still
  // returned until the process ends.
  static void ClearData();

 private:
  static void ResetToStart() {
    cache.clear();
    useUserIdKey = true;
  }
  static inline const bool resetRegistered_ = platform::GlobalState::Register("LocalVarManager", &ResetToStart);
};

}  // namespace com::engine
