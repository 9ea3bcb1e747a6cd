#pragma once
// AES-128 in CBC mode with PKCS#7 padding, over OpenSSL's EVP interface.
// Each call transforms one whole buffer: the output of Encipher is always a
// whole number of 16-byte blocks (one more block when the input already is
// one), and Decipher checks and strips the padding.
//
// Errors throw CryptoError with a message naming the cause. A wrong key is
// usually caught by the padding check, but not always (about one time in 256
// the garbage ends in valid padding): a caller that must tell a wrong key
// from data puts a check of its own inside the plaintext.
//
// An object keeps one cipher context, set up with its key on first use and
// given only a fresh IV on later calls in the same direction: calls on one
// object must not overlap (a copy is independent, with a context of its own).
// The context, like the key, is wiped when the object goes.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/crypto/CryptoError.h"

namespace platform {

class Aes128Cbc {
 public:
  static constexpr size_t kKeySize = 16;
  static constexpr size_t kIvSize = 16;
  static constexpr size_t kBlockSize = 16;

  // Throws CryptoError for an empty key or a key or IV that is not 16 bytes.
  Aes128Cbc(std::span<const uint8_t> key, std::span<const uint8_t> iv);
  Aes128Cbc(std::string_view key, std::string_view iv);
  ~Aes128Cbc();
  Aes128Cbc(const Aes128Cbc& other);
  Aes128Cbc& operator=(const Aes128Cbc& other);

  std::vector<uint8_t> Encipher(std::span<const uint8_t> plain) const;
  std::string Encipher(std::string_view plain) const;
  // Throws CryptoError for an empty input, one that is not whole blocks, or
  // padding that does not check out.
  std::vector<uint8_t> Decipher(std::span<const uint8_t> cipher) const;
  std::string Decipher(std::string_view cipher) const;

 private:
  struct Context;
  template <class Buffer>
  Buffer Transform(bool encipher, std::span<const uint8_t> in) const;

  std::array<uint8_t, kKeySize> key_{};
  std::array<uint8_t, kIvSize> iv_{};
  mutable Context* context_ = nullptr;
};

}  // namespace platform
