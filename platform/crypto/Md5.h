#pragma once
// MD5 digests (OpenSSL EVP), for file checks and content names, not for
// security: MD5 has known collisions.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace platform {

class Md5 {
 public:
  static constexpr size_t kSize = 16;

  // Throws CryptoError when the library has no MD5.
  Md5();
  ~Md5();
  Md5(Md5&&) noexcept;
  Md5& operator=(Md5&&) noexcept;

  Md5& Update(std::span<const uint8_t> bytes);
  Md5& Update(std::string_view bytes);
  // Ends the digest; further updates start a new one.
  std::array<uint8_t, kSize> Digest();
  // 32 lowercase hexadecimal digits.
  std::string HexDigest();

  static std::string Hex(std::span<const uint8_t> bytes);
  static std::string Hex(std::string_view bytes);
  // Reads the file in slices. A file that cannot be opened or read is an
  // Error "cannot open '<path>': <reason>" or "cannot read '<path>': <reason>"
  // with the errno as its code.
  static Result<std::string> FileHex(const std::filesystem::path& file);

 private:
  struct Ctx;
  std::unique_ptr<Ctx> ctx_;
};

}  // namespace platform
