#include "lua_host/NetworkManager.h"

#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "engine_utils/LocalVarManager.h"
#include "lua_host/net/testing/GameServer.h"
#include "lua_host/net/testing/TestPeer.h"
#include "lua_host/testing/LuaHostFixture.h"
#include "platform/web/WebRequest.h"
#include "platform/web/testing/TestCertificate.h"
#include "platform/web/testing/TestHttpServer.h"

using namespace Corvane;

namespace {

// The Lua side of the login road: every function the manager and the client
// call by name appends a line to `calls`.
constexpr const char* kNetworkLua = R"lua(
  calls = {}
  local function rec(s) calls[#calls + 1] = s end
  Network = {}
  function Network.InitConnect() rec("InitConnect") end
  function Network.ConnectStateChanged(s) rec(s) end
  function Network.StartConnectServer(h, p) rec("StartConnectServer " .. h .. " " .. p) end
  function Network.ConnectedServer(h, p, u) rec("ConnectedServer " .. h .. " " .. p .. " " .. u) end
  function Network.ReceivePush(e) rec("ReceivePush " .. e.evtKey .. " " .. e.arg) end
  LoginCtrl = {}
  function LoginCtrl.QueueupHandle(n) rec("QueueupHandle " .. n) end
  TimeUtil = {}
  beats = 0
  function TimeUtil.GetHeartBeatArgs()
    beats = beats + 1
    local j = JsonData.New()
    j:Set("beat", beats)
    return j
  end
  function TimeUtil.SetServerTime(t) rec("SetServerTime " .. t) end
  net = Corvane.LuaHelper.GetNetManager()
  function Calls() return table.concat(calls, "|") end
)lua";

class NetworkManagerTest : public lua_host_test::LuaHostFixture {
 protected:
  void SetUp() override {
    LuaHostFixture::SetUp();
    ASSERT_TRUE(BuildSettings::Load(root.Write(
        "settings.json", R"({"aeskey": "0123456789abcdef", "credentialKey": "00112233445566778899aabbccddeeff"})")));
    StartLua();
    net = AppFacade::Instance()->AddManager<NetworkManager>(ManagerName::Network);
    Run(kNetworkLua);
  }

  std::string Calls() { return Text("Calls()"); }
  std::string LogText() {
    std::string all;
    for (const auto& t : log.texts()) all += t + "\n";
    return all;
  }
  // A wait for the real server stops as soon as it is met; the bound is wide
  // because a loaded machine (the sanitizer build, every test at once) can
  // take seconds for the node server's first answers.
  bool Until(const std::function<bool()>& pred, int frames = 20000) {
    return platform::testing::RunFramesUntil(*driver, pred, frames);
  }
  bool UntilCall(std::string_view part) {
    return Until([&] { return Calls().find(part) != std::string::npos; });
  }
  // The road from the gate to the connector's handshake.
  void Login(const net_test::GameServer& server) {
    Run("net:InitSocket('127.0.0.1', " + std::to_string(server.gatePort) + ", false)");
    ASSERT_TRUE(UntilCall("ConnectedServer")) << Calls() << "\n" << LogText();
  }

  NetworkManager* net = nullptr;
};

class RealServer : public NetworkManagerTest {
 protected:
  static void SetUpTestSuite() { server = std::make_unique<net_test::GameServer>(net_test::GameServer::Options{1, 0}); }
  static void TearDownTestSuite() { server.reset(); }
  static inline std::unique_ptr<net_test::GameServer> server;
};

TEST_F(RealServer, LoginRoadReachesTheConnector) {
  Login(*server);
  const std::string c = std::to_string(server->connectorPort);
  EXPECT_EQ(Calls(), "InitConnect|CONNECTING|CONNECTED|DISCONNECTED|StartConnectServer 127.0.0.1 " + c +
                         "|CONNECTING|CONNECTED|ConnectedServer 127.0.0.1 " + c + " {}");
  EXPECT_TRUE(log.Contains("[NetworkManager] InitSocket:127.0.0.1," + std::to_string(server->gatePort)));
  EXPECT_TRUE(log.Contains("onQuery"));
  EXPECT_TRUE(log.Contains("[NetworkManager] startConnect:127.0.0.1," + c));
}

TEST_F(RealServer, RequestsRepliesAndPushes) {
  Login(*server);
  Run(R"lua(
    replies = {}
    local function keep(r) replies[#replies + 1] = r:Get("evtKey") .. " " .. r:Get("arg") .. " " .. r:Get("req"):ToJson() end
    local hello = JsonData.New()
    hello:Set("name", "机甲")
    net:request_lua("connector.entryHandler.entry", hello, keep)
    net:request_lua("connector.entryHandler.echo", JsonData.Parse('{"text": "ok", "n": 1.5, "list": [1, 2]}'), keep)
    net:request_lua("connector.entryHandler.move", JsonData.Parse('{"x": 1, "y": -5, "path": [{"x": 3, "y": 4}]}'), keep)
    net:on("onChat", function(b) calls[#calls + 1] = "on onChat " .. b:ToJson() end)
    local push = JsonData.New()
    push:Set("body", JsonData.Parse('{"say": "hi"}'))
    net:request_lua("connector.entryHandler.push", push, nil)
    function Replies() return table.concat(replies, "|") end
  )lua");
  ASSERT_TRUE(Until([&] { return Number("#replies") == 3 && Calls().find("onNotice") != std::string::npos; }))
      << Text("Replies()") << " / " << Calls();
  const std::string replies = Text("Replies()");
  EXPECT_NE(replies.find(R"(connector.entryHandler.entry {"code":200,"uid":"player-)"), std::string::npos) << replies;
  EXPECT_NE(replies.find(R"("hello":"机甲"} {"name":"机甲"})"), std::string::npos) << replies;
  // The server adds its "__route__" to what it echoes.
  EXPECT_NE(replies.find(R"(connector.entryHandler.echo {"text":"ok","n":1.5,"list":[1,2],"__route__":)"),
            std::string::npos)
      << replies;
  EXPECT_NE(replies.find(R"(} {"text":"ok","n":1.5,"list":[1,2]}|)"), std::string::npos) << replies;
  EXPECT_NE(replies.find(R"(connector.entryHandler.move {"code":200,"x":2,"y":-4,"path":[{"x":3,"y":4}]})"),
            std::string::npos)
      << "the protobuf route both ways: " << replies;
  const std::string calls = Calls();
  EXPECT_NE(calls.find(R"(on onChat {"say":"hi"}|ReceivePush onChat {"say":"hi"})"), std::string::npos) << calls;
  EXPECT_NE(calls.find(R"(ReceivePush onNotice {"said":{"say":"hi"}})"), std::string::npos) << calls;
}

TEST_F(RealServer, InitSocketWhileConnectedEndsTheOldConnectionFirst) {
  Login(*server);
  Run("calls = {}; net:InitSocket('127.0.0.1', " + std::to_string(server->gatePort) + ")");
  EXPECT_EQ(Calls(), "InitConnect|DISCONNECTED|CONNECTING");
  ASSERT_TRUE(UntilCall("ConnectedServer"));
}

TEST_F(RealServer, HeartbeatsKeepTheConnection) {
  Login(*server);
  const auto start = std::chrono::steady_clock::now();
  Until([&] { return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(3200); }, 100000);
  EXPECT_GE(Number("beats"), 2) << "Lua gave the heartbeat bodies";
  EXPECT_EQ(Calls().find("DISCONNECTED", Calls().find("ConnectedServer")), std::string::npos) << Calls();
}

TEST_F(RealServer, KickAndDisconnectReportOnce) {
  Login(*server);
  Run("calls = {}; net:request_lua('connector.entryHandler.kick', JsonData.New(), nil)");
  ASSERT_TRUE(UntilCall("DISCONNECTED"));
  Until([] { return false; }, 100);
  EXPECT_EQ(Calls(), "DISCONNECTED");

  Login(*server);
  Run("calls = {}; net:Disconnect(); net:Disconnect()");
  Until([] { return false; }, 20);
  EXPECT_EQ(Calls(), "DISCONNECTED");
  EXPECT_EQ(net->pClient, nullptr);
  Run("net:request_lua('connector.entryHandler.echo', JsonData.New(), function() error('called') end)");
  Run("net:notify('x', JsonData.New()); net:CancelQueryEntry(); net:testSendMgs('hi')");
}

// The manager owns its client: Lua borrows it, and once the manager lets it
// go the client reads as destroyed in Lua.
TEST_F(RealServer, TheClientIsLentToLua) {
  Login(*server);
  Run(R"lua(
    lent = net.pClient
    assert(lent.netWorkState == Quellnet.NetWorkState.CONNECTED)
  )lua");
  Run("net:Disconnect()");
  EXPECT_EQ(net->pClient, nullptr);
  EXPECT_EQ(Text("tostring(lent)"), "PomeloClient (destroyed)");
  EXPECT_NE(ErrorOf("return lent.netWorkState").find("has been destroyed"), std::string::npos);
}

TEST_F(NetworkManagerTest, LoginQueueStaysAtTheGate) {
  net_test::GameServer server({10, 37});
  Run("net:InitSocket('127.0.0.1', " + std::to_string(server.gatePort) + ")");
  ASSERT_TRUE(UntilCall("QueueupHandle"));
  Until([] { return false; }, 50);
  EXPECT_EQ(Calls(), "InitConnect|CONNECTING|CONNECTED|QueueupHandle 37");
  ASSERT_NE(net->pClient, nullptr);
  EXPECT_EQ(net->pClient->netWorkState(), Quellnet::NetWorkState::CONNECTED);
  Run("net:CancelQueryEntry()");
  Until([] { return false; }, 20);
  EXPECT_EQ(net->pClient->netWorkState(), Quellnet::NetWorkState::CONNECTED);
}

TEST_F(NetworkManagerTest, GateThatCannotBeReachedCallsInitSocketFail) {
  int port;
  {
    net_test::TestPeer closed;
    port = closed.port();
  }
  Run("net.InitSocketFail = function() calls[#calls + 1] = 'InitSocketFail' end");
  Run("net:InitSocket('127.0.0.1', " + std::to_string(port) + ")");
  ASSERT_TRUE(UntilCall("InitSocketFail"));
  EXPECT_EQ(Calls(), "InitConnect|CONNECTING|DISCONNECTED|InitSocketFail");
}

TEST_F(NetworkManagerTest, HostNamesAreLoggedAsOutsideText) {
  Run("net.InitSocketFail = function() calls[#calls + 1] = 'InitSocketFail' end");
  Run(R"lua(net:InitSocket('gate\n[Error] forged.invalid', 1))lua");
  ASSERT_TRUE(UntilCall("InitSocketFail"));
  EXPECT_TRUE(log.Contains("[NetworkManager] InitSocket:gate\\n[Error] forged.invalid,1")) << LogText();
  for (const auto& line : log.texts()) {
    if (line.find("forged") != std::string::npos) {
      EXPECT_EQ(line.find('\n'), std::string::npos) << line;
    }
  }
}

TEST_F(NetworkManagerTest, GateRepliesTheRoadCannotUse) {
  // A gate of our own: each case answers the query its way.
  struct Case {
    const char* arg;
    const char* expectCalls;
    const char* logged;
  } cases[] = {
      {R"({"code": 500})", "", ""},
      {R"({"code": 200})", "", "the gate reply has no \"preNum\""},
      {R"({"code": 200, "preNum": 0, "host": 5, "port": 1})", "", "\"host\" is not text"},
      {R"([1])", "", "the gate reply is not a JSON object"},
      {R"({"code": "200", "preNum": "2"})", "|QueueupHandle 2", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arg);
    net_test::TestPeer gate;
    Run("net:InitSocket('127.0.0.1', " + std::to_string(gate.port()) + "); calls = {}");
    ASSERT_TRUE(Until(
        [&] { return gate.NextOf(Quellnet::PackageType::PKG_HANDSHAKE, std::chrono::milliseconds(1)).has_value(); }));
    gate.SendHandshake(R"({"code": 200, "sys": {}})");
    std::optional<Quellnet::Package> query;
    ASSERT_TRUE(Until([&] {
      return (query = gate.NextOf(Quellnet::PackageType::PKG_DATA, std::chrono::milliseconds(1))).has_value();
    }));
    std::string text = c.arg;
    gate.SendMessage(net_test::TestPeer::Response(1, text));
    log.Clear();
    Until([] { return false; }, 30);
    EXPECT_EQ(Calls(), std::string("CONNECTED") + c.expectCalls);
    if (*c.logged) {
      EXPECT_TRUE(log.Contains(c.logged));
    }
  }
}

TEST_F(NetworkManagerTest, LuaSeesTheConnectionClasses) {
  Run(R"lua(
    local e = Quellnet.NetEventArgs.New("onChat", "{}")
    assert(e.evtKey == "onChat" and e.arg == "{}")
    e.arg = "[1]"
    assert(e.arg == "[1]")

    local j = JsonData.New()
    j:Set("uid", 1)
    j:Set("rate", 0.5)
    j:Set("name", "机甲")
    j:Set("ok", true)
    j:Set("inner", JsonData.Parse('{"a": [1, 2]}'))
    assert(j:ToJson() == '{"uid":1,"rate":0.5,"name":"机甲","ok":true,"inner":{"a":[1,2]}}', j:ToJson())
    assert(tostring(j) == j:ToJson())
    assert(j:Get("uid") == 1 and j:Get("name") == "机甲" and j:Get("ok") == true and j:Get("none") == nil)
    assert(j:Get("inner"):ToJson() == '{"a":[1,2]}')
    assert(j.Count == 5 and j.Keys[1] == "uid" and j.Keys[5] == "inner")
    assert(j:ContainsKey("rate") and not j:ContainsKey("x"))
    j:Set("inner", nil)
    j:Remove("rate")
    assert(j:ToJson() == '{"uid":1,"name":"机甲","ok":true,"inner":null}', j:ToJson())
    assert(not pcall(JsonData.Parse, "{oops"))
    assert(not pcall(function() JsonData.Parse("[1]"):Get("a") end))

    local pc = net:CreatePC()
    assert(pc.netWorkState == Quellnet.NetWorkState.CLOSED)
    assert(net.pClient == nil, "CreatePC does not store the client")
    assert(pc:connect() == false, "no connection yet")
  )lua");
}

TEST_F(NetworkManagerTest, PasswordGoesToTheSecureStore) {
  Run("net:SaveLoginDataToLocal('pilot', 'hunter2-secret')");
  EXPECT_EQ(platform::PlayerPrefs::GetString("LoginName"), "pilot");
  EXPECT_FALSE(platform::PlayerPrefs::HasKey("LoginPsw"));
  EXPECT_EQ(com::engine::LocalVarManager::GetString(com::engine::LocalVarConst::LoginPsw, ""), "hunter2-secret");
  EXPECT_FALSE(log.Contains("hunter2-secret"));
}

}  // namespace

// ---- HTTP for Lua

namespace {

struct Seen {
  std::string method, path, query, body, contentType;
};

class HttpForLua : public NetworkManagerTest {
 protected:
  void SetUp() override {
    NetworkManagerTest::SetUp();
    auto& s = http.server();
    auto record = [this](const httplib::Request& r) {
      std::lock_guard<std::mutex> lock(mutex);
      std::string query;
      for (const auto& [k, v] : r.params) query += (query.empty() ? "" : "&") + k + "=" + v;
      requests.push_back({r.method, r.path, query, r.body, r.get_header_value("Content-Type")});
    };
    s.Get("/answer", [=](const httplib::Request& r, httplib::Response& res) {
      record(r);
      res.set_content("got it", "text/plain");
    });
    s.Get("/stall", [=, this](const httplib::Request& r, httplib::Response& res) {
      record(r);
      http.gate().Wait();
      res.set_content("too late", "text/plain");
    });
    s.Post("/stall", [=](const httplib::Request& r, httplib::Response& res) {
      record(r);
      res.set_content("posted", "text/plain");
    });
    s.Post("/json", [=](const httplib::Request& r, httplib::Response& res) {
      record(r);
      res.set_content(R"({"ok":true})", "application/json");
    });
    s.Get("/missing", [=](const httplib::Request& r, httplib::Response& res) {
      record(r);
      res.status = 404;
    });
    s.Post("/missing", [=](const httplib::Request& r, httplib::Response& res) {
      record(r);
      res.status = 404;
    });
    http.Start();
    Run("got = {}; function Got() return table.concat(got, '|') end");
  }
  void TearDown() override {
    http.Stop();
    NetworkManagerTest::TearDown();
  }
  std::vector<Seen> Requests() {
    std::lock_guard<std::mutex> lock(mutex);
    return requests;
  }
  std::string Url(const char* path) { return http.Url(path); }

  platform::testing::TestHttpServer http;
  std::mutex mutex;
  std::vector<Seen> requests;
};

TEST_F(HttpForLua, GetWithQueryFromCaretLists) {
  struct Case {
    const char* keys;
    const char* values;
    std::string query;
  } cases[] = {
      {"'a^b'", "'1^s3cr3t'", "a=1&b=s3cr3t"},
      {"nil", "nil", ""},
      {"''", "''", ""},
      {"'only'", "'x%20y'", "only=x y"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    requests.clear();
    log.Clear();
    Run("got = {}; net:SendHttpRequest('" + Url("/answer") + "', " + c.keys + ", " + c.values +
        ", function(r) got[#got + 1] = r end, 0)");
    ASSERT_TRUE(Until([&] { return Text("Got()") == "got it"; }));
    auto seen = Requests();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].query, c.query);
    EXPECT_TRUE(log.Contains("SendHttpRequest:" + Url("/answer")));
    EXPECT_FALSE(log.Contains("s3cr3t")) << "request values reach the log";
    EXPECT_FALSE(log.Contains("got it")) << "responses reach the log";
  }
}

TEST_F(HttpForLua, StalledGetGoesOutOnceAsFormPost) {
  // Game time without progress, in frames of 0.1 s: the caller's limit, or 5 s for 0.
  struct Case {
    int timeOut, minFrames, maxFrames;
  } cases[] = {{3, 30, 45}, {0, 50, 65}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.timeOut);
    requests.clear();
    log.Clear();
    Run("got = {}; net:SendHttpRequest('" + Url("/stall") +
        "', 'a^b', '1^s3cr3t', function(r) got[#got + 1] = r end, " + std::to_string(c.timeOut) + ")");
    int frames = 0;
    ASSERT_TRUE(Until([&] {
      ++frames;
      return Requests().size() == 2;
    }));
    EXPECT_GE(frames, c.minFrames);
    EXPECT_LE(frames, c.maxFrames);
    ASSERT_TRUE(Until([&] { return !Text("Got()").empty(); }));
    Until([] { return false; }, 20);
    EXPECT_EQ(Text("Got()"), "posted") << "called once, with the POST's result";
    auto seen = Requests();
    EXPECT_EQ(seen[1].method, "POST");
    EXPECT_EQ(seen[1].path, "/stall");
    EXPECT_EQ(seen[1].body, "a=1&b=s3cr3t");
    EXPECT_EQ(seen[1].contentType, "application/x-www-form-urlencoded");
    EXPECT_TRUE(log.Contains("HttpRequestGet重新请求:" + Url("/stall") + "?<query of 13 bytes>"));
    EXPECT_FALSE(log.Contains("s3cr3t"));
  }
}

TEST_F(HttpForLua, FailedPostGivesEmptyText) {
  Run("net:SendHttpRequest('" + Url("/missing") + "', 'k', 'v', function(r) got[#got + 1] = '[' .. r .. ']' end, 0)");
  ASSERT_TRUE(Until([&] { return !Text("Got()").empty(); }));
  EXPECT_EQ(Text("Got()"), "[]");
  EXPECT_EQ(Requests().size(), 2u);
  EXPECT_TRUE(log.Contains("HttpRequestPost失败:" + Url("/missing")));
  EXPECT_FALSE(log.Contains("k=v"));
}

TEST_F(HttpForLua, JsonPostIsCompactAndTyped) {
  Run("net:SendHttpRequestPost('" + Url("/json") +
      "', '{ \"pilot\" : \"s3cr3t\",\\n \"hp\" : [ 1.5, true ] }', function(r) got[#got + 1] = r end, 0)");
  ASSERT_TRUE(Until([&] { return !Text("Got()").empty(); }));
  EXPECT_EQ(Text("Got()"), R"({"ok":true})");
  auto seen = Requests();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].body, R"({"pilot":"s3cr3t","hp":[1.5,true]})");
  EXPECT_EQ(seen[0].contentType, "application/json");
  EXPECT_FALSE(log.Contains("s3cr3t"));
}

TEST_F(HttpForLua, RefusedBeforeAnythingIsSent) {
  Run("net:SendHttpRequestPost('" + Url("/json") + "', '{not json', function(r) got[#got + 1] = 'called' end, 0)");
  Until([] { return false; }, 30);
  EXPECT_EQ(Text("Got()"), "") << "no callback for data that is not JSON";
  EXPECT_TRUE(log.Contains("is not JSON; nothing is sent"));

  const std::string file = root.Write("local.txt", "a local file");
  Run("net:SendHttpRequest('file://" + file + "', 'a', 'b', function(r) got[#got + 1] = '[' .. r .. ']' end, 0)");
  ASSERT_TRUE(Until([&] { return !Text("Got()").empty(); }));
  EXPECT_EQ(Text("Got()"), "[]") << "a file address is not read";
  EXPECT_TRUE(log.Contains("only http and https addresses are sent"));
  EXPECT_TRUE(Requests().empty());
}

// https with a certificate of the test's own making: refused as it is, and
// accepted once the test trusts it as an authority.
TEST_F(HttpForLua, HttpsNeedsATrustedCertificate) {
  platform::testing::TestCertificate certificate;
  platform::testing::TestHttpServer https(certificate);
  https.server().Get(
      "/secure", [](const httplib::Request&, httplib::Response& res) { res.set_content("secret page", "text/plain"); });
  https.server().Post("/secure",
                      [](const httplib::Request&, httplib::Response& res) { res.set_content("posted", "text/plain"); });
  https.Start();
  const std::string url = https.Url("/secure");

  Run("got = {}; net:SendHttpRequest('" + url + "', '', '', function(r) got[#got + 1] = '[' .. r .. ']' end, 0)");
  ASSERT_TRUE(Until([&] { return !Text("Got()").empty(); }));
  EXPECT_EQ(Text("Got()"), "[]") << "a self-signed certificate is refused";

  platform::WebRequest::SetTrustedAuthorities(certificate.certFile);
  Run("got = {}; net:SendHttpRequest('" + url + "', '', '', function(r) got[#got + 1] = '[' .. r .. ']' end, 0)");
  const bool answered = Until([&] { return !Text("Got()").empty(); });
  https.Stop();
  ASSERT_TRUE(answered);
  EXPECT_EQ(Text("Got()"), "[secret page]");

  // The handler itself: the host must match and the chain must be trusted.
  CertHandler handler;
  platform::CertificateData data;
  data.host = "127.0.0.1";
  EXPECT_FALSE(handler.ValidateCertificate(data)) << "no chain";
}

}  // namespace
