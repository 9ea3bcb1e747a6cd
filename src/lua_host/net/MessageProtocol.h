#pragma once
// Requests and notifies to data-package bodies, and data-package bodies to
// responses and pushes: the message layout (flag, varint id, route, body),
// the route dictionary and the protobuf choice the handshake negotiated, and
// the message envelope around every data message:
//
//   flags byte (bit 0 enciphered, bit 1 compressed) + payload
//
// Outgoing payloads are always flags 3: AES-128-CBC (PKCS7, key and IV the
// 16 bytes of the message key) over zlib at level 9. Incoming ones are
// deciphered when bit 0 is set, then inflated when bit 1 is set, inflation
// capped: a message that inflates past the cap is dropped with a log line.
//
// encode runs on the sending thread and decode on the receiving one; the
// table of requests waiting for their response (reqMap) is under a lock.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lua_host/net/Message.h"
#include "lua_host/net/Package.h"
#include "platform/crypto/Aes128Cbc.h"
#include "platform/json/Json.h"

namespace Quellnet {

class Protobuf;

class MessageProtocol {
 public:
  static constexpr int MSG_Route_Limit = 255;
  static constexpr int MSG_Route_Mask = 1;
  static constexpr int MSG_Type_Mask = 7;

  // The three objects of the handshake reply (null or {} when it had none),
  // with the message key and the inflation cap of the settings. Without a
  // usable "aeskey" setting, or with malformed protos, it throws
  // ProtocolError.
  MessageProtocol(const platform::JsonData& dict, const platform::JsonData& serverProtos,
                  const platform::JsonData& clientProtos);
  MessageProtocol(const platform::JsonData& dict, const platform::JsonData& serverProtos,
                  const platform::JsonData& clientProtos, std::string_view aeskey, size_t maxInflatedBytes);
  ~MessageProtocol();

  // A notify (id 0) or a request: the whole PKG_DATA body, envelope included.
  // A route of 256 UTF-8 bytes or more throws ProtocolError("Route is too
  // long!") and changes nothing.
  std::vector<uint8_t> encode(std::string_view route, const platform::JsonData& msg);
  std::vector<uint8_t> encode(std::string_view route, uint32_t id, const platform::JsonData& msg);

  // Nothing for a message to drop (a response to no waiting request, a
  // request or notify from the server, a message past the inflation cap).
  // Damaged data (it does not decipher or inflate, a compressed route the
  // dictionary lacks, a message cut short) throws ProtocolError.
  [[nodiscard]] std::optional<Message> decode(std::span<const uint8_t> buffer);

  // The message head and body without the envelope, for the tests and the
  // benchmarks; decodeMessage takes the envelope's payload.
  std::vector<uint8_t> encodeMessage(std::string_view route, uint32_t id, const platform::JsonData& msg);
  [[nodiscard]] std::optional<Message> decodeMessage(std::span<const uint8_t> message);

  // The envelope cipher over one whole buffer with the key text.
  static std::vector<uint8_t> AesEncrypt(std::span<const uint8_t> bytes, std::string_view key);
  static std::vector<uint8_t> AesDecypt(std::span<const uint8_t> bytes, std::string_view key);

  // zlib at level 9, and inflation refusing more than maxBytes of output
  // (nullopt then). A stream that does not inflate throws ProtocolError.
  static std::vector<uint8_t> Compress(std::span<const uint8_t> bytes);
  [[nodiscard]] static std::optional<std::vector<uint8_t>> Inflate(std::span<const uint8_t> bytes, size_t maxBytes);

  static int byteLength(std::string_view text) { return static_cast<int>(text.size()); }
  static int writeBytes(std::span<const uint8_t> source, int offset, std::vector<uint8_t>& target);
  static int writeShort(int offset, uint16_t value, std::vector<uint8_t>& bytes);
  static uint16_t readShort(int offset, std::span<const uint8_t> bytes);

  size_t pendingRequests() const;

 private:
  // One deflate and one inflate state per connection, reset per message:
  // setting up zlib's level-9 state for every message would cost more than
  // compressing a small one.
  struct Streams;
  std::vector<uint8_t> Deflate(std::span<const uint8_t> bytes);
  [[nodiscard]] std::optional<std::vector<uint8_t>> InflateCapped(std::span<const uint8_t> bytes);

  std::map<std::string, uint16_t, std::less<>> dict_;
  std::map<uint16_t, std::string> abbrs_;
  std::unique_ptr<Protobuf> protobuf_;
  platform::Aes128Cbc cipher_;
  size_t maxInflated_;
  std::unique_ptr<Streams> streams_;
  mutable std::mutex reqLock_;
  std::map<uint32_t, std::string> reqMap_;
};

}  // namespace Quellnet
