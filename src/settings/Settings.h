#pragma once
// The settings file: values fixed per installation rather than per build
// (server hosts, keys, application ids). The executable loads it once at
// start, before anything reads a setting; every reader names its key and the
// built-in default, so a key missing from the file simply keeps the default.
//
// The file is one JSON object. Subsystems add keys of their own without
// touching this store; each key is listed in this folder's README.
//
// Reads are safe from any thread. Values are never logged: some are secrets.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Result.h"

class BuildSettings {
 public:
  // Replaces the store with the file's members. A missing or unreadable file,
  // malformed JSON or a top level that is not an object fails with a message
  // naming the path and the cause, and leaves the store as it was (the
  // built-in defaults, unless an earlier load succeeded).
  static platform::Status Load(const std::string& path);

  // Forgets every loaded value, so that all readers see their defaults again.
  // platform::GlobalState::Reset() runs it.
  static void Reset();

  // Changes whenever Load or Reset replaces the store: a reader may keep what
  // it derived from a setting (a cipher built from a key) while it is the same.
  static uint64_t Generation();

  // Whether the file gave the key a value (a JSON null counts as no value).
  static bool Has(std::string_view key);

  // A value of the wrong JSON kind is a mistake in the file: it is reported
  // (key and expected kind only) and the default is used.
  static std::string GetText(std::string_view key, std::string_view defaultValue);
  static bool GetBool(std::string_view key, bool defaultValue);
  // JSON integers only; a fraction or a value beyond 64 bits is the wrong kind.
  static int64_t GetInt(std::string_view key, int64_t defaultValue);
};

// A text setting together with its built-in default, so that every reader of
// a key agrees on the fallback.
struct TextSetting {
  std::string_view key;
  std::string_view defaultValue;
  std::string Get() const { return BuildSettings::GetText(key, defaultValue); }
};

// The keys read by this folder. Hosts are "host[:port]"; the scheme belongs to
// the reader. The configuration hosts default to the reserved .invalid domain
// so that an installation without a settings file never reaches a real server.
namespace SettingKeys {
inline constexpr TextSetting configHostRelease{"configHostRelease", "release-config.invalid"};
inline constexpr TextSetting configHostHK{"configHostHK", "hk-config.invalid"};
inline constexpr TextSetting configHostJP{"configHostJP", "jp-config.invalid"};
inline constexpr TextSetting configHostInner{"configHostInner", "127.0.0.1:5001"};
inline constexpr TextSetting loginHost{"loginHost", "127.0.0.1:6001"};
inline constexpr TextSetting iosMainPackageId{"iosMainPackageId", "com.palvor.rovurive"};
}  // namespace SettingKeys
