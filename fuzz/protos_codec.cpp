// Arbitrary protos and bodies through the protobuf codec. The input is a
// protos document (JSON text), a zero byte, then bytes to decode for every
// route it defines. Checks beyond "does not crash": whatever decodes, and
// encodes again, decodes back to the same object.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>

#include "lua_host/net/Protobuf.h"

namespace {
void Check(bool condition) {
  if (!condition) __builtin_trap();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto* zero = static_cast<const uint8_t*>(std::memchr(data, 0, size));
  if (zero == nullptr) return 0;
  std::string_view text(reinterpret_cast<const char*>(data), static_cast<size_t>(zero - data));
  std::span<const uint8_t> body(zero + 1, size - static_cast<size_t>(zero - data) - 1);
  auto protos = platform::ParseJson(text);
  if (!protos || !protos->is_object()) return 0;
  try {
    Quellnet::Protobuf pb(*protos, *protos);
    for (const auto& [route, def] : protos->items()) {
      if (!pb.CanDecode(route)) continue;
      platform::JsonData decoded;
      try {
        decoded = pb.decode(route, body);
      } catch (const Quellnet::ProtocolError&) {
        continue;
      }
      std::vector<uint8_t> again;
      try {
        again = pb.encode(route, decoded);
      } catch (const Quellnet::ProtocolError&) {
        continue;  // decoded values outside what may be sent (a missing required field, a range)
      }
      // Compared as text: a NaN is unequal to itself, its text is not.
      Check(platform::ToJson(pb.decode(route, again)) == platform::ToJson(decoded));
    }
  } catch (const Quellnet::ProtocolError&) {
  }
  return 0;
}
