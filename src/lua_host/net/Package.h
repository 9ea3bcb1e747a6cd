#pragma once
// The package frame of the game-server protocol: one type byte, a 24-bit
// big-endian body length, the body. Every unit on the wire, both ways.

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace Quellnet {

// A frame or message that cannot be built or read: the message says why and
// never carries the bytes involved.
class ProtocolError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class PackageType : uint8_t {
  PKG_HANDSHAKE = 1,
  PKG_HANDSHAKE_ACK = 2,
  PKG_HEARTBEAT = 3,
  PKG_DATA = 4,
  PKG_KICK = 5,
};

struct Package {
  PackageType type{};
  int length = 0;  // the body length
  std::vector<uint8_t> body;
};

class PackageProtocol {
 public:
  static constexpr int HEADER_LENGTH = 4;
  static constexpr uint32_t kMaxBodyLength = 0xFFFFFF;

  // [type, 0, 0, 0].
  static std::vector<uint8_t> encode(PackageType type);
  // The header with the body's length, then the body. A body longer than the
  // 24-bit field can say throws ProtocolError.
  static std::vector<uint8_t> encode(PackageType type, std::span<const uint8_t> body);
  // One whole frame: type = byte 0, body = bytes 4 to the end (the length
  // field is not consulted). Fewer than 4 bytes throws ProtocolError.
  static Package decode(std::span<const uint8_t> buf);
};

}  // namespace Quellnet
