/*
 * Checks hex encoding and decoding on a few edge bytes, then the exact message for each kind of
 * malformed text.
 */
#include "platform/crypto/Hex.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HexTest, BytesRoundTripAndBadTextSaysWhere) {
  // The explicit length is needed because the first byte is a NUL, which would end a C string.
  const std::string bytes("\x00\x7f\x80\xff", 4);
  EXPECT_EQ(platform::ToHex(bytes), "007f80ff");
  EXPECT_EQ(platform::FromHex("007F80fF").value(), bytes) << "either letter case";
  EXPECT_EQ(platform::FromHex("").value(), "");

  struct Case {
    const char* hex;
    const char* message;
  };
  // The offset names the bad character itself, not its pair; a space is not skipped.
  const Case cases[] = {
      {"abc", "an odd number of hexadecimal digits (3)"},
      {"zz00", "no hexadecimal digit at offset 0"},
      {"000g", "no hexadecimal digit at offset 3"},
      {"00 1", "no hexadecimal digit at offset 2"},
  };
  for (const Case& c : cases) {
    const platform::Result<std::string> decoded = platform::FromHex(c.hex);
    ASSERT_FALSE(decoded) << c.hex;
    EXPECT_EQ(decoded.error().message(), c.message);
  }
}

}  // namespace
