/*
 * Turns values into the text that scripts, data files and log lines show. Floating-point numbers
 * go through FormatGeneral, vectors through F1, and a non-null object supplies its own ToString.
 * Format, in the header, first converts its arguments with these overloads and hands the finished
 * texts to FormatPlaceholders, which splices them into the pattern. LogSafe stands apart: it
 * escapes and shortens a text for a single log line. Nothing is kept between calls.
 */
#include "platform/core/Text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace platform {

std::string ToText(std::string_view s) { return std::string(s); }
std::string ToText(bool b) { return b ? "True" : "False"; }
std::string ToText(char c) { return std::string(1, c); }
std::string ToText(std::nullptr_t) { return std::string(); }

std::string ReplaceAll(std::string s, std::string_view from, std::string_view to) {
  if (from.empty()) return s;
  // The search resumes behind the inserted text, so replacing "a" by "aa" ends: the new letters
  // are not searched again.
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
  return s;
}

std::string FormatGeneral(double value, int significantDigits) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if (value == 0) return std::signbit(value) ? "-0" : "0";
  char buf[64];
  // Rounding to 15 digits hides binary noise: 0.1 + 0.2 prints as "0.3". At that precision the
  // longest results, such as -1.23456789012345E-300, take 22 characters.
  std::snprintf(buf, sizeof buf, "%.*G", significantDigits, value);
  std::string s(buf);
  // printf writes "1E-05" / "1E+15"; the runtime writes "1E-05" and "1E+15" too,
  // but with at least two exponent digits, which printf already guarantees.
  return s;
}

std::string ToText(double d) { return FormatGeneral(d, 15); }
// Widening 0.1f gives about 0.10000000149; seven digits bring it back to "0.1".
std::string ToText(float f) { return FormatGeneral(static_cast<double>(f), 7); }

std::string ToText(const Object* o) {
  if (o == nullptr) return "Null";
  return o->ToString();
}

std::string LogSafe(std::string_view outside, size_t limit) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string_view kept = outside;
  if (kept.size() > limit) {
    // The text is longer than the limit, so outside[limit], the first byte dropped, can be read.
    // If it is a continuation byte, the cut falls inside a character: with limit 4, "ab" and a
    // three-byte character keep just "ab".
    kept = kept.substr(0, limit);
    // Back off to the start of a UTF-8 sequence the cut would split.
    size_t end = kept.size();
    while (end > 0 && (static_cast<unsigned char>(outside[end]) & 0xC0) == 0x80 && kept.size() - end < 4) --end;
    kept = kept.substr(0, end);
  }
  std::string out;
  out.reserve(kept.size() + 48);
  for (size_t i = 0; i < kept.size(); ++i) {
    const auto b = static_cast<unsigned char>(kept[i]);
    if (b == '\n') {
      out += "\\n";
    } else if (b == '\r') {
      out += "\\r";
    } else if (b == '\t') {
      out += "\\t";
    } else if (b < 0x20 || b == 0x7F) {
      // The two hex digits are the high and low half of the byte: ESC, 0x1B, gives 1 and b.
      out += "\\x";
      out += kDigits[b >> 4];
      out += kDigits[b & 0xF];
    } else if (b == 0xC2 && i + 1 < kept.size() && static_cast<unsigned char>(kept[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(kept[i + 1]) <= 0x9F) {
      // The C1 controls in UTF-8: CSI (U+009B) alone starts a terminal sequence.
      const auto c = static_cast<unsigned char>(kept[++i]);
      // The index already stands on the second byte, so the pair C2 9B yields one escape. After C2
      // the second byte equals the code point.
      out += "\\u00";
      out += kDigits[c >> 4];
      out += kDigits[c & 0xF];
    } else {
      out += kept[i];
    }
  }
  if (kept.size() < outside.size()) out += "... (cut, " + std::to_string(outside.size()) + " bytes in all)";
  return out;
}

static std::string F1(float v) {
  char buf[64];
  // The largest float has 39 digits before the point, so the buffer holds it with sign and
  // decimal.
  std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(v));
  return buf;
}

std::string ToText(const Vector2& v) { return "(" + F1(v.x) + ", " + F1(v.y) + ")"; }
std::string ToText(const Vector3& v) { return "(" + F1(v.x) + ", " + F1(v.y) + ", " + F1(v.z) + ")"; }
std::string ToText(const Vector4& v) { return "(" + F1(v.x) + ", " + F1(v.y) + ", " + F1(v.z) + ", " + F1(v.w) + ")"; }
std::string ToText(const Color& c) {
  char buf[96];
  std::snprintf(buf, sizeof buf, "RGBA(%.3f, %.3f, %.3f, %.3f)", static_cast<double>(c.r), static_cast<double>(c.g),
                static_cast<double>(c.b), static_cast<double>(c.a));
  return buf;
}

namespace detail {

// Works in one pass from left to right. Inserted arguments are not scanned again, so an argument
// that itself contains "{1}" comes out unchanged.
std::string FormatPlaceholders(std::string_view pattern, const std::string* args, size_t count) {
  std::string out;
  out.reserve(pattern.size() + 16 * count);
  for (size_t i = 0; i < pattern.size(); ++i) {
    char c = pattern[i];
    if (c == '{') {
      if (i + 1 < pattern.size() && pattern[i + 1] == '{') {
        out += '{';
        ++i;
        continue;
      }
      size_t close = pattern.find('}', i + 1);
      if (close != std::string_view::npos) {
        std::string_view inner = pattern.substr(i + 1, close - i - 1);
        size_t index = 0;
        bool digits = !inner.empty();
        for (char d : inner) {
          if (d < '0' || d > '9') {
            digits = false;
            break;
          }
          index = index * 10 + static_cast<size_t>(d - '0');
        }
        if (digits && index < count) {
          out += args[index];
          i = close;
          continue;
        }
      }
      // Just the brace is copied and the scan goes on behind it: "{x{0}" with the argument "A"
      // gives "{xA", and "{}" stays as it is.
      out += c;
    } else if (c == '}' && i + 1 < pattern.size() && pattern[i + 1] == '}') {
      out += '}';
      ++i;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace detail
}  // namespace platform
