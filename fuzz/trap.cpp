// The target the smoke run's own check crashes on purpose
// (scripts/fuzz-smoke-check): it traps on every input that starts with
// "trap", so the one seed of its corpus (fuzz/testdata/trap/) crashes it at
// once. No run of the real corpora reaches it.

#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size >= 4 && std::memcmp(data, "trap", 4) == 0) __builtin_trap();
  return 0;
}
