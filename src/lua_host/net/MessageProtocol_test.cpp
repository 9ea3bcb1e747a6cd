#include "lua_host/net/MessageProtocol.h"

#include <gtest/gtest.h>

#include "lua_host/net/testing/NetTestSupport.h"
#include "platform/core/LogCapture.h"

namespace Quellnet {
namespace {

using net_test::Bytes;
using net_test::Cat;
using net_test::Hex;
using net_test::Json;
using net_test::kKey;
using net_test::Unhex;
using platform::JsonData;

constexpr size_t kCap = 1 << 20;

MessageProtocol Make(std::string_view dict = "{}", std::string_view server = "{}", std::string_view client = "{}",
                     size_t cap = kCap) {
  return MessageProtocol(Json(dict), Json(server), Json(client), kKey, cap);
}

// An incoming data body in the envelope form the flags ask for.
std::vector<uint8_t> Envelope(uint8_t flags, std::vector<uint8_t> message) {
  if (flags & 2) message = MessageProtocol::Compress(message);
  if (flags & 1) message = MessageProtocol::AesEncrypt(message, kKey);
  message.insert(message.begin(), flags);
  return message;
}

std::vector<uint8_t> Open(const std::vector<uint8_t>& body) {
  std::vector<uint8_t> plain = MessageProtocol::AesDecypt(std::span(body).subspan(1), kKey);
  return *MessageProtocol::Inflate(plain, kCap);
}

TEST(MessageProtocol, MessageHeads) {
  const std::string route255(255, 'r');
  struct Case {
    const char* what;
    std::string route;
    uint32_t id;
    std::vector<uint8_t> expected;
  } cases[] = {
      {"notify, plain route", "gate.gateHandler.cancelQueryEntry", 0,
       Cat({{0x02, 0x21}, Bytes("gate.gateHandler.cancelQueryEntry"), Bytes("{}")})},
      {"request id 1, dictionary route", "connector.entryHandler.entry", 1,
       Cat({{0x01, 0x01, 0x00, 0x05}, Bytes("{}")})},
      {"request id 300", "connector.entryHandler.entry", 300, Cat({{0x01, 0xAC, 0x02, 0x00, 0x05}, Bytes("{}")})},
      {"request id 2^31-1", "a", 0x7FFFFFFF, Cat({{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x07, 0x01}, Bytes("a{}")})},
      {"request id 2^32-1", "a", 0xFFFFFFFF, Cat({{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0x01}, Bytes("a{}")})},
      {"255-byte route", route255, 0, Cat({{0x02, 0xFF}, Bytes(route255), Bytes("{}")})},
      {"empty route", "", 0, Cat({{0x02, 0x00}, Bytes("{}")})},
  };
  auto mp = Make(R"({"connector.entryHandler.entry": 5})");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Hex(mp.encodeMessage(c.route, c.id, JsonData::object())), Hex(c.expected));
    // The envelope holds exactly those bytes.
    EXPECT_EQ(Hex(Open(mp.encode(c.route, c.id, JsonData::object()))), Hex(c.expected));
  }
}

TEST(MessageProtocol, JsonBodiesAreCompactInInsertionOrder) {
  auto mp = Make();
  JsonData body = JsonData::object();
  body["uid"] = 1;
  body["name"] = "机甲";
  body["list"] = {1.5, true};
  auto m = mp.encodeMessage("r", 0, body);
  EXPECT_EQ(std::string(m.begin() + 3, m.end()), R"({"uid":1,"name":"机甲","list":[1.5,true]})");
}

TEST(MessageProtocol, RouteOf256BytesIsRefusedAndNothingIsRemembered) {
  auto mp = Make();
  try {
    mp.encode(std::string(256, 'r'), 7, JsonData::object());
    FAIL() << "no error";
  } catch (const ProtocolError& e) {
    EXPECT_STREQ(e.what(), "Route is too long!");
  }
  EXPECT_EQ(mp.pendingRequests(), 0u);
  // A multi-byte route counts bytes, not characters: 86 three-byte characters are 258 bytes.
  std::string wide;
  for (int i = 0; i < 86; ++i) wide += "机";
  EXPECT_THROW(mp.encode(wide, 0, JsonData::object()), ProtocolError);
}

TEST(MessageProtocol, EnvelopeIsFlags3AndWholeCipherBlocks) {
  auto mp = Make();
  for (size_t n : {0u, 1u, 13u, 14u, 200u, 5000u}) {
    JsonData body = JsonData::object();
    body["t"] = std::string(n, 'x');
    auto out = mp.encode("r", 0, body);
    ASSERT_GE(out.size(), 17u);
    EXPECT_EQ(out[0], 3);
    const size_t compressed = MessageProtocol::Compress(mp.encodeMessage("r", 0, body)).size();
    // Rounded up to the next block, a whole extra block when already whole.
    EXPECT_EQ(out.size() - 1, (compressed / 16 + 1) * 16) << n;
  }
}

TEST(MessageProtocol, CiphertextMatchesOpenSslEnc) {
  auto mp = Make();
  JsonData body = Json(R"({"content":"hello gate","target":"*"})");
  auto message = mp.encodeMessage("chat.chatHandler.send", 0, body);
  auto out = mp.encode("chat.chatHandler.send", 0, body);

  platform::testing::TempDir scratch;
  const std::string hexKey = Hex(Bytes(kKey));
  std::string compressed;
  for (uint8_t c : MessageProtocol::Compress(message)) compressed += static_cast<char>(c);
  std::string cipher =
      net_test::RunWithInput("openssl enc -aes-128-cbc -K " + hexKey + " -iv " + hexKey, compressed, scratch.path());
  EXPECT_EQ(Hex(Bytes(cipher)), Hex(std::span(out).subspan(1)));
}

TEST(MessageProtocol, IncomingFlagsChooseTheUnwrapping) {
  auto push = Cat({{0x06, 0x03}, Bytes("a.b"), Bytes(R"({"n":1})")});
  for (uint8_t flags : {0, 1, 2, 3, 0xFC, 0xFF}) {
    SCOPED_TRACE(int(flags));
    auto mp = Make();
    auto body = Envelope(flags & 3, push);
    body[0] = flags;  // bits 2 to 7 are ignored
    auto m = mp.decode(body);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->type, MessageType::MSG_PUSH);
    EXPECT_EQ(m->route, "a.b");
    EXPECT_EQ(m->strData, R"({"n":1})");
    EXPECT_FALSE(m->jOData);
  }
}

TEST(MessageProtocol, PushRoutes) {
  auto mp = Make(R"({"onChat": 513})");
  struct Case {
    const char* what;
    std::vector<uint8_t> message;
    std::string route, body;
  } cases[] = {
      {"compressed route", Cat({{0x07, 0x02, 0x01}, Bytes("{}")}), "onChat", "{}"},
      {"plain route", Cat({{0x06, 0x06}, Bytes("onKick"), Bytes("[1]")}), "onKick", "[1]"},
      {"route of length 0", Cat({{0x06, 0x00}, Bytes("x")}), "", "x"},
      {"no body", Cat({{0x06, 0x01}, Bytes("z")}), "z", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto m = mp.decode(Envelope(3, c.message));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->route, c.route);
    EXPECT_EQ(m->strData, c.body);
    EXPECT_EQ(m->id, 0u);
  }
}

TEST(MessageProtocol, ResponsesMatchTheirRequestOnce) {
  auto mp = Make();
  mp.encode("first.route", 1, JsonData::object());
  mp.encode("second.route", 300, JsonData::object());
  EXPECT_EQ(mp.pendingRequests(), 2u);

  auto response = [](std::vector<uint8_t> id) { return Envelope(3, Cat({{0x04}, id, Bytes(R"({"code":200})")})); };
  auto second = mp.decode(response({0xAC, 0x02}));
  ASSERT_TRUE(second);
  EXPECT_EQ(second->type, MessageType::MSG_RESPONSE);
  EXPECT_EQ(second->id, 300u);
  EXPECT_EQ(second->route, "second.route");
  EXPECT_EQ(second->strData, R"({"code":200})");

  EXPECT_FALSE(mp.decode(response({0xAC, 0x02}))) << "answered before";
  EXPECT_FALSE(mp.decode(response({0x00}))) << "id 0";
  EXPECT_FALSE(mp.decode(response({0x09}))) << "never sent";
  EXPECT_EQ(mp.pendingRequests(), 1u);
  ASSERT_TRUE(mp.decode(response({0x01})));
  EXPECT_EQ(mp.pendingRequests(), 0u);
}

TEST(MessageProtocol, RequestsAndNotifiesFromTheServerAreDropped) {
  auto mp = Make();
  EXPECT_FALSE(mp.decode(Envelope(3, Cat({{0x00, 0x01, 0x01}, Bytes("a{}")}))));
  EXPECT_FALSE(mp.decode(Envelope(3, Cat({{0x02, 0x01}, Bytes("a{}")}))));
  EXPECT_FALSE(mp.decode(Envelope(3, {0x0E})));  // type 7
}

TEST(MessageProtocol, DamagedDataThrows) {
  auto mp = Make(R"({"onChat": 2})");
  const auto good = Envelope(3, Cat({{0x06, 0x01}, Bytes("a{}")}));
  struct Case {
    const char* what;
    std::vector<uint8_t> body;
  } cases[] = {
      {"empty", {}},
      {"cipher not whole blocks", std::vector<uint8_t>(good.begin(), good.end() - 1)},
      {"wrong key",
       [&] {
         auto m = MessageProtocol::Compress(Cat({{0x06, 0x01}, Bytes("a{}")}));
         auto c = MessageProtocol::AesEncrypt(m, "fedcba9876543210");
         c.insert(c.begin(), 3);
         return c;
       }()},
      {"not zlib", Cat({{0x02}, Bytes("plain text")})},
      {"zlib cut short",
       [&] {
         auto z = MessageProtocol::Compress(std::vector<uint8_t>(100, 7));
         z.resize(z.size() / 2);
         z.insert(z.begin(), 2);
         return z;
       }()},
      {"route code not in the dictionary", Envelope(0, {0x07, 0x00, 0x09})},
      {"route cut short", Envelope(0, {0x06, 0x05, 'a'})},
      {"id cut short", Envelope(0, {0x04, 0x80})},
  };
  for (const auto& c : cases) EXPECT_THROW((void)mp.decode(c.body), ProtocolError) << c.what;
}

TEST(MessageProtocol, MessagePastTheInflationCapIsDroppedAndLogged) {
  platform::LogCapture log;
  auto mp = Make("{}", "{}", "{}", 1000);
  std::vector<uint8_t> big = Cat({{0x06, 0x01}, Bytes("a"), std::vector<uint8_t>(2000, ' ')});
  EXPECT_FALSE(mp.decode(Envelope(2, big)));
  EXPECT_TRUE(log.Contains("inflates past 1000 bytes"));
  // Exactly at the cap it passes.
  std::vector<uint8_t> fits = Cat({{0x06, 0x01}, Bytes("a"), std::vector<uint8_t>(997, ' ')});
  EXPECT_TRUE(mp.decode(Envelope(2, fits)));
}

TEST(MessageProtocol, ProtobufRoutesBothWays) {
  const char* protos = R"({"area.move": {"required uInt32 x": 1, "optional string who": 2}})";
  auto mp = Make(R"({"area.move": 3})", protos, protos);
  auto m = mp.encodeMessage("area.move", 0, Json(R"({"x": 300, "who": "a"})"));
  EXPECT_EQ(Hex(m),
            "03"
            "0003"
            "08ac02"
            "120161");
  mp.encode("area.move", 4, JsonData::object({{"x", 1}}));
  auto r = mp.decode(Envelope(3, Cat({{0x04, 0x04}, Unhex("080712026869")})));
  ASSERT_TRUE(r);
  ASSERT_TRUE(r->jOData);
  EXPECT_EQ(r->strData, R"({"x":7,"who":"hi"})");
  EXPECT_EQ((*r->jOData)["x"], 7);
}

class MessageKeySetting : public settings_test::SettingsStateTest {
 protected:
  void Use(const std::string& json) { ASSERT_TRUE(BuildSettings::Load(dir.Write("s.json", json))); }
  platform::testing::TempDir dir;
};

TEST_F(MessageKeySetting, KeyMustBeSixteenAsciiCharacters) {
  const JsonData none = JsonData::object();
  struct Case {
    std::string settings, error;
  } cases[] = {
      {"{}", "the setting 'aeskey' is not set"},
      {R"({"aeskey": "short"})", "the setting 'aeskey' is 5 bytes long, not 16"},
      {R"({"aeskey": "0123456789abcdefg"})", "the setting 'aeskey' is 17 bytes long, not 16"},
      {R"({"aeskey": "机甲0123456789"})", "the setting 'aeskey' holds characters other than ASCII"},
  };
  for (const auto& c : cases) {
    Use(c.settings);
    try {
      MessageProtocol mp(none, none, none);
      ADD_FAILURE() << c.settings << " accepted";
    } catch (const ProtocolError& e) {
      EXPECT_EQ(e.what(), c.error);
      EXPECT_EQ(std::string(e.what()).find("0123"), std::string::npos) << "the value must not show";
    }
  }
  Use(R"({"aeskey": "0123456789abcdef"})");
  MessageProtocol mp(none, none, none);
  EXPECT_EQ(Hex(Open(mp.encode("a", 0, none))), Hex(Cat({{0x02, 0x01}, Bytes("a{}")})));
}

}  // namespace
}  // namespace Quellnet
