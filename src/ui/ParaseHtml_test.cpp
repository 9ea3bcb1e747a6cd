/*
 * Checks the parser from outside: a table of texts with their expected runs, the log messages of
 * spans that cannot be read, and the mark search on its own. The expected runs are built by R, and
 * both sides go through Show, so that a failed comparison prints readable text instead of raw
 * records.
 */
#include "ui/ParaseHtml.h"

#include <gtest/gtest.h>

#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"

using com::engine::HtmlData;
using com::engine::ParaseHtml;

namespace {

// The flags come in the order bold, underline, italic, which differs from the field order in
// HtmlData. Size and colour default to the values that mean the label's own.
HtmlData R(std::string content, bool b = false, bool u = false, bool i = false, int32_t size = -1,
           std::string color = "") {
  HtmlData d;
  d.isBold = b;
  d.isUnderline = u;
  d.isItalic = i;
  d.fontSize = size;
  d.fontColor = std::move(color);
  d.content = std::move(content);
  return d;
}

// Writes out every field of a run, so two equal strings stand for equal lists as long as the texts
// hold none of the separators used here.
std::string Show(const std::vector<HtmlData>& runs) {
  std::string out;
  for (const auto& r : runs)
    out += "{" + r.content + "|" + (r.isBold ? "b" : "") + (r.isUnderline ? "u" : "") + (r.isItalic ? "i" : "") + "|" +
           std::to_string(r.fontSize) + "|" + r.fontColor + "}";
  return out;
}

// The names state the rule each case fixes. Several cases pin down the fallbacks: a refused size
// keeps -1, an unclosed mark stays in the text, and the same element nested ends at the first
// closing mark, leaving the second one as text.
TEST(ParaseHtml, TextsBecomeRunsInReadingOrder) {
  struct Case {
    const char* name;
    std::string text;
    std::vector<HtmlData> runs;
  } cases[] = {
      {"no <p> is one paragraph, untrimmed", "  plain  ", {R("  plain  ")}},
      {"paragraphs are trimmed and separated", "<p> a </p><p>\r\nb\r\n</p>", {R("a"), R("\r\n"), R("b")}},
      {"an empty paragraph gives no run and no separator", "<p></p><p>b</p>", {R("b")}},
      {"a stray </p> is skipped with what precedes it", "x</p><p>b</p>", {R("b")}},
      {"strong inside u is one run with both flags", "<strong><u>w</u></strong>", {R("w", true, true)}},
      {"em", "a<em>b</em>c", {R("a"), R("b", false, false, true), R("c")}},
      {"colour before size gives both",
       "<span style=\"color:#ff0000;font-size:30px;\">x</span>",
       {R("x", false, false, false, 30, "ff0000")}},
      {"size before colour gives the size only",
       "<span style=\"font-size:30px;color:#ff0000;\">x</span>",
       {R("x", false, false, false, 30)}},
      {"size 0 keeps the inherited size", "<span style=\"font-size:0px;\">x</span>", {R("x")}},
      {"a size that is not a number keeps it", "<span style=\"font-size:big px;\">x</span>", {R("x")}},
      {"a size past the int range keeps it", "<span style=\"font-size:99999999999px;\">x</span>", {R("x")}},
      {"an unclosed <strong> shows as written", "<strong>a<u>b</u>", {R("<strong>a"), R("b", false, true)}},
      {"a span without its end drops the rest", "a<span style=x><span style=y>b</span></span>c", {R("a")}},
      {"a span never closed shows as written", "a<span style=x>b", {R("a<span style=x>b")}},
      {"one nested span",
       "<span style=\"font-size:30px;\">a<span style=\"color:#00ff00;\">b</span>c</span>",
       {R("a", false, false, false, 30), R("b", false, false, false, 30, "00ff00"), R("c", false, false, false, 30)}},
      {"breaks and blanks", "a<br/>b<br />c&nbsp;d", {R("a\nb\nc d")}},
      {"the same element nested ends at the inner close", "<u>a<u>b</u>c</u>", {R("a<u>b", false, true), R("c</u>")}},
      {"an empty text has no runs", "", {}},
  };
  for (const auto& c : cases) {
    platform::LogCapture log;
    EXPECT_EQ(Show(ParaseHtml::Parase(c.text)), Show(c.runs)) << c.name;
  }
}

// The two messages come from different steps. In the first text ParaseStep1 finds no end and
// warns; in the second the end is found, but ParaseStep2 refuses the empty body and logs an error.
TEST(ParaseHtml, MalformedSpansAreLogged) {
  platform::GlobalState::Reset();
  {
    platform::LogCapture log;
    EXPECT_TRUE(ParaseHtml::Parase("<span style=\"x\">a").empty());
    EXPECT_TRUE(log.Contains("span格式有问题"));
  }
  {
    platform::LogCapture log;
    EXPECT_TRUE(ParaseHtml::Parase("<span style=x></span>").empty()) << "an empty span is dropped";
    EXPECT_TRUE(log.Contains("Span格式有问题"));
  }
}

// Covers a match at index 1, a closing mark ahead of the opening one, a missing closing mark and
// an empty text; the last three give -1.
TEST(ParaseHtml, CheckContainsCombine) {
  EXPECT_EQ(ParaseHtml::CheckContainsCombine("a<u>b</u>", "<u>", "</u>"), 1);
  EXPECT_EQ(ParaseHtml::CheckContainsCombine("a</u><u>", "<u>", "</u>"), -1);
  EXPECT_EQ(ParaseHtml::CheckContainsCombine("a<u>", "<u>", "</u>"), -1);
  EXPECT_EQ(ParaseHtml::CheckContainsCombine("", "<u>", "</u>"), -1);
}

}  // namespace
