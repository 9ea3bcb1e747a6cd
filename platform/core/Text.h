#pragma once
// The runtime's text forms of values, as the scripts and data files see them:
// booleans as "True"/"False", doubles in general form with up to 15
// significant digits ("5", "2.5"), floats with up to 7, and composite
// formatting with numbered placeholders ("URL={0},code={1}").

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace platform {

class Object;
struct Vector2;
struct Vector3;
struct Vector4;
struct Color;

std::string ToText(std::string_view s);
inline std::string ToText(const std::string& s) { return s; }
inline std::string ToText(const char* s) { return s ? std::string(s) : std::string(); }
std::string ToText(bool b);
std::string ToText(char c);
std::string ToText(double d);
std::string ToText(float f);
std::string ToText(std::nullptr_t);
std::string ToText(const Object* o);
std::string ToText(const Vector2& v);
std::string ToText(const Vector3& v);
std::string ToText(const Vector4& v);
std::string ToText(const Color& c);

template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>)
std::string ToText(T v) { return std::to_string(v); }

template <class T>
std::string ToText(const std::optional<T>& v) {
  return v ? ToText(*v) : std::string();
}

template <class T>
  requires std::derived_from<T, Object> std::string ToText(const T* o) { return ToText(static_cast<const Object*>(o)); }

// Text from outside the client (a server's answer, a downloaded file, a name
// from a file list), made fit for one log line: control characters are
// written as escapes ("\n", "\r", "\t", "\x1b"; U+0080..U+009F as "\u009b"),
// so such text can neither drive a terminal nor start a log line of its own.
// Text beyond `limit` bytes is cut (never inside a UTF-8 sequence) and its
// whole length given. Every log line that carries outside text uses this.
inline constexpr size_t kLogSafeLimit = 4096;
std::string LogSafe(std::string_view outside, size_t limit = kLogSafeLimit);

// Every `from` in `s` replaced by `to`, left to right, never inside a
// replacement already made; an empty `from` changes nothing.
std::string ReplaceAll(std::string s, std::string_view from, std::string_view to);

// General form ("G" with the given significant digits): fixed notation unless
// the exponent is below -5 or at least the precision, trailing zeros dropped.
std::string FormatGeneral(double value, int significantDigits);

namespace detail {
std::string FormatPlaceholders(std::string_view pattern, const std::string* args, size_t count);
}

// Composite formatting: "{0}" is replaced by the text form of the first
// argument; "{{" and "}}" are literal braces. An index without an argument is
// left in place, so a wrong log pattern stays visible instead of failing.
template <class... Args>
std::string Format(std::string_view pattern, const Args&... args) {
  if constexpr (sizeof...(Args) == 0) {
    return detail::FormatPlaceholders(pattern, nullptr, 0);
  } else {
    const std::string texts[] = {ToText(args)...};
    return detail::FormatPlaceholders(pattern, texts, sizeof...(Args));
  }
}

}  // namespace platform
