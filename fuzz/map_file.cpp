// Arbitrary bytes as a map file. Beyond "does not crash": a map the reader
// takes is one the writer can write, and what the writer writes reads back
// to the same bytes when written again (nothing is lost or changed on the
// way, NaN heights included).

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tools/map_editor/MapFile.h"

using Vexor::MapEditor::MapFile;

namespace {
void Check(bool condition) {
  if (!condition) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  auto map = MapFile::Read(bytes);
  if (!map) return 0;
  Check((*map)->grids.size() <= static_cast<size_t>((*map)->gird_line) * static_cast<size_t>((*map)->gird_row));
  auto written = MapFile::Write(**map);
  Check(written.ok());
  auto again = MapFile::Read(*written);
  Check(again.ok());
  auto rewritten = MapFile::Write(**again);
  Check(rewritten.ok() && *rewritten == *written);
  return 0;
}
