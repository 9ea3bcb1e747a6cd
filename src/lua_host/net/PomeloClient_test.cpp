#include "lua_host/net/PomeloClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "lua_host/net/Protocol.h"
#include "lua_host/net/testing/NetTestSupport.h"
#include "lua_host/net/testing/TestPeer.h"
#include "platform/core/LogCapture.h"

namespace Quellnet {
namespace {

using namespace std::chrono_literals;
using net_test::Bytes;
using net_test::Json;
using net_test::TestPeer;
using platform::JsonData;

class PomeloClientTest : public settings_test::SettingsStateTest {
 protected:
  void SetUp() override {
    SettingsStateTest::SetUp();
    Settings(R"({"aeskey": "0123456789abcdef"})");
    client = MakeClient();
  }
  void TearDown() override {
    client.reset();
    SettingsStateTest::TearDown();
  }
  void Settings(const std::string& json) { ASSERT_TRUE(BuildSettings::Load(dir.Write("settings.json", json))); }

  // Every listener call, callback and Lua call, in the order the main thread saw them.
  std::shared_ptr<PomeloClient> MakeClient() {
    ScriptBridge bridge;
    bridge.receivePush = [this](const NetEventArgs& e) { seen.push_back("ReceivePush " + e.evtKey + " " + e.arg); };
    bridge.heartBeatArgs = [this]() -> std::optional<JsonData> { return heartBeatArgs; };
    bridge.setServerTime = [this](const std::string& t) { seen.push_back("SetServerTime " + t); };
    auto c = PomeloClient::Create(false, bridge);
    c->AddNetWorkStateListener([this](NetWorkState s) {
      EXPECT_EQ(std::this_thread::get_id(), mainThread);
      seen.push_back(NameOf(s));
    });
    return c;
  }

  bool PollUntil(const std::function<bool()>& pred, std::chrono::milliseconds limit = 5s) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      client->poll();
      if (pred()) return true;
      std::this_thread::sleep_for(2ms);
    }
    client->poll();
    return pred();
  }
  void PollFor(std::chrono::milliseconds d) {
    PollUntil([] { return false; }, d);
  }
  size_t Count(std::string_view s) const { return static_cast<size_t>(std::count(seen.begin(), seen.end(), s)); }
  bool Saw(std::string_view s) const { return Count(s) > 0; }

  // Connected and shaken hands with the peer: the reply is the given one.
  void Handshake(TestPeer& peer, std::string_view reply = R"({"code": 200, "sys": {}})", JsonAction cb = {}) {
    ack = false;
    bool connected = false;
    client->initClient(peer.host(), peer.port(), [&] { connected = true; });
    ASSERT_TRUE(PollUntil([&] { return connected; }));
    ASSERT_TRUE(client->connect(std::move(cb)));
    ASSERT_TRUE(peer.NextOf(PackageType::PKG_HANDSHAKE));
    peer.SendHandshake(reply);
    ASSERT_TRUE(PollUntil([&] { return client->netWorkState() != NetWorkState::CONNECTED || acked(peer); }));
  }
  bool acked(TestPeer& peer) {
    if (ack) return true;
    ack = peer.NextOf(PackageType::PKG_HANDSHAKE_ACK, 1ms).has_value();
    return ack;
  }

  platform::testing::TempDir dir;
  std::shared_ptr<PomeloClient> client;
  std::vector<std::string> seen;
  std::optional<JsonData> heartBeatArgs;
  std::thread::id mainThread = std::this_thread::get_id();
  platform::LogCapture log;
  bool ack = false;
};

TEST_F(PomeloClientTest, ConnectToClosedPortReportsDisconnectedOnce) {
  int port;
  {
    TestPeer closed;
    port = closed.port();
  }
  int failed = 0;
  client->initClient(
      "127.0.0.1", port, [] { ADD_FAILURE() << "connected"; },
      [&] {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        ++failed;
      });
  EXPECT_TRUE(PollUntil([&] { return failed == 1; }));
  PollFor(50ms);
  EXPECT_EQ(seen, (std::vector<std::string>{"CONNECTING", "DISCONNECTED"}));
  EXPECT_EQ(failed, 1);
  EXPECT_TRUE(log.Contains("BeginConnect Fail "));
}

// A listener whose accept queue is full drops further connection attempts
// silently: the connect neither completes nor fails while the test runs.
TEST_F(PomeloClientTest, ConnectThatDoesNotFinishLeavesItConnecting) {
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof a;
  ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(fd, 0), 0);
  ASSERT_EQ(::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len), 0);
  std::vector<int> fillers;
  for (int i = 0; i < 4; ++i) {
    int c = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    ::connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
    fillers.push_back(c);
  }
  std::this_thread::sleep_for(50ms);
  client->timeoutMSec = 300;
  const auto start = std::chrono::steady_clock::now();
  client->initClient("127.0.0.1", ntohs(a.sin_port), [] { ADD_FAILURE() << "connected"; });
  EXPECT_GE(std::chrono::steady_clock::now() - start, 290ms);
  EXPECT_EQ(client->netWorkState(), NetWorkState::CONNECTING);
  PollFor(100ms);
  EXPECT_EQ(seen, (std::vector<std::string>{"CONNECTING"}));
  client->disconnect();
  EXPECT_EQ(seen, (std::vector<std::string>{"CONNECTING", "DISCONNECTED"}));
  PollFor(50ms);
  EXPECT_EQ(Count("DISCONNECTED"), 1u) << "the aborted connect is not reported again";
  for (int c : fillers) ::close(c);
  ::close(fd);
}

TEST_F(PomeloClientTest, RefusedBeforeAnyConnection) {
  TestPeer peer;
  struct Case {
    std::string settings, host, logged;
    int port;
  } cases[] = {
      {R"({})", "127.0.0.1", "initClient Fail the setting 'aeskey' is not set", peer.port()},
      {R"({"aeskey": "short"})", "127.0.0.1", "initClient Fail the setting 'aeskey' is 5 bytes long", peer.port()},
      {R"({"aeskey": "0123456789abcdef"})", "no-such-host.invalid", "initClient Fail ", peer.port()},
      {R"({"aeskey": "0123456789abcdef"})", "127.0.0.1", "initClient Fail the port 0", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logged);
    Settings(c.settings);
    client = MakeClient();
    seen.clear();
    log.Clear();
    int failed = 0;
    client->initClient(c.host, c.port, {}, [&] { ++failed; });
    EXPECT_EQ(failed, 1) << "called before initClient returns";
    EXPECT_EQ(seen, (std::vector<std::string>{"CONNECTING", "DISCONNECTED"}));
    EXPECT_TRUE(log.Contains(c.logged));
    EXPECT_FALSE(client->connect());
  }
  EXPECT_EQ(peer.accepted(), 0);
}

TEST_F(PomeloClientTest, HandshakeRequestAndReply) {
  TestPeer peer;
  bool connected = false;
  client->initClient(peer.host(), peer.port(), [&] { connected = true; });
  EXPECT_TRUE(log.Contains("[Net] 127.0.0.1 is an address"));
  EXPECT_TRUE(log.Contains("Connect InterNetwork"));
  ASSERT_TRUE(PollUntil([&] { return connected; }));
  EXPECT_EQ(seen, (std::vector<std::string>{"CONNECTING", "CONNECTED"}));

  std::optional<JsonData> user;
  ASSERT_TRUE(client->connect([&](const JsonData& u) { user = u; }));
  auto hs = peer.NextFrame();
  ASSERT_TRUE(hs);
  EXPECT_EQ(hs->type, PackageType::PKG_HANDSHAKE);
  EXPECT_EQ(std::string(hs->body.begin(), hs->body.end()),
            R"({"sys":{"version":"0.3.0","type":"orbis-socket"},"user":{}})");
  EXPECT_FALSE(peer.NextFrame(100ms)) << "nothing before the reply";

  peer.SendHandshake(R"({"code": 200, "sys": {"heartbeat": 10}})");
  ASSERT_TRUE(PollUntil([&] { return user.has_value(); }));
  EXPECT_EQ(platform::ToJson(*user), "{}");
  auto ackFrame = peer.NextFrame();
  ASSERT_TRUE(ackFrame);
  EXPECT_EQ(ackFrame->type, PackageType::PKG_HANDSHAKE_ACK);
  EXPECT_TRUE(ackFrame->body.empty());
  EXPECT_FALSE(Saw("SetServerTime {}")) << "no user object, no server time";
}

TEST_F(PomeloClientTest, HandshakeUserGoesToServerTimeAndCallback) {
  TestPeer peer;
  std::optional<JsonData> user;
  Handshake(peer, R"({"code": "200", "sys": {}, "user": {"time": 1700000000, "zone": 8}})",
            [&](const JsonData& u) { user = u; });
  ASSERT_TRUE(user);
  EXPECT_EQ(platform::ToJson(*user), R"({"time":1700000000,"zone":8})");
  EXPECT_TRUE(Saw(R"(SetServerTime {"time":1700000000,"zone":8})"));
}

TEST_F(PomeloClientTest, RefusedHandshakeEndsTheConnectionOnce) {
  const char* replies[] = {
      R"({"code": 500, "sys": {}})",
      R"({"code": 200})",
      R"({"sys": {}})",
      R"({"code": 200, "sys": 5})",
      R"({"code": 200, "sys": {"dict": []}})",
      R"({"code": 200, "sys": {"protos": {"server": {}}}})",
      R"({"code": 200, "sys": {"protos": {"server": {"r": 3}, "client": {}}}})",
      R"({"code": 200, "sys": {}, "user": null})",
  };
  for (const char* reply : replies) {
    SCOPED_TRACE(reply);
    TestPeer peer;
    client = MakeClient();
    seen.clear();
    log.Clear();
    bool called = false;
    Handshake(peer, reply, [&](const JsonData&) { called = true; });
    ASSERT_TRUE(PollUntil([&] { return Saw("DISCONNECTED"); }));
    PollFor(30ms);
    EXPECT_EQ(Count("DISCONNECTED"), 1u);
    EXPECT_FALSE(called);
    EXPECT_TRUE(log.Contains("Handshake error! Please check your handshake config."));
    EXPECT_FALSE(peer.NextOf(PackageType::PKG_HANDSHAKE_ACK, 50ms)) << "no acknowledgement";
    EXPECT_TRUE(peer.WaitClientClosed());
  }
}

TEST_F(PomeloClientTest, RequestBeforeTheHandshakeIsNotSent) {
  TestPeer peer;
  bool connected = false;
  client->initClient(peer.host(), peer.port(), [&] { connected = true; });
  ASSERT_TRUE(PollUntil([&] { return connected; }));
  ASSERT_TRUE(client->connect());
  bool answered = false;
  client->request("early.route", [&](const JsonData&) { answered = true; });
  ASSERT_TRUE(peer.NextOf(PackageType::PKG_HANDSHAKE));
  EXPECT_FALSE(peer.NextFrame(100ms)) << "the request was sent";
  peer.SendHandshake(R"({"code": 200, "sys": {}})");
  ASSERT_TRUE(PollUntil([&] { return acked(peer); }));
  peer.SendMessage(TestPeer::Response(1, "{}"));
  PollFor(100ms);
  EXPECT_FALSE(answered);
}

TEST_F(PomeloClientTest, ResponsesOutOfOrderMatchTheirRequests) {
  TestPeer peer;
  Handshake(peer, R"({"code": 200, "sys": {"dict": {"area.move": 7}}})");
  std::vector<std::string> replies;
  client->request("area.move", Json(R"({"x": 1})"),
                  [&](const JsonData& r) { replies.push_back("1 " + platform::ToJson(r)); });
  client->request("area.look", [&](const JsonData& r) { replies.push_back("2 " + platform::ToJson(r)); });
  client->notify("area.say", Json(R"({"t": "hi"})"));

  MessageProtocol reader(JsonData::object({{"area.move", 7}}), JsonData::object(), JsonData::object(), net_test::kKey,
                         1 << 20);
  for (const char* route : {"area.move", "area.look", "area.say"}) {
    auto f = peer.NextOf(PackageType::PKG_DATA);
    ASSERT_TRUE(f) << route;
    EXPECT_EQ(f->body[0], 3) << "flags";
    auto plain =
        *MessageProtocol::Inflate(MessageProtocol::AesDecypt(std::span(f->body).subspan(1), net_test::kKey), 1 << 20);
    if (std::string_view(route) == "area.move") {
      EXPECT_EQ(net_test::Hex(plain), "010100077b2278223a317d");
    } else if (std::string_view(route) == "area.say") {
      EXPECT_EQ(plain[0], 2) << "a notify";
    }
  }
  peer.SendMessage(TestPeer::Response(2, R"({"code":200,"seen":[]})"));
  peer.SendMessage(TestPeer::Response(1, R"({"code":200})"));
  peer.SendMessage(TestPeer::Response(1, R"({"again":true})"));
  peer.SendMessage(TestPeer::Response(99, R"({"nobody":true})"));
  ASSERT_TRUE(PollUntil([&] { return replies.size() == 2; }));
  PollFor(50ms);
  EXPECT_EQ(replies,
            (std::vector<std::string>{R"(2 {"evtKey":"area.look","arg":"{\"code\":200,\"seen\":[]}","req":{}})",
                                      R"(1 {"evtKey":"area.move","arg":"{\"code\":200}","req":{"x":1}})"}));
  EXPECT_EQ(client->netWorkState(), NetWorkState::CONNECTED) << "an unknown id is dropped, the connection stays";
  EXPECT_EQ(client->reqId, 3u);
}

TEST_F(PomeloClientTest, RequestIdsGoBackToOneBeforeTwoToThe31) {
  TestPeer peer;
  Handshake(peer);
  client->reqId = 0x7FFFFFFF;
  std::vector<std::string> replies;
  client->request("last", [&](const JsonData& r) { replies.push_back(r["evtKey"]); });
  client->request("wrapped", [&](const JsonData& r) { replies.push_back(r["evtKey"]); });
  EXPECT_EQ(client->reqId, 2u);
  peer.SendMessage(TestPeer::Response(0x7FFFFFFF, "{}"));
  peer.SendMessage(TestPeer::Response(1, "{}"));
  ASSERT_TRUE(PollUntil([&] { return replies.size() == 2; }));
  EXPECT_EQ(replies, (std::vector<std::string>{"last", "wrapped"}));
}

TEST_F(PomeloClientTest, PushesReachEveryHandlerThenLuaOnce) {
  TestPeer peer;
  Handshake(peer, R"({"code": 200, "sys": {"dict": {"onChat": 300}}})");
  client->on("onChat", [&](const JsonData& b) { seen.push_back("first " + platform::ToJson(b)); });
  client->on("onChat", [&](const JsonData& b) { seen.push_back("second " + platform::ToJson(b)); });
  seen.clear();
  peer.SendMessage({0x07, 0x01, 0x2C, '{', '"', 'n', '"', ':', '1', '}'});  // compressed route 300
  peer.SendMessage(TestPeer::Push("onOther", "[]"));
  ASSERT_TRUE(PollUntil([&] { return seen.size() == 4; }));
  EXPECT_EQ(seen, (std::vector<std::string>{R"(first {"n":1})", R"(second {"n":1})", R"(ReceivePush onChat {"n":1})",
                                            "ReceivePush onOther []"}));
}

TEST_F(PomeloClientTest, PushThatIsNotAnObjectThrowsOutOfPollAndTheRestWaits) {
  TestPeer peer;
  Handshake(peer);
  client->on("onBad", [&](const JsonData&) { ADD_FAILURE() << "handler ran"; });
  peer.SendMessage(TestPeer::Push("onBad", "not json"));
  peer.SendMessage(TestPeer::Push("onGood", "{}"));
  std::this_thread::sleep_for(100ms);
  EXPECT_THROW(client->poll(), ProtocolError);
  EXPECT_FALSE(Saw("ReceivePush onBad not json"));
  ASSERT_TRUE(PollUntil([&] { return Saw("ReceivePush onGood {}"); }));
}

TEST_F(PomeloClientTest, FramesReassembleHoweverTheyArrive) {
  TestPeer peer;
  Handshake(peer);
  auto push = [](int n) { return TestPeer::DataFrame(TestPeer::Push("p", std::to_string(n))); };
  auto cat = [](std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  peer.SendByteByByte(push(1));      // split at every byte
  peer.Send(cat(push(2), push(3)));  // two frames in one read
  auto four = push(4);
  peer.Send({four.begin(), four.begin() + 2});  // a header split after its second byte
  std::this_thread::sleep_for(20ms);
  peer.Send({four.begin() + 2, four.end()});
  peer.Send(cat(net_test::Unhex("03000000"), push(5)));  // an empty heartbeat, then a frame
  ASSERT_TRUE(PollUntil([&] { return Saw("ReceivePush p 5"); }));
  std::vector<std::string> pushes;
  for (const auto& s : seen)
    if (s.starts_with("ReceivePush")) pushes.push_back(s);
  EXPECT_EQ(pushes, (std::vector<std::string>{"ReceivePush p 1", "ReceivePush p 2", "ReceivePush p 3",
                                              "ReceivePush p 4", "ReceivePush p 5"}));
}

TEST_F(PomeloClientTest, KickGivesOneDisconnected) {
  TestPeer peer;
  Handshake(peer);
  peer.SendFrame(PackageType::PKG_KICK, Bytes(R"({"reason":"kick"})"));
  peer.CloseConnection();
  ASSERT_TRUE(PollUntil([&] { return Saw("DISCONNECTED"); }));
  PollFor(100ms);
  EXPECT_EQ(Count("DISCONNECTED"), 1u);
  EXPECT_TRUE(log.Contains("the server kicked the connection"));
}

TEST_F(PomeloClientTest, DisconnectClosesAndReports) {
  TestPeer peer;
  Handshake(peer);
  client->disconnect();
  EXPECT_EQ(seen.back(), "DISCONNECTED") << "raised on the main thread: listeners at once";
  EXPECT_TRUE(peer.WaitClientClosed());
  bool answered = false;
  client->request("late", [&](const JsonData&) { answered = true; });
  PollFor(50ms);
  EXPECT_EQ(Count("DISCONNECTED"), 1u);
}

TEST_F(PomeloClientTest, BadInputEndsTheConnectionWithItsReason) {
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* logged;
  } cases[] = {
      {"data package that does not inflate", net_test::Unhex("04000004deadbeef"),
       "cannot be read: message does not inflate"},
      {"data package that does not decipher", net_test::Unhex("0400000401adbeef"),
       "cannot be read: message does not decipher"},
      {"compressed route the dictionary lacks", TestPeer::DataFrame({0x07, 0x00, 0x09}), "is not in the dictionary"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestPeer peer;
    client = MakeClient();
    seen.clear();
    log.Clear();
    Handshake(peer);
    peer.Send(c.bytes);
    ASSERT_TRUE(PollUntil([&] { return Saw("DISCONNECTED"); }));
    EXPECT_TRUE(log.Contains(c.logged));
    EXPECT_TRUE(peer.WaitClientClosed());
  }
}

TEST_F(PomeloClientTest, FrameLengthPastTheLimitClosesWithoutWaitingForIt) {
  Settings(R"({"aeskey": "0123456789abcdef", "netMaxFrameBytes": 65536})");
  client = MakeClient();
  TestPeer peer;
  Handshake(peer);
  peer.Send(net_test::Unhex("04ffffff"));
  ASSERT_TRUE(PollUntil([&] { return Saw("DISCONNECTED"); }));
  EXPECT_TRUE(log.Contains("a frame of 16777215 bytes is past the limit of 65536 (setting 'netMaxFrameBytes')"));
}

TEST_F(PomeloClientTest, FrameCutShortDeliversNothing) {
  TestPeer peer;
  Handshake(peer);
  peer.Send(net_test::Unhex("04ffffff01020304"));
  PollFor(100ms);
  EXPECT_EQ(client->netWorkState(), NetWorkState::CONNECTED);
  peer.CloseConnection();
  ASSERT_TRUE(PollUntil([&] { return Saw("DISCONNECTED"); }));
  EXPECT_FALSE(std::any_of(seen.begin(), seen.end(), [](const std::string& s) { return s.starts_with("Receive"); }));
}

TEST_F(PomeloClientTest, HeartbeatsCarryLuaBodyAndServerTime) {
  TestPeer peer;
  heartBeatArgs = Json(R"({"t": 5})");
  Handshake(peer, R"({"code": 200, "sys": {"heartbeat": 1}})");
  client->poll();
  auto start = std::chrono::steady_clock::now();
  std::optional<Package> beat;
  for (int i = 0; i < 300 && !beat; ++i) {
    client->poll();
    beat = peer.NextOf(PackageType::PKG_HEARTBEAT, 10ms);
  }
  ASSERT_TRUE(beat);
  EXPECT_GE(std::chrono::steady_clock::now() - start, 800ms);
  EXPECT_EQ(std::string(beat->body.begin(), beat->body.end()), R"({"t":5})");

  heartBeatArgs = JsonData(3);  // not an object: an empty body
  peer.SendFrame(PackageType::PKG_HEARTBEAT, Bytes("1700000001"));
  peer.SendFrame(PackageType::PKG_HEARTBEAT, Bytes("1700000002"));
  beat.reset();
  for (int i = 0; i < 300 && !beat; ++i) {
    client->poll();
    beat = peer.NextOf(PackageType::PKG_HEARTBEAT, 10ms);
  }
  ASSERT_TRUE(beat);
  EXPECT_TRUE(beat->body.empty());
  EXPECT_TRUE(Saw("SetServerTime 1700000002"));
  EXPECT_EQ(client->netWorkState(), NetWorkState::CONNECTED);
}

TEST_F(PomeloClientTest, SilencePastTwiceTheIntervalEndsTheConnection) {
  TestPeer peer;
  Handshake(peer, R"({"code": 200, "sys": {"heartbeat": 1}})");
  auto start = std::chrono::steady_clock::now();
  // Answering every heartbeat keeps it open past the limit.
  while (std::chrono::steady_clock::now() - start < 2500ms) {
    client->poll();
    if (peer.NextOf(PackageType::PKG_HEARTBEAT, 5ms)) peer.SendFrame(PackageType::PKG_HEARTBEAT);
  }
  EXPECT_FALSE(Saw("DISCONNECTED"));
  ASSERT_TRUE(PollUntil([&] { return Saw("DISCONNECTED"); }, 4s));
  const auto silent = std::chrono::steady_clock::now() - start;
  EXPECT_GE(silent, 4000ms);
  EXPECT_TRUE(log.Contains("(heartbeat every 1000 ms); closing the connection"));
}

TEST_F(PomeloClientTest, NoTimerBelowOneSecond) {
  TestPeer peer;
  Handshake(peer, R"({"code": 200, "sys": {"heartbeat": 0}})");
  PollFor(1300ms);
  EXPECT_FALSE(peer.NextOf(PackageType::PKG_HEARTBEAT, 1ms));
  EXPECT_EQ(client->netWorkState(), NetWorkState::CONNECTED);
}

TEST_F(PomeloClientTest, ConnectsOverIpv6) {
  TestPeer peer(true);
  std::optional<JsonData> user;
  Handshake(peer, R"({"code": 200, "sys": {}, "user": {}})", [&](const JsonData& u) { user = u; });
  EXPECT_TRUE(user);
  EXPECT_TRUE(log.Contains("Connect InterNetworkV6"));
}

TEST_F(PomeloClientTest, CallbacksMayDropTheClient) {
  TestPeer peer;
  Handshake(peer);
  std::weak_ptr<PomeloClient> weak = client;
  client->request("r", [&](const JsonData&) {
    client->disconnect();
    client.reset();
  });
  peer.SendMessage(TestPeer::Response(1, "{}"));
  auto held = client;
  for (int i = 0; i < 500 && client; ++i) {
    held->poll();
    std::this_thread::sleep_for(2ms);
  }
  EXPECT_FALSE(client);
  held.reset();
  EXPECT_TRUE(weak.expired());
}

// The reassembly alone: frames of every shape, fed in every split.
TEST(Transporter, ReassemblesFramesFromAnySplit) {
  asio::io_context io;
  std::vector<std::string> frames;
  std::string ended;
  Transporter t(
      std::make_shared<asio::ip::tcp::socket>(io), [&](std::vector<uint8_t> f) { frames.push_back(net_test::Hex(f)); },
      [&](const std::string& why) { ended = why; }, 1000);
  const std::vector<std::string> expected = {"02000000", "0400000161",
                                             "0300000262"
                                             "63",
                                             "01000000"};
  std::string stream;
  for (const auto& f : expected) stream += f;
  const auto bytes = net_test::Unhex(stream);
  for (size_t chunk : {1u, 2u, 3u, 5u, 7u, 64u}) {
    frames.clear();
    for (size_t i = 0; i < bytes.size(); i += chunk)
      t.processBytes(bytes.data() + i, std::min(chunk, bytes.size() - i));
    EXPECT_EQ(frames, expected) << "chunk " << chunk;
  }
  EXPECT_TRUE(ended.empty());
  t.processBytes(net_test::Unhex("040003e9").data(), 4);  // 1001 > the limit of 1000
  EXPECT_NE(ended.find("a frame of 1001 bytes is past the limit of 1000"), std::string::npos);
  EXPECT_EQ(t.state(), TransportState::closed);
  frames.clear();
  t.processBytes(bytes.data(), bytes.size());
  EXPECT_TRUE(frames.empty()) << "nothing after closing";
}

}  // namespace
}  // namespace Quellnet
