#include "engine_utils/proto_util.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using com::engine::DecodeUtf8Lossy;
using com::engine::MemoryStream;
using com::engine::proto_util;

namespace {

std::string Hex(const std::string& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : bytes) {
    if (!out.empty()) out += ' ';
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

// Writes with `write`, checks the bytes, then reads them back from a fresh
// stream with `readBack`, which must consume exactly those bytes.
struct RoundTrip {
  const char* name;
  std::function<void(MemoryStream&)> write;
  const char* hex;
  std::function<bool(MemoryStream&)> readBack;
};

template <class T>
bool Is(const platform::Result<T>& r, const T& expected) {
  return r.ok() && *r == expected;
}

}  // namespace

TEST(ProtoUtil, EveryValueRoundTripsThroughItsBigEndianBytes) {
  using P = proto_util;
  const RoundTrip cases[] = {
      {"byte", [](auto& s) { P::writeByte(s, -2); }, "FE", [](auto& s) { return Is<int8_t>(P::readByte(s), -2); }},
      {"ubyte", [](auto& s) { P::writeUByte(s, 200); }, "C8",
       [](auto& s) { return Is<uint8_t>(P::readUByte(s), 200); }},
      {"short", [](auto& s) { P::writeShort(s, -300); }, "FE D4",
       [](auto& s) { return Is<int16_t>(P::readShort(s), -300); }},
      {"ushort", [](auto& s) { P::writeUShort(s, 0xABCD); }, "AB CD",
       [](auto& s) { return Is<uint16_t>(P::readUShort(s), 0xABCD); }},
      {"int", [](auto& s) { P::writeInt(s, -2); }, "FF FF FF FE",
       [](auto& s) { return Is<int32_t>(P::readInt(s), -2); }},
      {"uint", [](auto& s) { P::writeUInt(s, 0x80000001u); }, "80 00 00 01",
       [](auto& s) { return Is<uint32_t>(P::readUInt(s), 0x80000001u); }},
      {"ulong", [](auto& s) { P::writeULong(s, 0x0102030405060708ull); }, "01 02 03 04 05 06 07 08",
       [](auto& s) { return Is<uint64_t>(P::readULong(s), 0x0102030405060708ull); }},
      {"bool", [](auto& s) { P::writeBool(s, true); }, "01", [](auto& s) { return Is(P::readBool(s), true); }},
      {"string", [](auto& s) { ASSERT_TRUE(P::writeString(s, "\xC3\xA9t")); }, "00 03 C3 A9 74",
       [](auto& s) { return Is<std::string>(P::readString(s), "\xC3\xA9t"); }},
      {"empty string", [](auto& s) { ASSERT_TRUE(P::writeString(s, "")); }, "00 00",
       [](auto& s) { return Is<std::string>(P::readString(s), ""); }},
      {"binary", [](auto& s) { ASSERT_TRUE(P::writeBinary(s, std::string("\0\x01", 2))); }, "00 02 00 01",
       [](auto& s) { return Is(P::readBinary(s), std::optional<std::string>(std::string("\0\x01", 2))); }},
      {"no binary", [](auto& s) { ASSERT_TRUE(P::writeBinary(s, std::nullopt)); }, "00 00",
       [](auto& s) { return Is(P::readBinary(s), std::optional<std::string>()); }},
      {"loop int",
       [](auto& s) {
         ASSERT_TRUE(P::writeLoopInt(s, {1, -1}));
       },
       "00 02 00 00 00 01 FF FF FF FF",
       [](auto& s) {
         std::vector<int32_t> l{7};
         return P::readLoopInt(s, l).ok() && l == std::vector<int32_t>{7, 1, -1};
       }},
      {"loop string",
       [](auto& s) {
         ASSERT_TRUE(P::writeLoopString(s, {"a", ""}));
       },
       "00 02 00 01 61 00 00",
       [](auto& s) {
         std::vector<std::string> l;
         return P::readLoopString(s, l).ok() && l == std::vector<std::string>{"a", ""};
       }},
      {"loop bool",
       [](auto& s) {
         ASSERT_TRUE(P::writeLoopBool(s, {true, false}));
       },
       "00 02 01 00",
       [](auto& s) {
         std::vector<bool> l;
         return P::readLoopBool(s, l).ok() && l == std::vector<bool>{true, false};
       }},
      {"loop ulong", [](auto& s) { ASSERT_TRUE(P::writeLoopULong(s, {~0ull})); }, "00 01 FF FF FF FF FF FF FF FF",
       [](auto& s) {
         std::vector<uint64_t> l;
         return P::readLoopULong(s, l).ok() && l == std::vector<uint64_t>{~0ull};
       }},
      {"loop ushort", [](auto& s) { ASSERT_TRUE(P::writeLoopUShort(s, {})); }, "00 00",
       [](auto& s) {
         std::vector<uint16_t> l;
         return P::readLoopUShort(s, l).ok() && l.empty();
       }},
      {"text without length", [](auto& s) { P::writeStringWithOutLength(s, "ok"); }, "6F 6B",
       [](auto& s) { return s.Take(2) != nullptr; }},
  };
  for (const auto& c : cases) {
    MemoryStream out;
    c.write(out);
    EXPECT_EQ(Hex(out.bytes()), c.hex) << c.name;
    EXPECT_EQ(out.Position(), out.Length()) << c.name;
    MemoryStream in(out.bytes());
    EXPECT_TRUE(c.readBack(in)) << c.name;
    EXPECT_EQ(in.Position(), in.Length()) << c.name << ": read back the bytes it wrote, no more";
  }
}

TEST(ProtoUtil, AReadPastTheEndFailsAndLeavesThePosition) {
  using P = proto_util;
  struct Case {
    const char* name;
    std::string bytes;
    std::function<bool(MemoryStream&)> fails;
  } cases[] = {
      {"byte of nothing", "", [](auto& s) { return !P::readByte(s); }},
      {"short of one byte", "\x01", [](auto& s) { return !P::readShort(s); }},
      {"int of three bytes", "\x01\x02\x03", [](auto& s) { return !P::readInt(s); }},
      {"ulong of seven bytes", std::string(7, '\x01'), [](auto& s) { return !P::readULong(s); }},
      {"text longer than the data",
       std::string("\x00\x05"
                   "abc",
                   5),
       [](auto& s) { return !P::readString(s); }},
      {"text with a negative length",
       std::string("\xFF\xFF"
                   "abc",
                   5),
       [](auto& s) { return !P::readString(s); }},
      {"block with a negative length", std::string("\x80\x00", 2), [](auto& s) { return !P::readBinary(s); }},
      {"text with half a length", std::string("\x00", 1), [](auto& s) { return !P::readString(s); }},
  };
  for (const auto& c : cases) {
    MemoryStream s(c.bytes);
    EXPECT_TRUE(c.fails(s)) << c.name;
    EXPECT_EQ(s.Position(), 0u) << c.name;
  }

  MemoryStream s(std::string("\x00\x07\x01", 3));
  auto r = proto_util::readString(s);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().message(), "readString: 7 bytes needed at byte 2, 1 left");
}

TEST(ProtoUtil, ListCountsAreTrustedOnlyAsFarAsTheDataGoes) {
  // The count claims 32767 values; two are there. The list gets those two
  // and the read fails, with no storage sized by the claim.
  MemoryStream s(std::string("\x7F\xFF\x00\x00\x00\x05\x00\x00\x00\x06", 10));
  std::vector<int32_t> list;
  platform::Status read = proto_util::readLoopInt(s, list);
  ASSERT_FALSE(read);
  EXPECT_EQ(list, (std::vector<int32_t>{5, 6}));
  EXPECT_LT(list.capacity(), 100u);
  EXPECT_NE(read.error().message().find("element 2"), std::string::npos) << read.error().message();

  // A count of 0 or less reads nothing more.
  for (const std::string& bytes : {std::string("\x00\x00\x01", 3), std::string("\xFF\xFE\x01", 3)}) {
    MemoryStream t(bytes);
    std::vector<uint8_t> bytesRead;
    ASSERT_TRUE(proto_util::readLoopUByte(t, bytesRead));
    EXPECT_TRUE(bytesRead.empty());
    EXPECT_EQ(t.Position(), 2u);
  }
}

TEST(ProtoUtil, WritersRefuseWhatAnInt16CannotCount) {
  MemoryStream s;
  EXPECT_FALSE(proto_util::writeString(s, std::string(32768, 'a')));
  EXPECT_FALSE(proto_util::writeBinary(s, std::string(40000, 'a')));
  EXPECT_FALSE(proto_util::writeLoopUByte(s, std::vector<uint8_t>(32768)));
  EXPECT_FALSE(proto_util::writeLoopString(s, {"a", std::string(32768, 'b')}));
  EXPECT_EQ(s.Length(), 0u) << "a refused write writes nothing";
  EXPECT_TRUE(proto_util::writeString(s, std::string(32767, 'a')));
  EXPECT_EQ(s.Length(), 32769u);
}

TEST(ProtoUtil, SkippingMovesThePositionOnlyAndWritingThereFillsTheGap) {
  MemoryStream s(std::string("\x01\x02\x03", 3));
  proto_util::readStream(s, 2);
  EXPECT_TRUE(Is<uint8_t>(proto_util::readUByte(s), 3));
  proto_util::readStream(s, 2);
  EXPECT_FALSE(proto_util::readUByte(s)) << "beyond the data there is nothing to read";
  proto_util::writeUByte(s, 9);
  EXPECT_EQ(Hex(s.bytes()), "01 02 03 00 00 09");
  s.SetPosition(1);
  proto_util::writeShort(s, 0x0A0B);
  EXPECT_EQ(Hex(s.bytes()), "01 0A 0B 00 00 09") << "a write inside the data overwrites it";
}

TEST(ProtoUtil, MalformedUtf8DecodesToReplacementCharacters) {
  const std::string R = "\xEF\xBF\xBD";
  struct Case {
    const char* name;
    std::string in, out;
  } cases[] = {
      {"ascii", "abc", "abc"},
      {"two, three and four byte forms", "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80",
       "\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80"},
      {"a stray continuation byte", "a\x80z", "a" + R + "z"},
      {"a lead byte cut short, then text", "\xE4\xB8z", R + "z"},
      {"a lead byte at the end", "a\xC3", "a" + R},
      {"overlong forms", "\xC0\xAF", R + R},
      {"surrogates", "\xED\xA0\x80", R + R + R},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", R + R + R + R},
      {"bytes that never occur", "\xFF\xFE", R + R},
  };
  for (const auto& c : cases) EXPECT_EQ(DecodeUtf8Lossy(c.in), c.out) << c.name;

  MemoryStream s(std::string("\x00\x02\xC3\x28", 4));
  EXPECT_TRUE(Is<std::string>(proto_util::readString(s), R + "("));
}
