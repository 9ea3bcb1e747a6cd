#include "platform/regex/Regex.h"

#include <unicode/uregex.h>

#include <limits>
#include <utility>

#include "platform/core/Text.h"
#include "platform/core/Utf8.h"

namespace platform {

Result<Regex> Regex::Compile(std::string_view pattern) {
  const std::u16string wide = utf8::ToUtf16(pattern);
  if (wide.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max()))
    return Error("regular expression too long");
  UErrorCode status = U_ZERO_ERROR;
  UParseError where{};
  URegularExpression* compiled =
      uregex_open(reinterpret_cast<const UChar*>(wide.data()), static_cast<int32_t>(wide.size()), 0, &where, &status);
  if (U_FAILURE(status) || compiled == nullptr) {
    if (compiled != nullptr) uregex_close(compiled);
    return Error("regular expression \"" + LogSafe(pattern, 200) + "\": " + u_errorName(status) + " at offset " +
                 std::to_string(where.offset));
  }
  return Regex(compiled, std::string(pattern));
}

Regex::Regex(URegularExpression* compiled, std::string pattern) : compiled_(compiled), pattern_(std::move(pattern)) {}

Regex::Regex(Regex&& other) noexcept
    : compiled_(std::exchange(other.compiled_, nullptr)), pattern_(std::move(other.pattern_)) {}

Regex& Regex::operator=(Regex&& other) noexcept {
  if (this != &other) {
    if (compiled_ != nullptr) uregex_close(compiled_);
    compiled_ = std::exchange(other.compiled_, nullptr);
    pattern_ = std::move(other.pattern_);
  }
  return *this;
}

Regex::~Regex() {
  if (compiled_ != nullptr) uregex_close(compiled_);
}

bool Regex::Find(std::u16string_view text) const {
  if (compiled_ == nullptr || text.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) return false;
  static constexpr char16_t kEmpty[] = u"";
  if (text.empty()) text = std::u16string_view(kEmpty, 0);
  UErrorCode status = U_ZERO_ERROR;
  // ICU keeps a pointer to the text only until the next setText; the match
  // is done before this returns.
  uregex_setText(compiled_, reinterpret_cast<const UChar*>(text.data()), static_cast<int32_t>(text.size()), &status);
  if (U_FAILURE(status)) return false;
  const bool found = uregex_find(compiled_, 0, &status) != 0;
  uregex_reset(compiled_, 0, &status);
  return U_SUCCESS(status) && found;
}

bool Regex::Find(std::string_view utf8Text) const { return Find(std::u16string_view(utf8::ToUtf16(utf8Text))); }

}  // namespace platform
