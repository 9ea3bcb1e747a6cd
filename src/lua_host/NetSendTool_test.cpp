#include "lua_host/NetSendTool.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "lua_host/NetworkManager.h"
#include "lua_host/net/testing/GameServer.h"
#include "lua_host/testing/LuaHostFixture.h"
#include "platform/gui/ImmediateGui.h"
#include "platform/web/testing/TestHttpServer.h"

using platform::gui::GuiRecorder;

namespace {

// The debug panel over the network manager, at the connector of the demo's
// real game server, with Lua recording the pushes.
class NetSendToolTest : public lua_host_test::LuaHostFixture {
 protected:
  static void SetUpTestSuite() { server = std::make_unique<net_test::GameServer>(net_test::GameServer::Options{1, 0}); }
  static void TearDownTestSuite() { server.reset(); }

  void SetUp() override {
    LuaHostFixture::SetUp();
    ASSERT_TRUE(BuildSettings::Load(root.Write("settings.json", R"({"aeskey": "0123456789abcdef"})")));
    StartLua();
    AppFacade::Instance()->AddManager<Corvane::NetworkManager>(ManagerName::Network);
    tool = platform::GameObject::Create("tools")->AddComponent<NetSendTool>();
    Run(R"lua(
      pushes = {}
      Network = {}
      function Network.ReceivePush(e) pushes[#pushes + 1] = e.evtKey .. " " .. e.arg end
      function Network.ConnectedServer() connected = true end
      function Pushes() return table.concat(pushes, "|") end
    )lua");
  }
  bool Until(const std::function<bool()>& pred) { return platform::testing::RunFramesUntil(*driver, pred, 4000); }
  // One GUI pass with the route and body typed in and "Send" pressed.
  void Press(const std::string& route, const std::string& body) {
    GuiRecorder::Type(0, route);
    GuiRecorder::Type(1, body);
    GuiRecorder::Press("Send");
    GuiRecorder::DrawAll();
  }

  static inline std::unique_ptr<net_test::GameServer> server;
  NetSendTool* tool = nullptr;
};

TEST_F(NetSendToolTest, SendsATypedObjectOnTheTypedRouteAndNothingElse) {
  Run("Corvane.LuaHelper.GetNetManager():InitSocket('127.0.0.1', " + std::to_string(server->gatePort) + ", false)");
  ASSERT_TRUE(Until([&] { return Text("connected") == "true"; }));

  const auto& pass = GuiRecorder::LastPass();
  Press("connector.entryHandler.push", "[1, 2]");
  Press("connector.entryHandler.push", "{\"body\": ");
  EXPECT_TRUE(log.Contains("NetSendTool: the body is not a JSON object (9 bytes); nothing is sent"));
  ASSERT_EQ(pass.size(), 3u);
  EXPECT_EQ(pass[0].width, 100.0f);
  EXPECT_EQ(pass[1].width, 500.0f);
  EXPECT_EQ(pass[0].row, pass[1].row) << "one row of two fields";
  EXPECT_EQ(pass[2].text, "Send");
  EXPECT_EQ(pass[2].height, 50.0f);

  Press("connector.entryHandler.push", R"({"body": {"text": "from the tool"}})");
  EXPECT_EQ(tool->routId, "connector.entryHandler.push");
  ASSERT_TRUE(Until([&] { return Text("Pushes()").find("onNotice") != std::string::npos; })) << Text("Pushes()");
  EXPECT_EQ(Text("Pushes()"), R"(onChat {"text":"from the tool"}|onNotice {"said":{"text":"from the tool"}})")
      << "only the object was sent";
}

TEST_F(NetSendToolTest, WithoutANetworkManagerNothingIsSent) {
  AppFacade::Instance()->RemoveManager(ManagerName::Network);
  driver->Step();
  tool->str_input = "{}";
  tool->routId = "connector.entryHandler.echo";
  EXPECT_NO_THROW(tool->Send());
  EXPECT_TRUE(log.Contains("NetSendTool: no network manager; nothing is sent"));
}

}  // namespace
