#include "lua_host/net/Protobuf.h"

#include <gtest/gtest.h>

#include "lua_host/net/testing/NetTestSupport.h"

namespace Quellnet {
namespace {

using net_test::Hex;
using net_test::Json;
using net_test::Unhex;
using platform::JsonData;

// Encoded by us and by the server's own codec, byte for byte; and the
// server's bytes decode back to the object.
TEST(Protobuf, MatchesTheServerCodec) {
  const JsonData cases = Json(R"([
    {"route": "r", "protos": {"r": {"required uInt32 a": 1}}, "msg": {"a": 0}},
    {"route": "r", "protos": {"r": {"required uInt32 a": 1}}, "msg": {"a": 4294967295}},
    {"route": "r", "protos": {"r": {"optional int32 a": 1, "optional sInt32 b": 2}},
     "msg": {"a": -1, "b": -2147483648}},
    {"route": "r", "protos": {"r": {"optional sInt32 b": 2, "optional int32 a": 1}}, "msg": {"a": 2147483647, "b": 64}},
    {"route": "r", "protos": {"r": {"optional double d": 1, "optional float f": 2}}, "msg": {"d": -0.1, "f": 0.5}},
    {"route": "r", "protos": {"r": {"optional string s": 3}}, "msg": {"s": "机甲 é"}},
    {"route": "r", "protos": {"r": {"optional string s": 3, "optional uInt32 n": 4}}, "msg": {"s": "", "n": 3, "x": 9}},
    {"route": "r", "protos": {"r": {"repeated uInt32 n": 1, "repeated sInt32 z": 2}},
     "msg": {"n": [1, 300, 0], "z": [-1, 1, -64]}},
    {"route": "r", "protos": {"r": {"repeated double d": 1, "repeated float f": 2}}, "msg": {"d": [1.5, -2], "f": [0.25]}},
    {"route": "r", "protos": {"r": {"repeated string s": 1}}, "msg": {"s": ["", "a", "bc"]}},
    {"route": "onMove", "protos": {"onMove": {
       "required uInt32 entityId": 1,
       "message Path": {"required uInt32 x": 1, "required uInt32 y": 2},
       "repeated Path path": 2,
       "required uInt32 speed": 3}},
     "msg": {"entityId": 14, "path": [{"x": 128, "y": 796}, {"x": 677, "y": 895}], "speed": 160}},
    {"route": "area.enter", "protos": {
       "message Equipment": {"required uInt32 entityId": 1, "required uInt32 kindId": 2},
       "area.enter": {
         "message Player": {
           "message Bag": {"message Item": {"required uInt32 id": 1, "optional string type": 2},
                           "repeated Item items": 1},
           "required uInt32 entityId": 1, "required Bag bag": 3, "repeated Equipment equipments": 4},
         "optional Player curPlayer": 2}},
     "msg": {"curPlayer": {"entityId": 7, "bag": {"items": [{"id": 1, "type": "gun"}, {"id": 2}]},
                           "equipments": [{"entityId": 3, "kindId": 4}]}}},
    {"route": "r", "protos": {"message C": {"optional string w": 1},
                              "r": {"message A": {"optional C c": 1}, "message C": {"optional uInt32 w": 1},
                                    "optional A a": 1}},
     "msg": {"a": {"c": {"w": "root C, not the route's"}}}}
  ])");
  platform::testing::TempDir scratch;
  const JsonData oracle = Json(net_test::RunNodeHelper("protobuf_oracle.js", platform::ToJson(cases), scratch.path()));
  ASSERT_EQ(oracle.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) {
    const JsonData& c = cases[i];
    SCOPED_TRACE(platform::ToJson(c["msg"]));
    ASSERT_TRUE(oracle[i].contains("hex")) << platform::ToJson(oracle[i]);
    // Built from the source form and from the parsed form of the handshake alike.
    for (const JsonData* protos : {&c["protos"], &oracle[i]["parsed"]}) {
      Protobuf pb(*protos, *protos);
      EXPECT_EQ(Hex(pb.encode(c["route"].get<std::string>(), c["msg"])), oracle[i]["hex"].get<std::string>());
      EXPECT_EQ(pb.decode(c["route"].get<std::string>(), Unhex(oracle[i]["hex"].get<std::string>())),
                oracle[i]["decoded"]);
    }
  }
}

TEST(Protobuf, RoutesListedForEachDirection) {
  Protobuf pb(Json(R"({"up": {"optional uInt32 a": 1}})"), Json(R"({"down": {"optional uInt32 a": 1}})"));
  EXPECT_TRUE(pb.CanEncode("up"));
  EXPECT_FALSE(pb.CanEncode("down"));
  EXPECT_TRUE(pb.CanDecode("down"));
  EXPECT_FALSE(pb.CanDecode("up"));
  EXPECT_THROW(pb.encode("down", JsonData::object()), ProtocolError);
}

TEST(Protobuf, RefusedObjects) {
  Protobuf pb(Json(R"({"r": {"required uInt32 a": 1, "optional string s": 2, "repeated uInt32 n": 3,
                            "optional sInt32 z": 4, "optional Nowhere x": 5}})"),
              JsonData::object());
  const char* bad[] = {
      R"({"s": "x"})",         // required a missing
      R"({"a": null})",        // null is missing too
      R"({"a": -1})",          // uInt32 below 0
      R"({"a": 4294967296})",  // past 32 bits
      R"({"a": "12"})",        // text for a number
      R"({"a": true})",
      R"({"a": 1, "s": 5})",  // number for a text
      R"({"a": 1, "n": 3})",  // repeated needs an array
      R"({"a": 1, "z": 2147483648})",
      R"({"a": 1, "x": {}})",  // a type that names no message
      R"([1])",
  };
  for (const char* b : bad) EXPECT_THROW(pb.encode("r", Json(b)), ProtocolError) << b;
  EXPECT_EQ(Hex(pb.encode("r", Json(R"({"a": 1.9, "z": -1.9})"))),
            "0801"
            "2001")
      << "fractions are cut toward zero";
}

TEST(Protobuf, MalformedProtosThrow) {
  const char* bad[] = {
      R"({"r": 5})",
      R"({"r": {"required uInt32": 1}})",
      R"({"r": {"maybe uInt32 a": 1}})",
      R"({"r": {"optional uInt32 a": 0}})",
      R"({"r": {"optional uInt32 a": 536870912}})",
      R"({"r": {"optional uInt32 a": "1"}})",
      R"({"r": {"optional uInt32 a": 1, "optional string a": 2}})",
      R"({"r": {"optional uInt32 a": 1, "optional string b": 1}})",
      R"({"message M": []})",
      R"({"r": {"a": {"option": "sometimes", "type": "uInt32", "tag": 1}}})",
      R"({"r": {"a": {"option": "optional", "type": 5, "tag": 1}}})",
      R"({"r": {"__messages": []}})",
      R"([1])",
  };
  for (const char* b : bad) EXPECT_THROW(Protobuf(Json(b), JsonData::object()), ProtocolError) << b;
}

TEST(Protobuf, DecodingSkipsUnknownTagsAndRefusesDamage) {
  Protobuf pb(JsonData::object(), Json(R"({"r": {"optional uInt32 a": 1, "repeated uInt32 n": 2,
                                                 "message M": {"optional M m": 1}, "optional M m": 3}})"));
  // Unknown tags of every wire type around a known one.
  EXPECT_EQ(platform::ToJson(pb.decode("r", Unhex("4805"
                                                  "5100000000000000f0"
                                                  "5a0161"
                                                  "5d00000000"
                                                  "0807"))),
            R"({"a":7})");
  // Standard packed form of the repeated field is read too.
  EXPECT_EQ(platform::ToJson(pb.decode("r", Unhex("1203"
                                                  "01ac02"))),
            R"({"n":[1,300]})");
  EXPECT_EQ(platform::ToJson(pb.decode("r", {})), "{}");

  // Field m of M wrapped 70 times: "0a" + varint length + inner.
  auto wrap = [](const std::string& inner, const char* key) {
    std::vector<uint8_t> len;
    for (size_t n = inner.size() / 2;; n >>= 7) {
      len.push_back(static_cast<uint8_t>(n >= 0x80 ? (n & 0x7F) | 0x80 : n));
      if (n < 0x80) break;
    }
    return key + Hex(len) + inner;
  };
  std::string deep;
  for (int i = 0; i < 70; ++i) deep = wrap(deep, "0a");
  const std::string bad[] = {
      "08",                        // value missing
      "08ffffffffffffffffffff01",  // varint past 10 bytes
      "0a",                        // wrong wire type for a, and no length
      "1a05",                      // message length past the end
      "10ff",                      // count cut short
      "1064",                      // count past the body
      "0f",                        // wire type 7
      wrap(deep, "1a"),
  };
  for (const auto& b : bad) EXPECT_THROW(pb.decode("r", Unhex(b)), ProtocolError) << b;
}

}  // namespace
}  // namespace Quellnet
