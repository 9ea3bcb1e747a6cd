#include "lua_host/net/Package.h"

#include <gtest/gtest.h>

#include "lua_host/net/testing/NetTestSupport.h"

namespace Quellnet {
namespace {

using net_test::Hex;

TEST(PackageProtocol, FramesCarryTypeAndBigEndianLength) {
  EXPECT_EQ(Hex(PackageProtocol::encode(PackageType::PKG_HANDSHAKE_ACK)), "02000000");
  struct Case {
    size_t bodyLength;
    std::string header;
  } cases[] = {{0, "04000000"}, {1, "04000001"}, {300, "0400012c"}, {0xFFFFFF, "04ffffff"}};
  for (const auto& c : cases) {
    std::vector<uint8_t> body(c.bodyLength, 0x5a);
    auto frame = PackageProtocol::encode(PackageType::PKG_DATA, body);
    ASSERT_EQ(frame.size(), 4 + c.bodyLength);
    EXPECT_EQ(Hex(std::span(frame).first(4)), c.header);
    EXPECT_TRUE(std::equal(body.begin(), body.end(), frame.begin() + 4));
  }
}

TEST(PackageProtocol, RefusesBodyPastTheLengthField) {
  std::vector<uint8_t> body(0x1000000, 0);
  EXPECT_THROW(PackageProtocol::encode(PackageType::PKG_DATA, body), ProtocolError);
}

TEST(PackageProtocol, DecodeTakesTypeAndEverythingAfterTheHeader) {
  // The length field is not consulted: the caller hands exactly one frame.
  auto p = PackageProtocol::decode(net_test::Unhex("03ffffff6162"));
  EXPECT_EQ(p.type, PackageType::PKG_HEARTBEAT);
  EXPECT_EQ(p.length, 2);
  EXPECT_EQ(Hex(p.body), "6162");
  EXPECT_TRUE(PackageProtocol::decode(net_test::Unhex("02000000")).body.empty());
  EXPECT_THROW(PackageProtocol::decode(net_test::Unhex("0400")), ProtocolError);
}

}  // namespace
}  // namespace Quellnet
