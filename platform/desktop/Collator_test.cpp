#include "platform/desktop/Collator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using platform::Collator;

std::vector<std::string> Sorted(std::vector<std::string> names, const Collator& c) {
  std::sort(names.begin(), names.end(), [&c](const std::string& a, const std::string& b) { return c.Less(a, b); });
  return names;
}

TEST(CollatorTest, SortsAsADictionaryOfTheToolLocale) {
  const Collator c;
  EXPECT_EQ(c.locale().rfind("zh", 0), 0u) << c.locale();
  // Pinyin: an (安) < bei (北) < zhong (中); byte order would put 中 first.
  EXPECT_EQ(Sorted({"中", "北", "安"}, c), (std::vector<std::string>{"安", "北", "中"}));
  // Punctuation first, then digits, then Han (the locale puts its own
  // script before Latin), then letters with lower before upper case.
  EXPECT_EQ(Sorted({"b", "B", "a", "A", "地图", "2", "_x"}, c),
            (std::vector<std::string>{"_x", "2", "地图", "a", "A", "b", "B"}));
  // Not numeric: "10" sorts before "2".
  EXPECT_TRUE(c.Less("map10", "map2"));
}

TEST(CollatorTest, OnlyTheSameBytesCompareEqual) {
  const Collator c;
  EXPECT_EQ(c.Compare("é", "é"), 0);
  // "e" + combining acute is canonically the same letter as "é": the
  // collation ranks them equal, the bytes break the tie, both ways alike.
  const std::string composed = "\xC3\xA9", decomposed = "e\xCC\x81";
  EXPECT_NE(c.Compare(composed, decomposed), 0);
  EXPECT_EQ(c.Compare(composed, decomposed), -c.Compare(decomposed, composed));
  // Ill-formed UTF-8 still gets a place.
  EXPECT_NE(c.Compare("a\xFF", "a\xFE"), 0);
  EXPECT_EQ(c.Compare("", ""), 0);
  EXPECT_LT(c.Compare("", "a"), 0);
}

TEST(CollatorTest, AnUnknownLocaleFallsBackToAParentOrTheRoot) {
  const Collator c("xx_YY");
  EXPECT_FALSE(c.locale().empty());
  EXPECT_TRUE(c.Less("a", "B"));
}

}  // namespace
