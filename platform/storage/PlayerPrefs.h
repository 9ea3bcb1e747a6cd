#pragma once
// The engine's preference store: integers, floats and texts by key, kept in
// one file in the persistent data folder. Every change is written at once
// with an atomic replace (temp file, flush, rename), so a crash leaves either
// the old store or the new one, never half of one.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

class PlayerPrefs {
 public:
  static void SetInt(std::string_view key, int32_t value);
  static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
  static void SetFloat(std::string_view key, float value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static void SetString(std::string_view key, std::string_view value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  static void Save();

  // The store's file: <Application::persistentDataPath>/prefs.json; empty
  // without a persistent folder, when the store lives in memory only.
  static std::string FilePath();
  // Forgets what is in memory; the next call reads the file again (a restart).
  static void Reload();
};

}  // namespace platform
