// Arbitrary bytes as a zip archive extracted into a folder, and as an entry
// name. Checks beyond "does not crash": the extraction ends (errors
// reported once, never progress after one, the last progress of a clean run
// being the whole file), and nothing ever appears outside the target folder;
// a name ZipEntryPath accepts is relative, without a back-slash or a ".."
// segment.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine_utils/UnZip.h"
#include "platform/core/Log.h"

namespace fs = std::filesystem;
using com::engine::ZipExtractor;

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

fs::path Work() {
  static const fs::path work = [] {
    fs::path p = fs::temp_directory_path() / ("fuzz_zip_entries_" + std::to_string(::getpid()));
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
  }();
  return work;
}

void CheckName(std::string_view name) {
  std::string why;
  const auto path = com::engine::ZipEntryPath(name, why);
  if (!path) {
    Check(!why.empty());
    return;
  }
  Check(path->empty() || path->front() != '/');
  Check(path->find('\\') == std::string::npos && path->find('\0') == std::string::npos);
  Check(*path != ".." && path->rfind("../", 0) != 0 && path->find("/../") == std::string::npos &&
        !path->ends_with("/.."));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  platform::LogSink::SetConsoleOutput(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  CheckName(input);

  // The target sits two levels down, so an escape has somewhere to land.
  const fs::path root = Work();
  const fs::path zip = root / "in.zip";
  const fs::path out = root / "a" / "out";
  std::ofstream(zip, std::ios::binary | std::ios::trunc).write(input.data(), static_cast<std::streamsize>(size));
  ZipExtractor extraction(zip.string(), out.string(), size % 2 ? "pw" : "");
  bool errorSeen = false;
  int64_t last = -1;
  for (int step = 0; step < 100000; ++step) {
    const ZipExtractor::Event e = extraction.Step();
    if (e == ZipExtractor::Event::Progress) {
      Check(!errorSeen);
      Check(extraction.done() >= last);
      last = extraction.done();
    }
    if (e == ZipExtractor::Event::Error || e == ZipExtractor::Event::FailedAtStart) {
      Check(!errorSeen);
      errorSeen = true;
    }
    if (e == ZipExtractor::Event::Finished || e == ZipExtractor::Event::FailedAtStart) break;
  }
  Check(extraction.finished());
  Check(errorSeen == extraction.failed());
  if (!errorSeen) Check(last == extraction.total());

  // Nothing but the archive and the target's own folders outside the target.
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const fs::path rel = fs::relative(entry.path(), root);
    const std::string r = rel.generic_string();
    Check(r == "in.zip" || r == "a" || r == "a/out" || r.rfind("a/out/", 0) == 0);
  }
  fs::remove_all(root / "a");
  return 0;
}
