#include <optional>

#include "lua_host/LuaBindings.h"
#include "lua_host/NetworkManager.h"
#include "lua_host/net/LuaBindings.h"
#include "platform/lua/Bind.h"

namespace lua = platform::lua;
using Corvane::NetworkManager;
using platform::JsonData;

namespace {
using Json = std::shared_ptr<JsonData>;
using net_lua::Adapt;
using net_lua::Body;
using net_lua::LuaJsonAction;
}  // namespace

void lua_host_lua::BindNetworkManager(lua::LuaState& s) {
  // The HTTP routines themselves (HttpRequestGet, HttpRequestPost,
  // OrbisHttpRequestPost) are native routines, which have no Lua form;
  // SendHttpRequest and SendHttpRequestPost start them.
  using N = NetworkManager;
  using Text = std::optional<std::string>;
  lua::Class<N>(s, "Corvane.NetworkManager")
      .Method("CreatePC", &N::CreatePC)
      .Method(
          "InitSocket", [](N& n, const std::string& host, int port, bool ignore) { n.InitSocket(host, port, ignore); },
          lua::Defaults(false))
      .Method("EnterConectServer", &N::EnterConectServer)
      .Method("CancelQueryEntry", &N::CancelQueryEntry)
      .Method("testSendMgs", &N::testSendMgs)
      .Method("request", [](N& n, const std::string& route, LuaJsonAction f) { n.request(route, Adapt(std::move(f))); })
      .Method("request", [](N& n, const std::string& route, Json msg,
                            LuaJsonAction f) { n.request(route, Body(msg), Adapt(std::move(f))); })
      .Method("request_lua", [](N& n, const std::string& route, Json msg,
                                lua::LuaFunction f) { n.request_lua(route, Body(msg), std::move(f)); })
      .Method("notify", [](N& n, const std::string& route, Json msg) { n.notify(route, Body(msg)); })
      .Method("on", [](N& n, const std::string& route, LuaJsonAction f) { n.on(route, Adapt(std::move(f))); })
      .Method("Disconnect", &N::Disconnect)
      .Method("RegistServerPush", &N::RegistServerPush)
      .Method(
          "SendHttpRequest",
          [](N& n, const std::string& url, Text keys, Text values, lua::LuaFunction f, int timeOut) {
            n.SendHttpRequest(url, keys.value_or(""), values.value_or(""), std::move(f), timeOut);
          },
          lua::Defaults(0))
      .Method(
          "SendHttpRequestPost",
          [](N& n, const std::string& url, const std::string& data, lua::LuaFunction f, int timeOut) {
            n.SendHttpRequestPost(url, data, std::move(f), timeOut);
          },
          lua::Defaults(0))
      .Method("SaveLoginDataToLocal", &N::SaveLoginDataToLocal)
      // Borrowed: the manager owns its client, and a replaced or dropped one
      // reads as destroyed in Lua.
      .ReadOnly("pClient", [](const N& n) { return std::weak_ptr<Quellnet::PomeloClient>(n.pClient); })
      .Field("InitSocketFail", &N::InitSocketFail)
      .Field("ConnectedServerFail", &N::ConnectedServerFail);
}
