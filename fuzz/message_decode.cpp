// Arbitrary bytes through MessageProtocol::decode. The first byte picks the
// form: 0 the bytes are a data-package body as it arrives (flags byte and
// payload), 1 the bytes are a message without the envelope, 2 the bytes are
// sealed in a valid envelope first (so the fuzzer reaches the inner formats
// through the cipher and zlib). The protocol has a dictionary, protobuf
// routes both ways and requests waiting for their responses. Checks beyond
// "does not crash": a message comes back only as a response or a push, a
// response only for a waiting id, and each id answers once.

#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <vector>

#include "lua_host/net/MessageProtocol.h"
#include "platform/json/Json.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

constexpr const char* kKey = "0123456789abcdef";

Quellnet::MessageProtocol Make() {
  auto dict = *platform::ParseJson(R"({"onChat": 1, "area.move": 2, "connector.entryHandler.entry": 3})");
  auto protos = *platform::ParseJson(R"({
    "area.move": {"required uInt32 x": 1, "optional sInt32 y": 2, "message P": {"optional double d": 1,
                  "repeated float f": 2}, "repeated P ps": 3, "optional string s": 4},
    "onChat": {"optional string text": 1, "repeated uInt32 n": 2}})");
  return Quellnet::MessageProtocol(dict, protos, protos, kKey, 1 << 16);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  auto mp = Make();
  const std::set<uint32_t> waiting = {1, 2, 300, 0x7FFFFFFF};
  mp.encode("area.move", 1, *platform::ParseJson(R"({"x": 1})"));
  mp.encode("connector.entryHandler.entry", 2, platform::JsonData::object());
  mp.encode("plain.route", 300, platform::JsonData::object());
  mp.encode("onChat", 0x7FFFFFFF, platform::JsonData::object());

  std::span<const uint8_t> in(data + 1, size - 1);
  std::set<uint32_t> answered;
  for (int round = 0; round < 2; ++round) {
    try {
      std::optional<Quellnet::Message> m;
      if (data[0] % 3 == 0) {
        m = mp.decode(in);
      } else if (data[0] % 3 == 1) {
        m = mp.decodeMessage(in);
      } else {
        auto sealed = Quellnet::MessageProtocol::AesEncrypt(Quellnet::MessageProtocol::Compress(in), kKey);
        sealed.insert(sealed.begin(), 3);
        m = mp.decode(sealed);
      }
      if (!m) continue;
      Check(m->type == Quellnet::MessageType::MSG_RESPONSE || m->type == Quellnet::MessageType::MSG_PUSH);
      if (m->type == Quellnet::MessageType::MSG_RESPONSE) {
        Check(waiting.count(m->id) == 1);
        Check(answered.insert(m->id).second);
      } else {
        Check(m->id == 0);
      }
    } catch (const Quellnet::ProtocolError&) {
    }
  }
  return 0;
}
