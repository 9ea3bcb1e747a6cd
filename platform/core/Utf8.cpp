/*
 * Decodes UTF-8 one code point at a time and builds checking, cleaning and UTF-16 conversion on
 * top. Next is the single decoder, so the functions that read text agree on which bytes are
 * invalid. Append is its counterpart for writing. Callers loop until the index reaches the end,
 * which works because Next moves on by at least one byte.
 */
#include "platform/core/Utf8.h"

namespace platform::utf8 {

// The index must be below s.size(). On failure it moves one byte only, so E4 followed by "a" reads
// as U+FFFD and then "a".
char32_t Next(std::string_view s, size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  if (b0 < 0x80) {
    ++i;
    return b0;
  }
  int len = 0;
  char32_t cp = 0;
  char32_t min = 0;
  if ((b0 & 0xE0) == 0xC0) {
    len = 2;
    cp = b0 & 0x1F;
    // The smallest code point that needs this length; a lower result is an overlong form, such as
    // C0 80, which decodes to 0.
    min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    len = 3;
    cp = b0 & 0x0F;
    min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    len = 4;
    cp = b0 & 0x07;
    min = 0x10000;
  } else {
    ++i;
    return kReplacement;
  }
  // E4 B8 at the end of the text gives two replacements, one per byte.
  if (i + static_cast<size_t>(len) > s.size()) {
    ++i;
    return kReplacement;
  }
  for (int k = 1; k < len; ++k) {
    const auto b = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
    if ((b & 0xC0) != 0x80) {
      ++i;
      return kReplacement;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
    ++i;
    return kReplacement;
  }
  i += static_cast<size_t>(len);
  return cp;
}

void Append(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

bool IsUtf8(std::string_view s) {
  // Next reads every ill-formed sequence as the replacement character; only
  // a replacement character that is itself in the text is well formed.
  for (size_t i = 0; i < s.size();) {
    const size_t at = i;
    if (Next(s, i) == kReplacement && s.substr(at, 3) != "\xEF\xBF\xBD") return false;
  }
  return true;
}

std::string Sanitize(std::string_view s) {
  std::string out;
  // A lower bound for bad input: one invalid byte becomes the three bytes of U+FFFD, so "a\x80"
  // grows from 2 to 4 bytes.
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) Append(out, Next(s, i));
  return out;
}

size_t Utf16Length(std::string_view s) {
  size_t n = 0;
  for (size_t i = 0; i < s.size();) n += Next(s, i) >= 0x10000 ? 2 : 1;
  return n;
}

std::u16string ToUtf16(std::string_view s) {
  std::u16string out;
  for (size_t i = 0; i < s.size();) {
    const char32_t cp = Next(s, i);
    if (cp < 0x10000) {
      out += static_cast<char16_t>(cp);
    } else {
      // U+1F600 less 0x10000 is 0xF600: the upper ten bits, 0x3D, give D83D and the lower ten,
      // 0x200, give DE00.
      out += static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out += static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    }
  }
  return out;
}

}  // namespace platform::utf8
