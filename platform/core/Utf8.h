#pragma once
// UTF-8 as the system reads outside texts (bytes, usually UTF-8): code
// points one at a time, with every byte that starts no valid sequence
// (overlong, an encoded surrogate, beyond U+10FFFF, cut short) read as
// U+FFFD on its own.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform::utf8 {

inline constexpr char32_t kReplacement = 0xFFFD;

// The code point at `i`, advancing `i` past it.
char32_t Next(std::string_view s, size_t& i);
// The text with every invalid byte replaced by U+FFFD.
std::string Sanitize(std::string_view s);
// The length in UTF-16 code units.
size_t Utf16Length(std::string_view s);
// The UTF-16 code units of the text, in order.
std::u16string ToUtf16(std::string_view s);
// Appends the bytes of one code point (the caller has checked it is one).
void Append(std::string& out, char32_t cp);
// Well-formed UTF-8, for texts that end up in files other programs parse: no
// stray continuation bytes, no overlong forms, no surrogates, nothing above
// U+10FFFF.
bool IsUtf8(std::string_view s);

}  // namespace platform::utf8
