#pragma once
// A compiled ICU regular expression, matched against UTF-16 text. The text
// is taken code unit by code unit as it is given: a lone surrogate is a
// character of category Cs, which is how an input filter that sees one code
// unit at a time recognises the halves of an emoji.

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Result.h"

struct URegularExpression;

namespace platform {

class Regex {
 public:
  // The pattern is UTF-8; ICU's syntax (\p{..} classes, \uhhhh escapes).
  static Result<Regex> Compile(std::string_view pattern);

  Regex(Regex&&) noexcept;
  Regex& operator=(Regex&&) noexcept;
  Regex(const Regex&) = delete;
  Regex& operator=(const Regex&) = delete;
  ~Regex();

  // True when the expression matches somewhere in the text. Matching uses
  // the compiled expression's own state: one thread at a time.
  [[nodiscard]] bool Find(std::u16string_view text) const;
  [[nodiscard]] bool Find(std::string_view utf8) const;

  const std::string& pattern() const { return pattern_; }

 private:
  Regex(URegularExpression* compiled, std::string pattern);
  URegularExpression* compiled_ = nullptr;
  std::string pattern_;
};

}  // namespace platform
