/*
 * Orders UTF-8 texts with an ICU collator opened once per object. Comparison asks the collator
 * first and settles ties, failures and oversized texts by bytes, so a missing collator still
 * leaves a usable order.
 */
#include "platform/desktop/Collator.h"

#include <cstddef>

#include <unicode/ucol.h>
#include <unicode/uloc.h>

namespace platform {

void Collator::Close::operator()(UCollator* c) const { ucol_close(c); }

Collator::Collator(std::string_view locale) {
  const std::string name(locale);
  UErrorCode status = U_ZERO_ERROR;
  UCollator* c = ucol_open(name.c_str(), &status);
  if (U_FAILURE(status)) {
    // ICU calls return at once when handed a failed status, so it must be cleared before the
    // second try.
    status = U_ZERO_ERROR;
    c = ucol_open("", &status);
  }
  // collator_ stays null and locale_ empty, which makes Compare use bytes alone.
  if (U_FAILURE(status)) return;
  collator_.reset(c);
  UErrorCode nameStatus = U_ZERO_ERROR;
  const char* actual = ucol_getLocaleByType(c, ULOC_ACTUAL_LOCALE, &nameStatus);
  locale_ = U_SUCCESS(nameStatus) && actual != nullptr && *actual != '\0' ? actual : "root";
}

Collator::~Collator() = default;
Collator::Collator(Collator&&) noexcept = default;
Collator& Collator::operator=(Collator&&) noexcept = default;

int Collator::Compare(std::string_view a, std::string_view b) const {
  // ICU takes lengths as int32_t; longer texts skip it.
  constexpr size_t kLongest = 0x7fffffff;
  if (collator_ && a.size() <= kLongest && b.size() <= kLongest) {
    UErrorCode status = U_ZERO_ERROR;
    const UCollationResult r = ucol_strcollUTF8(collator_.get(), a.data(), static_cast<int32_t>(a.size()), b.data(),
                                                static_cast<int32_t>(b.size()), &status);
    if (U_SUCCESS(status) && r != UCOL_EQUAL) return r == UCOL_LESS ? -1 : 1;
  }
  const int bytes = a.compare(b);
  return bytes < 0 ? -1 : bytes > 0 ? 1 : 0;
}

}  // namespace platform
