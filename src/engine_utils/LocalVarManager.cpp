#include "engine_utils/LocalVarManager.h"

#include <optional>

#include "framework/Tools.h"
#include "platform/core/Parse.h"
#include "platform/core/Text.h"
#include "platform/crypto/Hex.h"
#include "platform/crypto/SecretBytes.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/storage/SecureStore.h"
#include "settings/Debug.h"
#include "settings/Settings.h"

namespace com::engine {
namespace {

using platform::PlayerPrefs;
using platform::SecureStore;

constexpr std::string_view kKeySetting = "credentialKey";

bool IsSecret(std::string_view key) { return key == LocalVarConst::LoginPsw; }

std::string IntText(int32_t v) { return std::to_string(v); }
std::string FloatText(float v) { return platform::ToText(v); }

int32_t ToInt(std::string_view key, const std::string& text) {
  if (auto v = platform::ParseInt32(text)) return *v;
  // The key, not the text: the value may be personal (a login name).
  throw Vexor::FormatError("LocalVarManager: the value of '" + std::string(key) + "' is not an integer");
}

float ToFloat(std::string_view key, const std::string& text) {
  if (auto v = platform::ParseFloat(text)) return *v;
  throw Vexor::FormatError("LocalVarManager: the value of '" + std::string(key) + "' is not a number");
}

const std::string* Cached(std::string_view key) {
  auto it = LocalVarManager::cache.find(key);
  return it == LocalVarManager::cache.end() ? nullptr : &it->second;
}

void Cache(std::string_view key, std::string text) {
  auto it = LocalVarManager::cache.find(key);
  if (it != LocalVarManager::cache.end())
    it->second = std::move(text);
  else
    LocalVarManager::cache.emplace(std::string(key), std::move(text));
}

// ---- The password key, through the secure credential store.

// The setting's 16 key bytes, or why there are none.
struct CredentialKey {
  std::optional<std::string> bytes;
  std::string problem;
};

CredentialKey ReadCredentialKey() {
  CredentialKey k;
  std::string hex = BuildSettings::GetText(kKeySetting, "");
  const bool missing = hex.empty();
  if (!missing) {
    if (platform::Result<std::string> bytes = platform::FromHex(hex)) k.bytes = std::move(*bytes);
  }
  platform::Wipe(hex);
  if (k.bytes && k.bytes->size() == 16) return k;
  if (k.bytes) platform::Wipe(*k.bytes);
  k.bytes.reset();
  k.problem =
      "the setting '" + std::string(kKeySetting) + (missing ? "' is not set" : "' is not 32 hexadecimal digits");
  return k;
}

// Hands the setting's key to the secure store each time, so that a settings
// reload (or its removal) takes effect. False, logged, without a usable key.
bool UseCredentialKey(std::string_view key, std::string_view refused) {
  CredentialKey k = ReadCredentialKey();
  if (k.bytes) {
    SecureStore::SetKey(*k.bytes);
    platform::Wipe(*k.bytes);
    return true;
  }
  SecureStore::SetKey("");
  Debug::LogError("LocalVarManager: '" + std::string(key) + "' " + std::string(refused) + ": " + k.problem);
  return false;
}

// The preference store's clear value as text, whichever type it was saved as:
// a getter of another type gives its default, so two defaults tell them apart.
std::string ClearValueText(std::string_view key) {
  if (PlayerPrefs::GetString(key, "a") == PlayerPrefs::GetString(key, "b")) return PlayerPrefs::GetString(key);
  if (PlayerPrefs::GetInt(key, 0) == PlayerPrefs::GetInt(key, 1)) return IntText(PlayerPrefs::GetInt(key));
  return FloatText(PlayerPrefs::GetFloat(key));
}

// A clear value left by an earlier build is read this once: protected, then
// deleted. It stays only if it could not be saved protected, so as not to lose it.
void MoveClearValue(std::string_view key) {
  if (!PlayerPrefs::HasKey(key)) return;
  std::string clear = ClearValueText(key);
  bool saved = SecureStore::Set(key, clear);
  platform::Wipe(clear);
  if (saved) PlayerPrefs::DeleteKey(key);
}

std::optional<std::string> ReadSecret(std::string_view key) {
  if (!UseCredentialKey(key, "cannot be read")) return std::nullopt;
  MoveClearValue(key);
  return SecureStore::Get(key);
}

void WriteSecret(std::string_view key, std::string text) {
  if (UseCredentialKey(key, "is not saved") && SecureStore::Set(key, text)) PlayerPrefs::DeleteKey(key);
  platform::Wipe(text);
}

template <class T, class Convert>
T ReadSecretAs(std::string_view key, T defaultValue, Convert convert) {
  std::optional<std::string> text = ReadSecret(key);
  if (!text) return defaultValue;
  struct WipeOnExit {
    std::string& s;
    ~WipeOnExit() { platform::Wipe(s); }
  } wipe{*text};
  return convert(*text);
}

}  // namespace

std::string LocalVarManager::CredentialKeyProblem() {
  CredentialKey k = ReadCredentialKey();
  if (k.bytes) platform::Wipe(*k.bytes);
  return k.problem;
}

void LocalVarManager::SetInt(std::string_view key, int32_t value) {
  if (IsSecret(key)) return WriteSecret(key, IntText(value));
  Cache(key, IntText(value));
  PlayerPrefs::SetInt(key, value);
}

int32_t LocalVarManager::GetInt(std::string_view key, int32_t defaultValue) {
  if (IsSecret(key)) return ReadSecretAs(key, defaultValue, [&](const std::string& t) { return ToInt(key, t); });
  if (const std::string* text = Cached(key)) return ToInt(key, *text);
  int32_t value = PlayerPrefs::GetInt(key, defaultValue);
  Cache(key, IntText(value));
  return value;
}

void LocalVarManager::SetBool(std::string_view key, bool value) {
  if (IsSecret(key)) return WriteSecret(key, value ? "1" : "0");
  Cache(key, value ? "1" : "0");
  PlayerPrefs::SetInt(key, value ? 1 : 0);
}

bool LocalVarManager::GetBool(std::string_view key) {
  if (IsSecret(key)) return ReadSecretAs(key, false, [&](const std::string& t) { return ToInt(key, t) != 0; });
  if (const std::string* text = Cached(key)) return ToInt(key, *text) != 0;
  int32_t value = PlayerPrefs::GetInt(key, 0);
  Cache(key, IntText(value));
  return value != 0;
}

void LocalVarManager::SetString(std::string_view key, std::string_view value) {
  if (IsSecret(key)) return WriteSecret(key, std::string(value));
  Cache(key, std::string(value));
  PlayerPrefs::SetString(key, value);
}

std::string LocalVarManager::GetString(std::string_view key, std::string_view defaultValue) {
  if (IsSecret(key)) {
    std::optional<std::string> text = ReadSecret(key);
    return text ? std::move(*text) : std::string(defaultValue);
  }
  if (const std::string* text = Cached(key)) return *text;
  std::string value = PlayerPrefs::GetString(key, defaultValue);
  Cache(key, value);
  return value;
}

void LocalVarManager::SetFloat(std::string_view key, float value) {
  if (IsSecret(key)) return WriteSecret(key, FloatText(value));
  Cache(key, FloatText(value));
  PlayerPrefs::SetFloat(key, value);
}

float LocalVarManager::GetFloat(std::string_view key, float defaultValue) {
  if (IsSecret(key)) return ReadSecretAs(key, defaultValue, [&](const std::string& t) { return ToFloat(key, t); });
  if (const std::string* text = Cached(key)) return ToFloat(key, *text);
  float value = PlayerPrefs::GetFloat(key, defaultValue);
  Cache(key, FloatText(value));
  return value;
}

void LocalVarManager::ClearData() {
  PlayerPrefs::DeleteAll();
  // The password lives apart from the preference store; "clear data" must
  // not leave it behind.
  SecureStore::DeleteAll();
}

}  // namespace com::engine
