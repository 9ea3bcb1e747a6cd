#pragma once
// UTF-8 as the Lua host reads texts from Lua (bytes, usually UTF-8): code
// points one at a time, with every byte that starts no valid sequence
// (overlong, an encoded surrogate, beyond U+10FFFF, cut short) read as
// U+FFFD on its own.

#include <cstddef>
#include <string>
#include <string_view>

namespace utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// The code point at `i`, advancing `i` past it.
char32_t Next(std::string_view s, size_t& i);
// The text with every invalid byte replaced by U+FFFD.
std::string Sanitize(std::string_view s);
// The length in UTF-16 code units.
size_t Utf16Length(std::string_view s);
// The UTF-16 code units of the text, in order.
std::u16string ToUtf16(std::string_view s);

}  // namespace utf8
