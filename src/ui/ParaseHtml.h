#pragma once
// The small HTML subset texts from the game's configuration carry:
// paragraphs, <strong>, <u>, <em>, <span style="..."> with a font size and a
// colour, <br/> and &nbsp;. A text becomes a flat list of styled runs in
// reading order; the label lays them out (LumoHtmlLabel).
//
// The parser never fails: marks it cannot pair stay in the text as written,
// and a span it cannot read is logged and dropped. Every step consumes at
// least one byte, so hostile markup ends.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace com::engine {

// One styled run.
struct HtmlData {
  bool isBold = false;
  bool isItalic = false;
  bool isUnderline = false;
  // 0 or less: the label's own size.
  int32_t fontSize = -1;
  // Six hexadecimal digits without "#"; empty: the label's own colour.
  std::string fontColor;
  std::string content;

  HtmlData Clone() const { return *this; }
  bool operator==(const HtmlData&) const = default;
};

class ParaseHtml {
 public:
  static constexpr std::string_view Part_Start_Mark = "<p>";
  static constexpr std::string_view Part_End_Mark = "</p>";
  static constexpr std::string_view Bold_Start_Mark = "<strong>";
  static constexpr std::string_view Bold_End_Mark = "</strong>";
  static constexpr std::string_view Underline_Start_Mark = "<u>";
  static constexpr std::string_view Underline_End_Mark = "</u>";
  static constexpr std::string_view Italic_Start_Mark = "<em>";
  static constexpr std::string_view Italic_End_Mark = "</em>";
  static constexpr std::string_view Span_Start_Mark = "<span style=";
  static constexpr std::string_view Span_End_Mark = "</span>";

  enum class CutType : int32_t { None = 0, Bold = 1, Underline = 2, Italic = 3, Span = 4 };

  // The runs of a whole text; a "\r\n" run of default style separates the
  // paragraphs (none after an empty one, none after the last).
  static std::vector<HtmlData> Parase(std::string_view _str);
  // The paragraphs: each "<p>...</p>" trimmed; without a pair the rest,
  // untrimmed. A "</p>" before the next "<p>" is skipped with what precedes it.
  static std::vector<std::string> GetHtmlParts(std::string_view _str);
  static std::vector<HtmlData> GetHtmlDataFromPart(std::string_view _str);
  // Appends the runs of `_str` inheriting `_data` (null: default style).
  static void ParaseStep1(std::string_view _str, std::vector<HtmlData>& _list, const HtmlData* _data);
  // Appends the runs of one element of the kind `_cutType`.
  static void ParaseStep2(CutType _cutType, std::string_view _str, std::vector<HtmlData>& _list, const HtmlData* _data);
  // The index of the first `_startMark` when it stands before the first
  // `_endMark`, else -1.
  static int32_t CheckContainsCombine(std::string_view _str, std::string_view _startMark, std::string_view _endMark);
  // Whether `_str` opens an element of `_cutType` that its first closing mark
  // ends; `_list` and `_data` are not touched.
  static bool CheckParaseStep1Content(CutType _cutType, std::string_view _str, std::vector<HtmlData>& _list,
                                      const HtmlData* _data);
  // Applies a span head's size and colour to `_data`; true when the span
  // text holds a body closed by `_endMark`.
  static bool CheckParaseStep2Content(std::string_view _str, std::string_view _startMark, std::string_view _endMark,
                                      HtmlData& _data);

  // The end of the span that `_str` opens (the index of its "</span>"), or
  // npos; one level of nested spans is matched.
  static size_t FindSpanEnd(std::string_view _str);
};

}  // namespace com::engine
