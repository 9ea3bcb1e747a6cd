#include <cstdint>
#include <optional>
#include <stdexcept>

#include "assets/Loaders.h"
#include "platform/crypto/Aes128Cbc.h"
#include "settings/Settings.h"

namespace com::engine::massload {

std::string AssetBundleLoader::GetAbDc(std::string_view valueBytes, bool isSave) {
  // The key is read and checked once per settings load, not per call: a
  // config.txt deciphers in less time than the settings lookup takes.
  struct Cached {
    uint64_t generation = 0;
    std::optional<platform::Aes128Cbc> cipher;
  };
  thread_local Cached cached;
  const uint64_t generation = BuildSettings::Generation();
  if (!cached.cipher || cached.generation != generation) {
    cached.cipher.reset();
    // Shared with the asset build; a deployment setting, never built in.
    const std::string key = BuildSettings::GetText("assetCipherKey", "");
    if (key.size() != platform::Aes128Cbc::kKeySize)
      throw std::runtime_error("the setting \"assetCipherKey\" must hold 16 characters");
    cached.cipher.emplace(key, key);  // the key doubles as the IV
    cached.generation = generation;
  }
  return isSave ? cached.cipher->Encipher(valueBytes) : cached.cipher->Decipher(valueBytes);
}

}  // namespace com::engine::massload
