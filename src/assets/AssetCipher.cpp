#include <stdexcept>

#include "assets/Loaders.h"
#include "platform/crypto/Aes128Cbc.h"
#include "settings/Settings.h"

namespace com::engine::massload {

std::string AssetBundleLoader::GetAbDc(std::string_view valueBytes, bool isSave) {
  // Shared with the asset build; a deployment setting, never built in.
  const std::string key = BuildSettings::GetText("assetCipherKey", "");
  if (key.size() != platform::Aes128Cbc::kKeySize)
    throw std::runtime_error("the setting \"assetCipherKey\" must hold 16 characters");
  platform::Aes128Cbc cipher(key, key);
  return isSave ? cipher.Encipher(valueBytes) : cipher.Decipher(valueBytes);
}

}  // namespace com::engine::massload
