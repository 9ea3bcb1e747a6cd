#pragma once
// The protobuf codec of the game-server protocol, built from the protos the
// handshake publishes: a JSON object whose keys are routes (or "message X"
// for messages every route may use) and whose values are message
// definitions: "required|optional|repeated <type> <name>": tag, and nested
// "message <Name>": definition. The parsed form of the same (what the
// server's handshake carries: fields as {"option", "type", "tag"}, nested
// messages under "__messages") is read too.
//
// Types: uInt32 (varint), int32 and sInt32 (both zigzag varints), double
// (64-bit), float (32-bit), string (UTF-8), or a message type, looked up
// among the enclosing message's own nested messages and then among the
// top-level ones (the server's codec looks nowhere else). Repeated strings and
// messages are one field each; repeated numbers are written the server's way:
// one key with the element's wire type, the element count as a varint, then
// the elements. Fields are written in the order of the object's members;
// members the definition does not name are left out.
//
// Everything it refuses throws ProtocolError naming the route and field,
// never the value.

#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lua_host/net/Package.h"
#include "platform/json/Json.h"

namespace Quellnet {

class Protobuf {
 public:
  // Malformed protos (a definition that is not an object, a key that is not
  // "<rule> <type> <name>", a tag that is not a whole number from 1 to
  // 2^29-1) throw ProtocolError. A type that names no message is refused
  // only when a message uses that field.
  Protobuf(const platform::JsonData& encodeProtos, const platform::JsonData& decodeProtos);
  ~Protobuf();
  Protobuf(const Protobuf&) = delete;
  Protobuf& operator=(const Protobuf&) = delete;

  [[nodiscard]] bool CanEncode(std::string_view route) const;
  [[nodiscard]] bool CanDecode(std::string_view route) const;
  std::vector<uint8_t> encode(std::string_view route, const platform::JsonData& msg) const;
  // Unknown tags are skipped; a body that ends inside a field, a wire type
  // that does not fit its field, or nesting deeper than 64 throws.
  platform::JsonData decode(std::string_view route, std::span<const uint8_t> bytes) const;

  struct Def;
  struct Protos;

 private:
  std::unique_ptr<Protos> encode_;
  std::unique_ptr<Protos> decode_;
};

}  // namespace Quellnet
