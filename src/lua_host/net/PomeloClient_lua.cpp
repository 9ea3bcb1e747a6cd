// A client as Lua gets it from NetworkManager:CreatePC(): its connection
// calls, with JSON objects for bodies and Lua functions for callbacks. Lua
// makes none itself (the network manager owns the connection's life).

#include "lua_host/net/LuaBindings.h"
#include "lua_host/net/PomeloClient.h"
#include "platform/lua/Bind.h"

namespace lua = platform::lua;
using platform::JsonData;
using Quellnet::PomeloClient;

namespace {
using Json = std::shared_ptr<JsonData>;
}  // namespace

Quellnet::JsonAction net_lua::Adapt(LuaJsonAction f) {
  if (!f) return {};
  return [f = std::move(f)](const JsonData& d) { f(std::make_shared<JsonData>(d)); };
}

const JsonData& net_lua::Body(const Json& msg) {
  static const JsonData empty = JsonData::object();
  return msg ? *msg : empty;
}

void net_lua::BindPomeloClient(lua::LuaState& s) {
  using Quellnet::NetWorkState;
  lua::Enum<NetWorkState>(s, "Quellnet.NetWorkState",
                          {{"CLOSED", NetWorkState::CLOSED},
                           {"CONNECTING", NetWorkState::CONNECTING},
                           {"CONNECTED", NetWorkState::CONNECTED},
                           {"DISCONNECTED", NetWorkState::DISCONNECTED},
                           {"TIMEOUT", NetWorkState::TIMEOUT},
                           {"ERROR", NetWorkState::ERROR}});
  using P = PomeloClient;
  lua::Class<P>(s, "Quellnet.PomeloClient")
      .Method(
          "initClient",
          [](P& c, const std::string& host, int port, std::function<void()> ok, std::function<void()> fail) {
            c.initClient(host, port, std::move(ok), std::move(fail));
          },
          lua::Defaults(std::function<void()>{}, std::function<void()>{}))
      .Method("connect", [](P& c) { return c.connect(); })
      .Method("connect", [](P& c, LuaJsonAction cb) { return c.connect(Adapt(std::move(cb))); })
      .Method("connect", [](P& c, Json user, LuaJsonAction cb) { return c.connect(Body(user), Adapt(std::move(cb))); })
      .Method("request",
              [](P& c, const std::string& route, LuaJsonAction cb) { c.request(route, Adapt(std::move(cb))); })
      .Method("request", [](P& c, const std::string& route, Json msg,
                            LuaJsonAction cb) { c.request(route, Body(msg), Adapt(std::move(cb))); })
      .Method("notify", [](P& c, const std::string& route, Json msg) { c.notify(route, Body(msg)); })
      .Method("on", [](P& c, const std::string& route, LuaJsonAction cb) { c.on(route, Adapt(std::move(cb))); })
      .Method("poll", &P::poll)
      .Method("disconnect", &P::disconnect)
      .Method("Dispose", [](P& c) { c.Dispose(); })
      .Property("netWorkState", &P::netWorkState);
}

void RegisterNetLua() {
  lua::Registry::AddOnce({net_lua::BindJsonData, net_lua::BindNetEventArgs, net_lua::BindPomeloClient});
}
