/*
 * Converts bytes to lowercase hex text and back. Encoding cannot fail on content; decoding checks
 * the length first, then each pair of digits, and stops at the first bad one.
 */
#include "platform/crypto/Hex.h"

namespace platform {

std::string ToHex(std::span<const uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (uint8_t b : bytes) {
    // High half first: 0x7f becomes '7', then 'f'.
    out += kDigits[b >> 4];
    out += kDigits[b & 0xF];
  }
  return out;
}

std::string ToHex(std::string_view bytes) {
  return ToHex(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

Result<std::string> FromHex(std::string_view hex) {
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  // An even length also keeps hex[i + 1] below in range.
  if (hex.size() % 2 != 0) return Error("an odd number of hexadecimal digits (" + std::to_string(hex.size()) + ")");
  std::string out;
  out.reserve(hex.size() / 2);
  for (size_t i = 0; i < hex.size(); i += 2) {
    int hi = nibble(hex[i]), lo = nibble(hex[i + 1]);
    // The position only: the text may be a secret's ciphertext.
    if (hi < 0 || lo < 0) return Error("no hexadecimal digit at offset " + std::to_string(hi < 0 ? i : i + 1));
    // For "7F", hi is 7 and lo is 15, giving 7 * 16 + 15 = 127.
    out += static_cast<char>((hi << 4) | lo);
  }
  return out;
}

}  // namespace platform
