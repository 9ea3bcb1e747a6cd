/*
 * Parses by mutual recursion. Parase cuts the text into paragraphs and hands each to ParaseStep1,
 * which walks it from the left and cuts off one element or one plain stretch at a time for
 * ParaseStep2. ParaseStep2 adds the element's style to a copy of the inherited one and sends the
 * inside back to ParaseStep1, until plain text is left to become a run. Nothing is kept between
 * calls: the style goes down by pointer and the runs collect in the caller's list.
 */
#include "ui/ParaseHtml.h"

#include <array>

#include "framework/Tools.h"
#include "platform/core/Text.h"
#include "settings/Debug.h"

namespace com::engine {

namespace {

constexpr size_t npos = std::string_view::npos;

struct Kind {
  ParaseHtml::CutType type;
  std::string_view open, close;
};
// The kinds whose opening mark is fixed text; a span is handled apart because its head carries
// values. The marks are ASCII, so cutting at them does not split a UTF-8 character.
constexpr std::array<Kind, 3> kStyled = {{
    {ParaseHtml::CutType::Bold, ParaseHtml::Bold_Start_Mark, ParaseHtml::Bold_End_Mark},
    {ParaseHtml::CutType::Underline, ParaseHtml::Underline_Start_Mark, ParaseHtml::Underline_End_Mark},
    {ParaseHtml::CutType::Italic, ParaseHtml::Italic_Start_Mark, ParaseHtml::Italic_End_Mark},
}};

// Text of whitespace alone comes back empty, so Parase treats such a paragraph as an empty one and
// puts no separator after it.
std::string_view Trim(std::string_view s) {
  constexpr std::string_view ws = " \t\r\n\v\f";
  const size_t b = s.find_first_not_of(ws);
  if (b == npos) return {};
  return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

// The content is cleared because the inherited record may be a finished run, such as one a script
// hands back, and its text must not turn up in new runs.
HtmlData StyleFrom(const HtmlData* data) {
  HtmlData style = data ? data->Clone() : HtmlData{};
  style.content.clear();
  return style;
}

}  // namespace

// Pairs the first opening mark with the first closing one of what is left. Text in front of a
// paired opening mark is dropped, while text behind the last pair becomes a part of its own.
std::vector<std::string> ParaseHtml::GetHtmlParts(std::string_view _str) {
  std::vector<std::string> parts;
  std::string_view rest = _str;
  while (!rest.empty()) {
    const size_t s = rest.find(Part_Start_Mark), e = rest.find(Part_End_Mark);
    if (s == npos || e == npos) {
      parts.emplace_back(rest);
      break;
    }
    if (e < s) {
      // A stray closing mark would give a paragraph of negative length.
      rest.remove_prefix(e + Part_End_Mark.size());
      continue;
    }
    const size_t from = s + Part_Start_Mark.size();
    parts.emplace_back(Trim(rest.substr(from, e - from)));
    rest.remove_prefix(e + Part_End_Mark.size());
  }
  return parts;
}

std::vector<HtmlData> ParaseHtml::GetHtmlDataFromPart(std::string_view _str) {
  std::vector<HtmlData> list;
  ParaseStep1(_str, list, nullptr);
  return list;
}

std::vector<HtmlData> ParaseHtml::Parase(std::string_view _str) {
  std::vector<HtmlData> runs;
  const std::vector<std::string> parts = GetHtmlParts(_str);
  for (size_t i = 0; i < parts.size(); ++i) {
    ParaseStep1(parts[i], runs, nullptr);
    // The test is on the paragraph's text, not on its runs: a paragraph whose only span was
    // dropped still gets its separator.
    if (i + 1 < parts.size() && !parts[i].empty()) {
      HtmlData separator;
      separator.content = "\r\n";
      runs.push_back(std::move(separator));
    }
  }
  return runs;
}

int32_t ParaseHtml::CheckContainsCombine(std::string_view _str, std::string_view _startMark,
                                         std::string_view _endMark) {
  if (_str.empty()) return -1;
  const size_t e = _str.find(_endMark);
  if (e == npos) return -1;
  const size_t s = _str.find(_startMark);
  if (s == npos || s >= e) return -1;
  return static_cast<int32_t>(s);
}

// An opening mark found before the next closing one is a nested span, and the scan resumes behind
// that closing mark. With a nested span opening at 15 and closing at 30, it resumes at 37 (30 plus
// 7 bytes) and looks for the next closing mark from there. A closing mark exactly at the scan
// position gives npos.
size_t ParaseHtml::FindSpanEnd(std::string_view _str) {
  if (!_str.starts_with(Span_Start_Mark)) return npos;
  size_t off = Span_Start_Mark.size();
  for (;;) {
    const size_t c = _str.find(Span_Start_Mark, off), d = _str.find(Span_End_Mark, off);
    if (d == npos || d == off) return npos;
    if (c != npos && c < d) {
      off = d + Span_End_Mark.size();
      continue;
    }
    return d;
  }
}

bool ParaseHtml::CheckParaseStep1Content(CutType _cutType, std::string_view _str, std::vector<HtmlData>&,
                                         const HtmlData*) {
  if (_cutType == CutType::Span) return FindSpanEnd(_str) != npos;
  for (const Kind& k : kStyled) {
    if (k.type != _cutType) continue;
    return _str.starts_with(k.open) && _str.find(k.close) != npos;
  }
  // None ends here, as plain text has no marks to check.
  return false;
}

// Size and colour are written before the body is checked, so a false result can still leave _data
// changed. ParaseStep2 passes its own copy and discards it then.
bool ParaseHtml::CheckParaseStep2Content(std::string_view _str, std::string_view _startMark, std::string_view _endMark,
                                         HtmlData& _data) {
  const size_t headEnd = _str.find('>');
  if (!_str.starts_with(_startMark) || headEnd == npos) return false;
  const std::string_view head = _str.substr(0, headEnd + 1);

  constexpr std::string_view kSize = "font-size:", kPx = "px;", kColor = "color:#";
  const size_t si = head.find(kSize), px = head.find(kPx);
  if (si != npos && px != npos && si < px) {
    const size_t from = si + kSize.size();
    const size_t to = head.find(kPx, from);
    if (to != npos) {
      const int32_t size = Vexor::Tools::StrToInt(head.substr(from, to - from), 0);
      // 0 is also the fallback handed to StrToInt, so a zero, negative or unreadable size keeps
      // the inherited one.
      if (size > 0) _data.fontSize = size;
    }
  }
  // The first ';' of the whole head decides, so a colour declared after
  // another declaration is not read.
  const size_t ci = head.find(kColor), semi = head.find(';');
  if (ci != npos && semi != npos && ci < semi) {
    const size_t from = ci + kColor.size();
    const size_t to = head.find(';', from);
    if (to != npos && to > from) _data.fontColor = std::string(head.substr(from, to - from));
  }

  std::string body = platform::ReplaceAll(std::string(_str), head, "");
  // The body needs at least one byte besides the closing mark, so an empty span is refused.
  return body.size() > _endMark.size() && std::string_view(body).ends_with(_endMark);
}

void ParaseHtml::ParaseStep2(CutType _cutType, std::string_view _str, std::vector<HtmlData>& _list,
                             const HtmlData* _data) {
  HtmlData style = StyleFrom(_data);
  if (_cutType == CutType::None) {
    // Breaks and blanks are replaced at the innermost level, once the marks are cut away. Empty
    // text adds no run.
    std::string text = platform::ReplaceAll(
        platform::ReplaceAll(platform::ReplaceAll(std::string(_str), "<br />", "\n"), "<br/>", "\n"), "&nbsp;", " ");
    if (text.empty()) return;
    style.content = std::move(text);
    _list.push_back(std::move(style));
    return;
  }
  if (_cutType == CutType::Span) {
    if (!CheckParaseStep2Content(_str, Span_Start_Mark, Span_End_Mark, style)) {
      Debug::LogError("Span格式有问题");
      return;
    }
    const std::string_view head = _str.substr(0, _str.find('>') + 1);
    const std::string body = platform::ReplaceAll(std::string(_str), head, "");
    // The check above proved that the body ends with the closing mark, so the subtraction cannot
    // wrap. The body has to live through this call, since ParaseStep1 reads it through a view.
    ParaseStep1(std::string_view(body).substr(0, body.size() - Span_End_Mark.size()), _list, &style);
    return;
  }
  for (const Kind& k : kStyled) {
    if (k.type != _cutType) continue;
    const size_t close = _str.find(k.close);
    if (!_str.starts_with(k.open) || close == npos || close < k.open.size()) {
      // Not an element of this kind: shown as written.
      ParaseStep2(CutType::None, _str, _list, _data);
      return;
    }
    // Flags are only switched on, so nested elements add up in the runs inside them.
    if (k.type == CutType::Bold) style.isBold = true;
    if (k.type == CutType::Underline) style.isUnderline = true;
    if (k.type == CutType::Italic) style.isItalic = true;
    const std::string_view inner = _str.substr(k.open.size(), close - k.open.size());
    if (!inner.empty()) ParaseStep1(inner, _list, &style);
    return;
  }
}

void ParaseHtml::ParaseStep1(std::string_view _str, std::vector<HtmlData>& _list, const HtmlData* _data) {
  const HtmlData style = StyleFrom(_data);
  std::string_view rest = _str;
  while (!rest.empty()) {
    bool taken = false;
    for (const Kind& k : kStyled) {
      if (!rest.starts_with(k.open)) continue;
      const size_t close = rest.find(k.close);
      // Without a closing mark the loop ends with taken still false, and the opening mark goes out
      // as plain text below.
      if (close == npos || close < k.open.size()) break;
      const size_t end = close + k.close.size();
      ParaseStep2(k.type, rest.substr(0, end), _list, &style);
      rest.remove_prefix(end);
      taken = true;
      break;
    }
    if (taken) continue;
    if (rest.starts_with(Span_Start_Mark)) {
      const size_t d = FindSpanEnd(rest);
      // A span at the front has no plain fallback: the rest of this text is given up, while runs
      // appended earlier stay.
      if (d == npos) {
        Debug::LogWarning("span格式有问题");
        return;
      }
      const size_t end = d + Span_End_Mark.size();
      ParaseStep2(CutType::Span, rest.substr(0, end), _list, &style);
      rest.remove_prefix(end);
      continue;
    }
    // A plain run up to the next mark that opens a closed element; at least
    // one byte, so an unpaired mark at the start cannot stall the scan.
    size_t cut = npos;
    // Unclosed kinds give -1 and do not cut. If strong stands unclosed at 0 and a closed u starts
    // at 9, the cut is 9 and the first nine bytes form one plain run.
    for (const Kind& k : kStyled) {
      const int32_t at = CheckContainsCombine(rest, k.open, k.close);
      if (at > 0 && static_cast<size_t>(at) < cut) cut = static_cast<size_t>(at);
    }
    // A span without any closing mark behind plain text gives -1 as well, so it is shown as part
    // of that text, unlike one at the front.
    const int32_t span = CheckContainsCombine(rest, Span_Start_Mark, Span_End_Mark);
    if (span > 0 && static_cast<size_t>(span) < cut) cut = static_cast<size_t>(span);
    const size_t len = cut == npos ? rest.size() : cut;
    ParaseStep2(CutType::None, rest.substr(0, len), _list, &style);
    rest.remove_prefix(len);
  }
}

}  // namespace com::engine
