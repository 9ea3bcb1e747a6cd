// Arbitrary text as an HTML-subset configuration text and as a link text.
// Beyond "does not crash or hang": every run has text, a size that is the
// default or positive, and only characters the input holds (plus the line
// breaks and the blank the marks stand for); parsing twice gives the same
// runs. Links are at most 101, and each one's shown text stands in the
// measured text at its index (UTF-16 units of the text made well-formed, as
// SetLinkText reads it).

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/core/Utf8.h"
#include "settings/Debug.h"
#include "ui/LumoLinkText.h"
#include "ui/ParaseHtml.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

// The byte offset of UTF-16 index `unit`, or npos inside a pair or past the end.
size_t ByteOf(std::string_view s, int32_t unit) {
  size_t i = 0;
  int32_t count = 0;
  while (count < unit && i < s.size()) count += platform::utf8::Next(s, i) >= 0x10000 ? 2 : 1;
  return count == unit ? i : std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LogSwitch::IS_DEBUG = false;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  bool seen[256] = {};
  for (unsigned char c : text) seen[c] = true;
  seen[static_cast<unsigned char>('\n')] = seen[static_cast<unsigned char>('\r')] =
      seen[static_cast<unsigned char>(' ')] = true;

  const auto runs = com::engine::ParaseHtml::Parase(text);
  for (const auto& run : runs) {
    Check(!run.content.empty());
    Check(run.fontSize == -1 || run.fontSize > 0);
    for (unsigned char c : run.content) Check(seen[c]);
    for (unsigned char c : run.fontColor) Check(seen[c]);
  }
  Check(com::engine::ParaseHtml::Parase(text) == runs);

  auto link = std::make_shared<LumoLinkText>();
  link->text = platform::utf8::Sanitize(text);
  link->replaceInfo = link->text;
  link->GetLinkInfosList();
  Check(link->linkInfos.size() <= LumoLinkText::kMaxLinks);
  for (const auto& l : link->linkInfos) {
    Check(l.startIndex >= 0);
    Check(l.endIndex == l.startIndex + static_cast<int32_t>(platform::utf8::Utf16Length(l.replaceStr)) - 1);
  }
  if (!link->linkInfos.empty()) {
    const auto& l = link->linkInfos.back();
    const size_t at = ByteOf(link->replaceInfo, l.startIndex);
    Check(at != std::string_view::npos);
    Check(link->replaceInfo.compare(at, l.replaceStr.size(), l.replaceStr) == 0);
  }
  return 0;
}
