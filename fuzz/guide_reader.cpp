// Arbitrary text as a guide definition file and as the guide switch file.
// Beyond "does not crash": a guide the reader takes is written as JSON that
// reads back to the same guide.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "settings/Debug.h"
#include "tools/map_editor/GuiderData.h"

using namespace Vexor::GuiderEditor;

namespace {
void Check(bool condition) {
  if (!condition) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  LogSwitch::IS_DEBUG = false;  // the readers log every record they leave out
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  (void)SwitchData::Deserialize(text);
  const std::optional<GuiderData> guide = GuiderData::Deserialize(text);
  if (!guide) return 0;
  const std::optional<GuiderData> again = GuiderData::Deserialize(guide->ToJsonText());
  Check(again.has_value() && *again == *guide);
  Check(guide->Clone() == *guide);
  return 0;
}
