/*
 * Turns text into numbers and booleans, giving nullopt for text that does not match or does not
 * fit. Integers share one template that accumulates digits; ParseByte narrows its result.
 * ParseDouble first copies the accepted characters into a form std::from_chars takes, then settles
 * range errors itself, and ParseFloat narrows that value. All of them trim surrounding whitespace
 * first.
 */
#include "platform/core/Parse.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace platform {
namespace {

// Space and the ASCII range from tab to carriage return, whatever the locale; NUL is not included.
bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

template <class T>
std::optional<T> ParseInteger(std::string_view text) {
  text = TrimNumberSpace(text);
  bool negative = false;
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  // Accumulate as negative so the most negative value fits.
  T value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    T digit = static_cast<T>(c - '0');
    // Checks before multiplying, since signed overflow is undefined. For int32_t at -214748364, a
    // digit of 8 gives the limit -214748364 and passes, ending at the minimum; a 9 gives
    // -214748363 and is refused.
    if (value < (std::numeric_limits<T>::min() + digit) / 10) return std::nullopt;
    value = static_cast<T>(value * 10 - digit);
  }
  if (!negative) {
    // The minimum has no positive counterpart: "2147483648" fails as an int32_t, while
    // "-2147483648" has already fitted.
    if (value == std::numeric_limits<T>::min()) return std::nullopt;
    value = static_cast<T>(-value);
  }
  return value;
}

}  // namespace

// The result is a view into the caller's text, so it is valid only as long as that text.
std::string_view TrimNumberSpace(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

std::optional<int32_t> ParseInt32(std::string_view text) { return ParseInteger<int32_t>(text); }
std::optional<int64_t> ParseInt64(std::string_view text) { return ParseInteger<int64_t>(text); }

std::optional<uint8_t> ParseByte(std::string_view text) {
  // Parsed wide first, so "256" and "-1" reach the range check instead of wrapping.
  auto v = ParseInteger<int32_t>(text);
  if (!v || *v < 0 || *v > 255) return std::nullopt;
  return static_cast<uint8_t>(*v);
}

std::optional<double> ParseDouble(std::string_view text) {
  text = TrimNumberSpace(text);
  if (text == "Infinity") return std::numeric_limits<double>::infinity();
  if (text == "-Infinity") return -std::numeric_limits<double>::infinity();
  if (text == "NaN") return std::numeric_limits<double>::quiet_NaN();

  // Leaves out a leading plus and the commas, neither of which from_chars accepts.
  std::string clean;
  clean.reserve(text.size());
  size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') clean += '-';
    ++i;
  }
  bool intDigits = false, fracDigits = false;
  // Commas are dropped anywhere after the first digit without checking group sizes: "1,234" and
  // "12,34" both read as 1234, while ",1" fails.
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c >= '0' && c <= '9') {
      clean += c;
      intDigits = true;
    } else if (c == ',' && intDigits) {
      continue;  // group separator
    } else {
      break;
    }
  }
  if (i < text.size() && text[i] == '.') {
    clean += '.';
    ++i;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      clean += text[i];
      fracDigits = true;
    }
  }
  // One side of the point is enough: "5." and ".5" pass, "." does not.
  if (!intDigits && !fracDigits) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    clean += 'e';
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) clean += text[i++];
    bool expDigits = false;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
      clean += text[i];
      expDigits = true;
    }
    if (!expDigits) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;

  double value = 0;
  const char* first = clean.data();
  // The sign is skipped here and applied at the end, so the magnitude code below sees digits only
  // and "-0" keeps its negative zero.
  if (*first == '-') ++first;
  auto [ptr, ec] = std::from_chars(first, clean.data() + clean.size(), value);
  if (ptr != clean.data() + clean.size()) return std::nullopt;
  if (ec == std::errc::result_out_of_range) {
    // Decide overflow (a failure) from underflow (reads as zero) by the
    // decimal magnitude of the text.
    std::string_view digits(first);
    long exponent = 0;
    if (size_t e = digits.find('e'); e != std::string_view::npos) {
      // Saturate: only the sign of the magnitude matters, and the digit count
      // of any text is far below the clamp.
      exponent = std::clamp(std::strtol(std::string(digits.substr(e + 1)).c_str(), nullptr, 10), -1000000L, 1000000L);
      digits = digits.substr(0, e);
    }
    size_t point = digits.find('.');
    std::string_view whole = digits.substr(0, point);
    size_t lead = whole.find_first_not_of('0');
    long magnitude;
    if (lead != std::string_view::npos) {
      // The power of ten of the first nonzero digit: "1e400" gives 400 and fails, while
      // "0.001e-400" gives -2 - 1 - 400 = -403 and reads as zero.
      magnitude = static_cast<long>(whole.size() - lead) - 1 + exponent;
    } else {
      std::string_view frac = point == std::string_view::npos ? std::string_view() : digits.substr(point + 1);
      size_t nz = frac.find_first_not_of('0');
      if (nz == std::string_view::npos) return 0.0;
      magnitude = -static_cast<long>(nz) - 1 + exponent;
    }
    if (magnitude > 0) return std::nullopt;
    value = 0;
  } else if (ec != std::errc()) {
    return std::nullopt;
  }
  return clean.front() == '-' ? -value : value;
}

std::optional<float> ParseFloat(std::string_view text) {
  auto d = ParseDouble(text);
  if (!d) return std::nullopt;
  // An infinity passes through, but a finite value such as 1e39 that fits only a double is
  // refused.
  if (std::isfinite(*d) && std::abs(*d) > static_cast<double>(std::numeric_limits<float>::max())) return std::nullopt;
  return static_cast<float>(*d);
}

std::optional<bool> ParseBool(std::string_view text) {
  // Whitespace goes first, then trailing NULs, so "true" padded with NULs is still accepted.
  text = TrimNumberSpace(text);
  while (!text.empty() && text.back() == '\0') text.remove_suffix(1);
  // Folds only the first argument to lower case; the second must already be lower case.
  auto eq = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
      char c = a[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != b[i]) return false;
    }
    return true;
  };
  if (eq(text, "true")) return true;
  if (eq(text, "false")) return false;
  return std::nullopt;
}

}  // namespace platform
