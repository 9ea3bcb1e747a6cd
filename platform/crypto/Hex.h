#pragma once
// Lowercase hexadecimal text of bytes, the form digests and stored
// ciphertexts take in text files.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/Result.h"

namespace platform {

std::string ToHex(std::span<const uint8_t> bytes);
std::string ToHex(std::string_view bytes);
// Either letter case; an Error for an odd length or a character that is no
// digit (by its offset, never the text).
Result<std::string> FromHex(std::string_view hex);

}  // namespace platform
