#include "platform/regex/Regex.h"

#include <gtest/gtest.h>

#include <string>

using platform::Regex;

namespace {

struct Case {
  const char* pattern;
  std::u16string text;
  bool found;
};

TEST(RegexTest, MatchesUtf16CodeUnitsAsGiven) {
  const std::u16string emoji = u"\U0001F600";
  const Case cases[] = {
      // Each half of a pair is a surrogate on its own; the pair read whole is not.
      {R"(\p{Cs})", emoji.substr(0, 1), true},
      {R"(\p{Cs})", emoji.substr(1, 1), true},
      {R"(\p{Cs})", emoji, false},
      {R"(\p{Cs})", u"a", false},
      {R"([\u2702-\u27B0])", u"\u2702", true},
      {R"([\u2702-\u27B0])", u"\u27B0", true},
      {R"([\u2702-\u27B0])", u"\u27B1", false},
      {R"(\p{L})", u"中", true},
      {"b", u"abc", true},
      {"b", u"", false},
  };
  for (const Case& c : cases) {
    auto re = Regex::Compile(c.pattern);
    ASSERT_TRUE(re.ok()) << c.pattern;
    EXPECT_EQ(re->Find(c.text), c.found) << c.pattern << " on " << c.text.size() << " units";
  }
}

TEST(RegexTest, Utf8TextIsReadAsCodePoints) {
  auto re = Regex::Compile(R"(\p{Cs})");
  ASSERT_TRUE(re.ok());
  EXPECT_FALSE(re->Find(std::string("\xF0\x9F\x98\x80")));
  auto so = Regex::Compile(R"(\p{So})");
  ASSERT_TRUE(so.ok());
  EXPECT_TRUE(so->Find(std::string("\xF0\x9F\x98\x80")));
}

TEST(RegexTest, ABadPatternIsAnErrorNamingIt) {
  auto re = Regex::Compile("[a-");
  ASSERT_FALSE(re.ok());
  EXPECT_NE(re.error().message().find("\"[a-\""), std::string::npos) << re.error().message();
}

TEST(RegexTest, AMovedExpressionStillMatches) {
  auto re = Regex::Compile("x+");
  ASSERT_TRUE(re.ok());
  Regex moved = std::move(*re);
  EXPECT_TRUE(moved.Find(u"axxb"));
  EXPECT_EQ(moved.pattern(), "x+");
}

}  // namespace
