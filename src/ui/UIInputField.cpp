/*
 * Refuses typed characters that match a list of regular expressions. The constructor hooks
 * CheckChar into the input's onValidate; CheckChar gets each pattern through Compiled, which
 * compiles it at the first request and keeps the result.
 */
#include "ui/UIInputField.h"

#include "settings/Debug.h"

UIInputField::UIInputField() {
  patterns = {R"(\p{Cs})", R"([\u2702-\u27B0])"};
  onValidate = [this](const std::string&, size_t, char32_t ch) { return CheckChar(ch); };
}

void UIInputField::AddPatterns(const std::string& pattern) { patterns.push_back(pattern); }

void UIInputField::ClearPatterns(const std::string&) { patterns.clear(); }

const platform::Regex* UIInputField::Compiled(const std::string& pattern) const {
  auto found = compiled_.find(pattern);
  if (found != compiled_.end()) return found->second.get();
  auto re = platform::Regex::Compile(pattern);
  std::unique_ptr<platform::Regex> kept;
  if (re.ok())
    kept = std::make_unique<platform::Regex>(std::move(*re));
  else
    Debug::LogError("UIInputField: " + re.error().message());
  // A failed pattern is stored too, as nullptr, so later lookups find it and neither compile nor
  // log it again.
  return compiled_.emplace(pattern, std::move(kept)).first->second.get();
}

char32_t UIInputField::CheckChar(char32_t ch) const {
  if (patterns.empty()) return ch;
  std::u16string units;
  if (ch > 0xFFFF) {
    const char32_t v = ch - 0x10000;
    // U+1F600 gives v = 0xF600, so the two units are 0xD83D and 0xDE00.
    units = {static_cast<char16_t>(0xD800 + (v >> 10)), static_cast<char16_t>(0xDC00 + (v & 0x3FF))};
  } else {
    units = {static_cast<char16_t>(ch)};
  }
  for (const char16_t unit : units) {
    const std::u16string one(1, unit);
    for (const std::string& pattern : patterns) {
      const platform::Regex* re = Compiled(pattern);
      if (re != nullptr && re->Find(one)) return 0;
    }
  }
  return ch;
}
