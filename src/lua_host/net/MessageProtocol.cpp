#include "lua_host/net/MessageProtocol.h"

#include <zlib.h>

#include "lua_host/net/NetSettings.h"
#include "lua_host/net/Protobuf.h"
#include "settings/Debug.h"

namespace Quellnet {

using platform::JsonData;

namespace {

constexpr uint8_t kEnciphered = 1;
constexpr uint8_t kCompressed = 2;

std::string AesKeyOrThrow() {
  std::string why;
  auto key = NetSettings::AesKey(&why);
  if (!key) throw ProtocolError(why);
  return *key;
}

platform::Aes128Cbc MakeCipher(std::string_view key) {
  try {
    return platform::Aes128Cbc(key, key);
  } catch (const platform::CryptoError&) {
    throw ProtocolError("the message key must be 16 bytes, got " + std::to_string(key.size()));
  }
}

const JsonData& OrEmpty(const JsonData& node) {
  static const JsonData empty = JsonData::object();
  return node.is_null() ? empty : node;
}

void PutVarint(std::vector<uint8_t>& out, uint32_t v) {
  while (v >= 0x80) {
    out.push_back(static_cast<uint8_t>(v | 0x80));
    v >>= 7;
  }
  out.push_back(static_cast<uint8_t>(v));
}

}  // namespace

struct MessageProtocol::Streams {
  std::mutex deflateLock, inflateLock;
  z_stream def{}, inf{};
  bool defReady = false, infReady = false;
  ~Streams() {
    if (defReady) deflateEnd(&def);
    if (infReady) inflateEnd(&inf);
  }
};

namespace {

// Inflates into out, refusing more than maxBytes: nullopt then. Damage throws.
std::optional<std::vector<uint8_t>> InflateWith(z_stream& z, std::span<const uint8_t> bytes, size_t maxBytes) {
  z.next_in = const_cast<Bytef*>(bytes.data());
  z.avail_in = static_cast<uInt>(bytes.size());
  std::vector<uint8_t> out;
  uint8_t chunk[16384];
  for (;;) {
    z.next_out = chunk;
    z.avail_out = sizeof chunk;
    int rc = inflate(&z, Z_NO_FLUSH);
    if (rc != Z_OK && rc != Z_STREAM_END) {
      if (rc == Z_BUF_ERROR && z.avail_in == 0)
        throw ProtocolError("message does not inflate: the stream is cut short");
      throw ProtocolError(std::string("message does not inflate: ") + (z.msg ? z.msg : "damaged stream"));
    }
    const size_t got = sizeof chunk - z.avail_out;
    if (out.size() + got > maxBytes) return std::nullopt;
    out.insert(out.end(), chunk, chunk + got);
    if (rc == Z_STREAM_END) return out;
  }
}

}  // namespace

MessageProtocol::MessageProtocol(const JsonData& dict, const JsonData& serverProtos, const JsonData& clientProtos)
    : MessageProtocol(dict, serverProtos, clientProtos, AesKeyOrThrow(), NetSettings::MaxInflatedBytes()) {}

MessageProtocol::MessageProtocol(const JsonData& dict, const JsonData& serverProtos, const JsonData& clientProtos,
                                 std::string_view aeskey, size_t maxInflatedBytes)
    : protobuf_(std::make_unique<Protobuf>(OrEmpty(clientProtos), OrEmpty(serverProtos))),
      cipher_(MakeCipher(aeskey)),
      maxInflated_(maxInflatedBytes),
      streams_(std::make_unique<Streams>()) {
  const JsonData& d = OrEmpty(dict);
  if (!d.is_object()) throw ProtocolError("the route dictionary is not an object");
  for (const auto& [route, code] : d.items()) {
    if (!code.is_number()) throw ProtocolError("the dictionary code of '" + route + "' is not a number");
    auto c = static_cast<uint16_t>(code.is_number_unsigned()  ? code.get<uint64_t>()
                                   : code.is_number_integer() ? static_cast<uint64_t>(code.get<int64_t>())
                                                              : static_cast<uint64_t>(code.get<double>()));
    dict_[route] = c;
    abbrs_[c] = route;
  }
}

MessageProtocol::~MessageProtocol() = default;

std::vector<uint8_t> MessageProtocol::encode(std::string_view route, const JsonData& msg) {
  return encode(route, 0, msg);
}

std::vector<uint8_t> MessageProtocol::encode(std::string_view route, uint32_t id, const JsonData& msg) {
  std::vector<uint8_t> message = encodeMessage(route, id, msg);
  std::vector<uint8_t> out;
  try {
    std::vector<uint8_t> sealed = cipher_.Encipher(Deflate(message));
    out.reserve(1 + sealed.size());
    out.push_back(kEnciphered | kCompressed);
    out.insert(out.end(), sealed.begin(), sealed.end());
  } catch (const platform::CryptoError& e) {
    throw ProtocolError(e.what());
  }
  if (id != 0) {
    std::lock_guard<std::mutex> lock(reqLock_);
    reqMap_[id] = std::string(route);
  }
  return out;
}

std::vector<uint8_t> MessageProtocol::encodeMessage(std::string_view route, uint32_t id, const JsonData& msg) {
  if (route.size() > static_cast<size_t>(MSG_Route_Limit)) throw ProtocolError("Route is too long!");
  std::vector<uint8_t> out;
  const bool request = id != 0;
  auto code = dict_.find(route);
  const bool compressed = code != dict_.end();
  uint8_t flag = static_cast<uint8_t>((request ? 0 : 1) << 1);
  if (compressed) flag |= MSG_Route_Mask;
  out.push_back(flag);
  if (request) PutVarint(out, id);
  if (compressed) {
    writeShort(static_cast<int>(out.size()), code->second, out);
  } else {
    out.push_back(static_cast<uint8_t>(route.size()));
    out.insert(out.end(), route.begin(), route.end());
  }
  if (protobuf_->CanEncode(route)) {
    std::vector<uint8_t> body = protobuf_->encode(route, msg);
    out.insert(out.end(), body.begin(), body.end());
  } else {
    std::string body = msg.is_null() ? std::string("{}") : platform::ToJson(msg);
    out.insert(out.end(), body.begin(), body.end());
  }
  return out;
}

std::optional<Message> MessageProtocol::decode(std::span<const uint8_t> buffer) {
  if (buffer.empty()) throw ProtocolError("empty data package");
  const uint8_t flags = buffer[0];
  std::span<const uint8_t> payload = buffer.subspan(1);
  std::vector<uint8_t> deciphered, inflated;
  if (flags & kEnciphered) {
    try {
      deciphered = cipher_.Decipher(payload);
    } catch (const platform::CryptoError& e) {
      throw ProtocolError(std::string("message does not decipher: ") + e.what());
    }
    payload = deciphered;
  }
  if (flags & kCompressed) {
    auto out = InflateCapped(payload);
    if (!out) {
      Debug::LogError("[Net] message dropped: it inflates past " + std::to_string(maxInflated_) +
                      " bytes (setting 'netMaxInflatedBytes')");
      return std::nullopt;
    }
    inflated = std::move(*out);
    payload = inflated;
  }
  return decodeMessage(payload);
}

std::optional<Message> MessageProtocol::decodeMessage(std::span<const uint8_t> m) {
  if (m.empty()) throw ProtocolError("empty message");
  const uint8_t flag = m[0];
  const auto type = static_cast<MessageType>((flag >> 1) & MSG_Type_Mask);
  Message msg;
  msg.type = type;
  size_t offset = 0;
  if (type == MessageType::MSG_PUSH) {
    if (flag & MSG_Route_Mask) {
      if (m.size() < 3) throw ProtocolError("push cut short inside its route code");
      uint16_t code = readShort(1, m);
      auto it = abbrs_.find(code);
      if (it == abbrs_.end())
        throw ProtocolError("push route code " + std::to_string(code) + " is not in the dictionary");
      msg.route = it->second;
      offset = 3;
    } else {
      if (m.size() < 2) throw ProtocolError("push cut short before its route length");
      size_t len = m[1];
      if (m.size() < 2 + len) throw ProtocolError("push cut short inside its route");
      msg.route.assign(reinterpret_cast<const char*>(m.data()) + 2, len);
      offset = 2 + len;
    }
  } else if (type == MessageType::MSG_RESPONSE) {
    uint32_t id = 0;
    size_t i = 1;
    for (int shift = 0;; shift += 7) {
      if (i >= m.size()) throw ProtocolError("response cut short inside its id");
      if (shift > 28) throw ProtocolError("response id is longer than 5 bytes");
      uint8_t c = m[i++];
      id |= static_cast<uint32_t>(c & 0x7F) << shift;
      if ((c & 0x80) == 0) break;
    }
    if (id == 0) return std::nullopt;
    {
      std::lock_guard<std::mutex> lock(reqLock_);
      auto it = reqMap_.find(id);
      if (it == reqMap_.end()) return std::nullopt;
      msg.route = std::move(it->second);
      reqMap_.erase(it);
    }
    msg.id = id;
    offset = i;
  } else {
    return std::nullopt;
  }
  std::span<const uint8_t> body = m.subspan(offset);
  if (protobuf_->CanDecode(msg.route)) {
    msg.jOData = protobuf_->decode(msg.route, body);
    msg.strData = platform::ToJson(*msg.jOData);
  } else {
    msg.strData.assign(reinterpret_cast<const char*>(body.data()), body.size());
  }
  return msg;
}

std::vector<uint8_t> MessageProtocol::AesEncrypt(std::span<const uint8_t> bytes, std::string_view key) {
  try {
    return MakeCipher(key).Encipher(bytes);
  } catch (const platform::CryptoError& e) {
    throw ProtocolError(e.what());
  }
}

std::vector<uint8_t> MessageProtocol::AesDecypt(std::span<const uint8_t> bytes, std::string_view key) {
  try {
    return MakeCipher(key).Decipher(bytes);
  } catch (const platform::CryptoError& e) {
    throw ProtocolError(e.what());
  }
}

std::vector<uint8_t> MessageProtocol::Compress(std::span<const uint8_t> bytes) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::vector<uint8_t> out(size);
  if (compress2(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION) != Z_OK)
    throw ProtocolError("zlib cannot compress the message");
  out.resize(size);
  return out;
}

std::optional<std::vector<uint8_t>> MessageProtocol::Inflate(std::span<const uint8_t> bytes, size_t maxBytes) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) throw ProtocolError("zlib cannot start inflating");
  struct End {
    z_stream& z;
    ~End() { inflateEnd(&z); }
  } end{z};
  return InflateWith(z, bytes, maxBytes);
}

std::vector<uint8_t> MessageProtocol::Deflate(std::span<const uint8_t> bytes) {
  std::lock_guard<std::mutex> lock(streams_->deflateLock);
  z_stream& z = streams_->def;
  if (!streams_->defReady) {
    if (deflateInit(&z, Z_BEST_COMPRESSION) != Z_OK) throw ProtocolError("zlib cannot start compressing");
    streams_->defReady = true;
  } else if (deflateReset(&z) != Z_OK) {
    throw ProtocolError("zlib cannot compress the message");
  }
  std::vector<uint8_t> out(deflateBound(&z, static_cast<uLong>(bytes.size())));
  z.next_in = const_cast<Bytef*>(bytes.data());
  z.avail_in = static_cast<uInt>(bytes.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  if (deflate(&z, Z_FINISH) != Z_STREAM_END) throw ProtocolError("zlib cannot compress the message");
  out.resize(z.total_out);
  return out;
}

std::optional<std::vector<uint8_t>> MessageProtocol::InflateCapped(std::span<const uint8_t> bytes) {
  std::lock_guard<std::mutex> lock(streams_->inflateLock);
  z_stream& z = streams_->inf;
  if (!streams_->infReady) {
    if (inflateInit(&z) != Z_OK) throw ProtocolError("zlib cannot start inflating");
    streams_->infReady = true;
  } else if (inflateReset(&z) != Z_OK) {
    throw ProtocolError("zlib cannot start inflating");
  }
  return InflateWith(z, bytes, maxInflated_);
}

int MessageProtocol::writeBytes(std::span<const uint8_t> source, int offset, std::vector<uint8_t>& target) {
  const size_t end = static_cast<size_t>(offset) + source.size();
  if (target.size() < end) target.resize(end);
  std::copy(source.begin(), source.end(), target.begin() + offset);
  return static_cast<int>(end);
}

int MessageProtocol::writeShort(int offset, uint16_t value, std::vector<uint8_t>& bytes) {
  const uint8_t two[2] = {static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
  return writeBytes(two, offset, bytes);
}

uint16_t MessageProtocol::readShort(int offset, std::span<const uint8_t> bytes) {
  return static_cast<uint16_t>((bytes[static_cast<size_t>(offset)] << 8) | bytes[static_cast<size_t>(offset) + 1]);
}

size_t MessageProtocol::pendingRequests() const {
  std::lock_guard<std::mutex> lock(reqLock_);
  return reqMap_.size();
}

}  // namespace Quellnet
