#include "lua_host/net/Package.h"

#include <string>

namespace Quellnet {

std::vector<uint8_t> PackageProtocol::encode(PackageType type) { return {static_cast<uint8_t>(type), 0, 0, 0}; }

std::vector<uint8_t> PackageProtocol::encode(PackageType type, std::span<const uint8_t> body) {
  if (body.size() > kMaxBodyLength)
    throw ProtocolError("package body of " + std::to_string(body.size()) + " bytes is longer than a frame can carry");
  std::vector<uint8_t> out;
  out.reserve(HEADER_LENGTH + body.size());
  const auto n = static_cast<uint32_t>(body.size());
  out.push_back(static_cast<uint8_t>(type));
  out.push_back(static_cast<uint8_t>(n >> 16));
  out.push_back(static_cast<uint8_t>(n >> 8));
  out.push_back(static_cast<uint8_t>(n));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

Package PackageProtocol::decode(std::span<const uint8_t> buf) {
  if (buf.size() < static_cast<size_t>(HEADER_LENGTH))
    throw ProtocolError("package of " + std::to_string(buf.size()) + " bytes is shorter than its header");
  Package p;
  p.type = static_cast<PackageType>(buf[0]);
  p.body.assign(buf.begin() + HEADER_LENGTH, buf.end());
  p.length = static_cast<int>(p.body.size());
  return p;
}

}  // namespace Quellnet
