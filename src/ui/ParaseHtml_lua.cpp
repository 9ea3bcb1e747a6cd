// Scripts parse configuration texts themselves: the runs cross as shared
// records, so a script can restyle one and hand it back as the inherited
// style; the steps that append to a list append to the script's table.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/lua/Bind.h"
#include "ui/LuaBindings.h"
#include "ui/ParaseHtml.h"

namespace lua = platform::lua;
using com::engine::HtmlData;
using com::engine::ParaseHtml;

namespace {

using Runs = std::vector<std::shared_ptr<HtmlData>>;

// Takes the vector by value so that each run can be moved into its own shared record. A script can
// then keep one record after the list is gone.
Runs Shared(std::vector<HtmlData> runs) {
  Runs out;
  out.reserve(runs.size());
  for (HtmlData& r : runs) out.push_back(std::make_shared<HtmlData>(std::move(r)));
  return out;
}

// The steps append to the caller's list, as they do for C++ callers.
void Append(const lua::LuaTable& list, const std::vector<HtmlData>& runs, const char* where) {
  // Checked before the first write, so a wrong argument leaves nothing half appended. The caller's
  // name goes into the message to tell the two steps apart.
  if (!list.isTable()) throw std::invalid_argument(std::string(where) + ": _list must be a table");
  // Lua lists start at 1, so the new runs go behind the last entry: with two entries present the
  // first run lands at index 3, with none at index 1.
  int n = list.Length();
  for (const HtmlData& r : runs) list.Set(++n, std::make_shared<HtmlData>(r));
}

// Taking the mark's address as a template argument gives each mark a plain function of its own,
// with no captured state. It returns an owned string rather than a view.
template <std::string_view const* Mark>
std::string MarkText() {
  return std::string(*Mark);
}

}  // namespace

void ui_lua::BindParaseHtml(lua::LuaState& s) {
  // Clone returns a value in C++; the lambda wraps it in a shared record, the same form the parse
  // results have, so a script can change the copy without touching the source.
  lua::Class<HtmlData>(s, "com.engine.HtmlData")
      .Constructor<>()
      .Field("isBold", &HtmlData::isBold)
      .Field("isItalic", &HtmlData::isItalic)
      .Field("isUnderline", &HtmlData::isUnderline)
      .Field("fontSize", &HtmlData::fontSize)
      .Field("fontColor", &HtmlData::fontColor)
      .Field("content", &HtmlData::content)
      .Method("Clone", [](const HtmlData& d) { return std::make_shared<HtmlData>(d.Clone()); });

  using CutType = ParaseHtml::CutType;
  lua::Class<ParaseHtml>(s, "com.engine.ParaseHtml")
      .StaticReadOnly("Part_Start_Mark", &MarkText<&ParaseHtml::Part_Start_Mark>)
      .StaticReadOnly("Part_End_Mark", &MarkText<&ParaseHtml::Part_End_Mark>)
      .StaticReadOnly("Bold_Start_Mark", &MarkText<&ParaseHtml::Bold_Start_Mark>)
      .StaticReadOnly("Bold_End_Mark", &MarkText<&ParaseHtml::Bold_End_Mark>)
      .StaticReadOnly("Underline_Start_Mark", &MarkText<&ParaseHtml::Underline_Start_Mark>)
      .StaticReadOnly("Underline_End_Mark", &MarkText<&ParaseHtml::Underline_End_Mark>)
      .StaticReadOnly("Italic_Start_Mark", &MarkText<&ParaseHtml::Italic_Start_Mark>)
      .StaticReadOnly("Italic_End_Mark", &MarkText<&ParaseHtml::Italic_End_Mark>)
      .StaticReadOnly("Span_Start_Mark", &MarkText<&ParaseHtml::Span_Start_Mark>)
      .StaticReadOnly("Span_End_Mark", &MarkText<&ParaseHtml::Span_End_Mark>)
      .Static("Parase", [](const std::string& str) { return Shared(ParaseHtml::Parase(str)); })
      .Static("GetHtmlParts", [](const std::string& str) { return ParaseHtml::GetHtmlParts(str); })
      .Static("GetHtmlDataFromPart",
              [](const std::string& str) { return Shared(ParaseHtml::GetHtmlDataFromPart(str)); })
      .Static(
          "ParaseStep1",
          [](const std::string& str, const lua::LuaTable& list, const HtmlData* data) {
            // The parser appends to a C++ vector, so it fills a local one that Append copies into
            // the script's table. Only the new runs cross over, and entries already in the table
            // are left alone. Without a style argument the pointer is null, which means the
            // default style.
            std::vector<HtmlData> runs;
            ParaseHtml::ParaseStep1(str, runs, data);
            Append(list, runs, "ParaseStep1");
          },
          lua::Defaults(static_cast<const HtmlData*>(nullptr)))
      .Static(
          "ParaseStep2",
          [](CutType type, const std::string& str, const lua::LuaTable& list, const HtmlData* data) {
            // Like ParaseStep1, but the script names the kind itself. A styled kind whose text
            // does not start with its mark comes out as one plain run.
            std::vector<HtmlData> runs;
            ParaseHtml::ParaseStep2(type, str, runs, data);
            Append(list, runs, "ParaseStep2");
          },
          lua::Defaults(static_cast<const HtmlData*>(nullptr)))
      .Static("CheckContainsCombine",
              [](const std::string& str, const std::string& start, const std::string& end) {
                // The result stays a zero-based byte index with -1 for no match, whereas Lua
                // string positions start at 1. A script adds one before it uses the index with
                // string.sub.
                return ParaseHtml::CheckContainsCombine(str, start, end);
              })
      .Static(
          "CheckParaseStep1Content",
          [](CutType type, const std::string& str, const lua::LuaTable&, const HtmlData* data) {
            // The check ignores both list and style; they are here to match the C++ signature, and
            // the defaults let a script leave them out.
            std::vector<HtmlData> unused;
            return ParaseHtml::CheckParaseStep1Content(type, str, unused, data);
          },
          lua::Defaults(lua::LuaTable{}, static_cast<const HtmlData*>(nullptr)))
      .Static("CheckParaseStep2Content",
              [](const std::string& str, const std::string& start, const std::string& end, HtmlData& data) {
                // The record is taken by reference because the method writes the size and colour
                // into it.
                return ParaseHtml::CheckParaseStep2Content(str, start, end, data);
              });
  lua::Enum<CutType>(s, "com.engine.ParaseHtml.CutType",
                     {{"None", CutType::None},
                      {"Bold", CutType::Bold},
                      {"Underline", CutType::Underline},
                      {"Italic", CutType::Italic},
                      {"Span", CutType::Span}});
}
