/*
 * Checks the decoder against a table of valid and ill-formed byte strings, and sends code points
 * through Append and Next at the edges where the encoded length changes.
 */
#include "platform/core/Utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::utf8 {
namespace {

TEST(Utf8, WellFormedIsWhatReadsWithoutAReplacement) {
  struct Case {
    // A C string ends at its first zero byte, so U+0000 cannot appear here; the next test covers
    // it.
    const char* text;
    bool wellFormed;
  };
  const Case cases[] = {
      {"", true},
      {"plain", true},
      {"\xE4\xB8\xAD\xE6\x96\x87", true},  // 中文
      {"\xF0\x9F\x98\x80", true},          // U+1F600
      {"\xEF\xBF\xBD", true},              // a replacement character in the text itself
      {"\xF4\x8F\xBF\xBF", true},          // U+10FFFF
      {"\xC0\x80", false},                 // overlong NUL
      {"\xE0\x80\xAF", false},             // overlong '/'
      {"\xED\xA0\x80", false},             // a surrogate
      {"\xF4\x90\x80\x80", false},         // past U+10FFFF
      {"\xE4\xB8", false},                 // cut short
      {"a\x80", false},                    // a stray continuation byte
      {"\xF5\x80\x80\x80", false},
      {"\xFF", false},
  };
  for (const Case& c : cases) {
    const std::string text = c.text;
    EXPECT_EQ(IsUtf8(text), c.wellFormed) << text;
    // Valid text is written back byte for byte, while an invalid byte turns into U+FFFD, so
    // equality must agree with IsUtf8.
    EXPECT_EQ(Sanitize(text) == text, c.wellFormed) << text;
  }
}

TEST(Utf8, AppendWritesWhatNextReadsAtEveryLengthBoundary) {
  // Pairs around the steps from one byte to two, two to three and three to four, plus both ends of
  // the range.
  for (char32_t cp : {0x0u, 0x7Fu, 0x80u, 0x7FFu, 0x800u, 0xFFFFu, 0x10000u, 0x10FFFFu}) {
    std::string out;
    Append(out, cp);
    size_t i = 0;
    EXPECT_EQ(Next(out, i), cp);
    EXPECT_EQ(i, out.size());
    EXPECT_TRUE(IsUtf8(out));
  }
}

}  // namespace
}  // namespace platform::utf8
