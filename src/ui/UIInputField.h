#pragma once
// A text input that refuses characters matching any of its regular
// expressions. Each typed character is tested one UTF-16 code unit at a
// time, the way the player's keyboard delivers it, so the default "\p{Cs}"
// sees both halves of a character beyond the basic plane (most emoji) and
// refuses it; "[\u2702-\u27B0]" refuses the dingbats. A pattern that does
// not compile is logged once and tests nothing.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/regex/Regex.h"
#include "platform/toolkit/InputField.h"

class UIInputField : public platform::toolkit::InputField {
 public:
  std::vector<std::string> patterns;

  UIInputField();

  void AddPatterns(const std::string& pattern);
  // Empties the list; the argument is not read.
  void ClearPatterns(const std::string& text);

  // The character when no pattern matches any of its code units, else 0.
  char32_t CheckChar(char32_t ch) const;

 private:
  // Compiled on first use; nullptr for a pattern that does not compile.
  const platform::Regex* Compiled(const std::string& pattern) const;
  mutable std::map<std::string, std::unique_ptr<platform::Regex>> compiled_;
};
