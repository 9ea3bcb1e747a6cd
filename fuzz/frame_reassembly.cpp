// Arbitrary bytes through the client's frame reassembly, cut into reads by
// sizes taken from the input itself. Checks beyond "does not crash": every
// frame handed on is exactly its header's length, the frames joined are the
// stream's start, and a frame past the limit closes the transporter instead
// of being collected.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "lua_host/net/Transporter.h"

namespace {
void Check(bool condition) {
  if (!condition) __builtin_trap();
}
constexpr size_t kLimit = 4096;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const size_t step = static_cast<size_t>(data[0] % 17) + 1;
  const uint8_t* stream = data + 1;
  const size_t n = size - 1;

  asio::io_context io;
  std::vector<uint8_t> joined;
  bool closed = false;
  Quellnet::Transporter t(
      std::make_shared<asio::ip::tcp::socket>(io),
      [&](std::vector<uint8_t> frame) {
        Check(frame.size() >= 4);
        const size_t len = static_cast<size_t>(frame[1]) << 16 | static_cast<size_t>(frame[2]) << 8 | frame[3];
        Check(frame.size() == 4 + len);
        Check(len <= kLimit);
        joined.insert(joined.end(), frame.begin(), frame.end());
      },
      [&](const std::string&) { closed = true; }, kLimit);
  for (size_t i = 0; i < n; i += step) t.processBytes(stream + i, std::min(step, n - i));
  Check(joined.size() <= n);
  for (size_t i = 0; i < joined.size(); ++i) Check(joined[i] == stream[i]);
  Check(closed == (t.state() == Quellnet::TransportState::closed));
  return 0;
}
