#pragma once
// The runtime's plain number and boolean parsers, culture-invariant:
// - integers: optional white space, an optional '+' or '-', decimal digits,
//   optional white space; out of range fails.
// - floating point: as integers, plus ',' group separators among the integer
//   digits, a '.' fraction and an 'e'/'E' exponent; "Infinity", "-Infinity"
//   and "NaN" are the symbols; a value beyond the type's range fails.
// - booleans: "true" or "false" in any letter case, white space around.
// White space is U+0009..U+000D and U+0020.

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

[[nodiscard]] std::optional<int32_t> ParseInt32(std::string_view text);
[[nodiscard]] std::optional<int64_t> ParseInt64(std::string_view text);
[[nodiscard]] std::optional<uint8_t> ParseByte(std::string_view text);
[[nodiscard]] std::optional<double> ParseDouble(std::string_view text);
[[nodiscard]] std::optional<float> ParseFloat(std::string_view text);
[[nodiscard]] std::optional<bool> ParseBool(std::string_view text);

std::string_view TrimNumberSpace(std::string_view text);

}  // namespace platform
