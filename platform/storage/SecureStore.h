#pragma once
// The secure credential store: where a login password goes instead of the
// preference file. Each value is enciphered with AES-128-CBC under a key the
// caller hands in (from its settings; there is no built-in key) and a fresh
// random IV stored beside it, in <Application::persistentDataPath>/secure.json,
// a file only its owner may read (mode 0600), replaced atomically on every
// change.
//
// Without a key nothing is stored: storing in clear is never the fallback. A
// value that does not decipher to what was stored (wrong key, damaged file)
// reads as absent, with an error logged, never as garbage. Values never
// reach the log; entry names may.

#include <optional>
#include <string>
#include <string_view>

namespace platform {

class SecureStore {
 public:
  // The 16-byte key; an empty one forgets it. Throws std::invalid_argument for
  // any other length.
  static void SetKey(std::string_view key);
  static bool KeyIsSet();

  // False, with an error logged and nothing stored, without a key. A failed
  // file write is logged and gives false too, but the value is kept in memory
  // for the run and written with the next change.
  static bool Set(std::string_view name, std::string_view value);
  // The clear value, or nullopt when there is none; also nullopt, with an
  // error logged, without a key or when the entry does not decipher.
  [[nodiscard]] static std::optional<std::string> Get(std::string_view name);
  // Whether an entry exists, deciphered or not; needs no key.
  static bool Has(std::string_view name);
  static void Delete(std::string_view name);
  static void DeleteAll();

  // <Application::persistentDataPath>/secure.json; empty without a persistent
  // folder, when the store lives in memory only.
  static std::string FilePath();
  // Forgets the entries in memory (not the key); the next call reads the file.
  static void Reload();
};

}  // namespace platform
