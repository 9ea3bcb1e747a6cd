// Arbitrary text as an HTML-subset configuration text. Beyond "does not
// crash or hang": every run has text, a size that is the default or
// positive, and only characters the input holds (plus the line breaks and
// the blank the marks stand for); parsing twice gives the same runs.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "settings/Debug.h"
#include "ui/ParaseHtml.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LogSwitch::IS_DEBUG = false;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  bool seen[256] = {};
  for (unsigned char c : text) seen[c] = true;
  seen[static_cast<unsigned char>('\n')] = seen[static_cast<unsigned char>('\r')] = seen[static_cast<unsigned char>(' ')] = true;

  const auto runs = com::engine::ParaseHtml::Parase(text);
  for (const auto& run : runs) {
    Check(!run.content.empty());
    Check(run.fontSize == -1 || run.fontSize > 0);
    for (unsigned char c : run.content) Check(seen[c]);
    for (unsigned char c : run.fontColor) Check(seen[c]);
  }
  Check(com::engine::ParaseHtml::Parase(text) == runs);
  return 0;
}
