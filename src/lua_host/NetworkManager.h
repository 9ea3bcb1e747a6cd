#pragma once
// The manager through which the Lua game reaches its servers: the current
// game-server client and the login road (gate entry query, login queue,
// connector), the forwarding of requests, notifies and push handlers, the
// per-frame poll, and HTTP for Lua (GET falling back to a form POST, form
// POST, JSON POST) with a stall timer. Main thread only.
//
// Request values, POST bodies, responses and passwords are never logged:
// addresses and lengths only.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "lua_host/Managers.h"
#include "lua_host/net/PomeloClient.h"
#include "platform/core/Routine.h"
#include "platform/json/Json.h"
#include "platform/lua/LuaState.h"
#include "platform/web/CertificateHandler.h"

namespace platform {
class WebRequest;
}

namespace Corvane {

// The certificate check of every GET of HTTP for Lua: the platform's
// standard validation (a chain to a trusted root, the requested host name,
// the validity periods), nothing looser.
class CertHandler : public platform::CertificateHandler {
 public:
  [[nodiscard]] bool ValidateCertificate(const platform::CertificateData& certificateData) override;
};

class NetworkManager : public Manager {
 public:
  using RequestCommonAuthCallback = std::function<void(const std::string&)>;

  std::shared_ptr<Quellnet::PomeloClient> pClient;
  std::function<void()> InitSocketFail;       // the gate connection failed; Lua sets it
  std::function<void()> ConnectedServerFail;  // Lua may set it; nothing calls it

  // A client for queued delivery whose state changes go to Lua
  // "Network.ConnectStateChanged"; not stored.
  std::shared_ptr<Quellnet::PomeloClient> CreatePC();
  // The gate: connect, shake hands, then the gate entry query.
  void InitSocket(const std::string& host, int port, bool ignoreQuery = false);
  void EnterConectServer(const std::string& host, int port);
  void CancelQueryEntry();
  void testSendMgs(const std::string& message);
  void request(std::string_view route, Quellnet::JsonAction action);
  void request(std::string_view route, const platform::JsonData& msg, Quellnet::JsonAction action);
  // The reply object goes to func (nothing when func is nil).
  void request_lua(std::string_view route, const platform::JsonData& msg, platform::lua::LuaFunction func);
  void notify(std::string_view route, const platform::JsonData& msg);
  void on(const std::string& route, Quellnet::JsonAction action);
  void Disconnect();
  void RegistServerPush() {}

  // HTTP for Lua. keys and values are split at "^" (already URL-encoded);
  // timeOut in seconds, 5 when 0 or less. func gets the response text, ""
  // after a failed POST. Only http and https addresses are sent.
  void SendHttpRequest(const std::string& url, const std::string& keys, const std::string& values,
                       platform::lua::LuaFunction func, int timeOut);
  void SendHttpRequestPost(const std::string& url, const std::string& data, platform::lua::LuaFunction func,
                           int timeOut);
  platform::Routine HttpRequestGet(std::string url, std::vector<std::string> keys, std::vector<std::string> values,
                                   RequestCommonAuthCallback callback, int timeout);
  platform::Routine HttpRequestPost(std::string url, std::vector<std::string> keys, std::vector<std::string> values,
                                    RequestCommonAuthCallback callback, int timeout);
  platform::Routine OrbisHttpRequestPost(std::string url, std::string data, RequestCommonAuthCallback callback,
                                         int timeout);

  // The name under "LoginName" in the preferences, the password under
  // "LoginPsw" in the secure credential store (never in clear).
  void SaveLoginDataToLocal(const std::string& name, const std::string& psw);

  void Update() override;
  void OnDestroy() override;

 private:
  void OnQueryEntry(const platform::JsonData& reply);
  RequestCommonAuthCallback LuaCallback(platform::lua::LuaFunction func);
};

}  // namespace Corvane
