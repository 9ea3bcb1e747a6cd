#pragma once
// Culture-aware ordering of texts (ICU collation), for lists a person reads:
// "地图2" before "地图10" would need numeric collation, which is not asked;
// what this gives is the order of a dictionary of the locale. The tools use
// kToolLocale, simplified Chinese: punctuation first, then digits, then Han
// characters by their pinyin, then Latin letters alphabetically with lower
// case before upper case of the same letter.
//
// Texts are UTF-8. Two texts the collation ranks equal (canonically
// equivalent forms, ill-formed bytes read as U+FFFD) are ordered by their
// bytes, so the order is total and every sort of the same names agrees.

#include <memory>
#include <string>
#include <string_view>

struct UCollator;

namespace platform {

inline constexpr const char* kToolLocale = "zh_CN";

class Collator {
 public:
  // A locale ICU does not know falls back to its nearest parent, then to
  // the root collation; if even that cannot be opened, byte order.
  explicit Collator(std::string_view locale = kToolLocale);
  ~Collator();
  Collator(Collator&&) noexcept;
  Collator& operator=(Collator&&) noexcept;
  Collator(const Collator&) = delete;
  Collator& operator=(const Collator&) = delete;

  // Negative, zero or positive as a sorts before, with or after b; zero only
  // for the same bytes.
  [[nodiscard]] int Compare(std::string_view a, std::string_view b) const;
  [[nodiscard]] bool Less(std::string_view a, std::string_view b) const { return Compare(a, b) < 0; }

  // The locale whose rules are in use ("root" for the fallback, "" for byte
  // order).
  const std::string& locale() const { return locale_; }

 private:
  struct Close {
    void operator()(UCollator* c) const;
  };
  std::unique_ptr<UCollator, Close> collator_;
  std::string locale_;
};

}  // namespace platform
