#include "lua_host/NetworkManager.h"

#include <cctype>

#include "engine_utils/LocalVarManager.h"
#include "lua_host/Util.h"
#include "lua_host/net/LuaBindings.h"
#include "platform/core/Text.h"
#include "platform/core/Time.h"
#include "platform/web/WebRequest.h"
#include "settings/Debug.h"
#include "settings/LogUtils.h"

namespace Corvane {

using platform::JsonData;
using Quellnet::PomeloClient;

namespace {

constexpr std::string_view kPrefix = "[NetworkManager] ";
constexpr double kDefaultStallSeconds = 5;

bool IsCode200(const JsonData* code) {
  if (code == nullptr) return false;
  if (code->is_number()) return code->get<double>() == 200.0;
  if (code->is_string()) return code->get<std::string>() == "200";
  return false;
}

int ToInt(const JsonData& v, const char* what) {
  if (v.is_number()) return static_cast<int>(v.get<double>());
  if (v.is_string()) return std::stoi(v.get<std::string>());
  throw std::runtime_error(std::string("the gate reply's \"") + what + "\" is not a number");
}

std::vector<std::string> SplitCaret(const std::string& text) {
  std::vector<std::string> out;
  if (text.empty()) return out;
  size_t start = 0;
  for (;;) {
    size_t at = text.find('^', start);
    out.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return out;
    start = at + 1;
  }
}

bool IsWebAddress(const std::string& url) {
  std::string head = url.substr(0, 8);
  for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return head.starts_with("http://") || head.starts_with("https://");
}

// Shown in place of the address when it carries a query: the query holds
// the request's values.
std::string Shown(const std::string& base, size_t queryBytes) {
  return queryBytes == 0 ? base : base + "?<query of " + std::to_string(queryBytes) + " bytes>";
}

// Vexor::Tools::OrbisNetError's report, with the address shown without its
// query and the error (a status line or curl's text) as outside text.
bool Failed(const platform::WebRequest& r, const std::string& shown) {
  if (r.responseCode() == 404) {
    Debug::LogErrorFormat("地址不存在 URL={0},responseCode={1},error={2},method={3}", shown, r.responseCode(),
                          platform::LogSafe(r.error()), r.method());
    return true;
  }
  if (r.isNetworkError()) {
    Debug::LogErrorFormat("网络错误请检查网络连接 URL={0},responseCode={1},error={2},method={3}", shown,
                          r.responseCode(), platform::LogSafe(r.error()), r.method());
    return true;
  }
  return !r.isDone() || r.downloadProgress() < 1;
}

// Waits until the request is done or failed at network level, or its
// progress has stood still for the stall limit of game time.
platform::Routine WaitWithStall(std::shared_ptr<platform::WebRequest> r, int timeout) {
  const double limit = timeout > 0 ? timeout : kDefaultStallSeconds;
  double requestTime = platform::Time::time();
  float lastPro = 0;
  while (!r->isDone() && !r->isNetworkError()) {
    const double now = platform::Time::time();
    if (r->downloadProgress() != lastPro) {
      requestTime = now;
      lastPro = r->downloadProgress();
    } else if (now - requestTime >= limit) {
      break;
    }
    co_await platform::NextFrame{};
  }
}

void Release(platform::WebRequest& r) {
  r.Abort();
  r.Dispose();
}

}  // namespace

bool CertHandler::ValidateCertificate(const platform::CertificateData& certificateData) {
  return PassesStandardValidation(certificateData);
}

std::shared_ptr<PomeloClient> NetworkManager::CreatePC() {
  Quellnet::ScriptBridge bridge;
  bridge.receivePush = [](const Quellnet::NetEventArgs& e) {
    Util::CallMethod("Network", "ReceivePush", std::make_shared<Quellnet::NetEventArgs>(e));
  };
  bridge.heartBeatArgs = []() -> std::optional<JsonData> {
    platform::lua::LuaValue v = Util::CallMethodResult("TimeUtil", "GetHeartBeatArgs");
    if (auto* ref = std::get_if<platform::lua::LuaRef>(&v))
      if (auto json = net_lua::JsonDataOf(*ref)) return *json;
    return std::nullopt;
  };
  bridge.setServerTime = [](const std::string& text) { Util::CallMethod("TimeUtil", "SetServerTime", text); };
  auto pc = PomeloClient::Create(false, std::move(bridge));
  pc->AddNetWorkStateListener([](Quellnet::NetWorkState s) {
    Util::CallMethod("Network", "ConnectStateChanged", std::string(Quellnet::NameOf(s)));
  });
  return pc;
}

void NetworkManager::InitSocket(const std::string& host, int port, bool /*ignoreQuery: the query always follows*/) {
  Debug::LogWarning(std::string(kPrefix) + "InitSocket:" + platform::LogSafe(host) + "," + std::to_string(port));
  Util::CallMethod("Network", "InitConnect");
  Disconnect();
  pClient = CreatePC();
  std::weak_ptr<PomeloClient> weak = pClient;
  pClient->initClient(
      host, port,
      [this, weak] {
        auto pc = weak.lock();
        if (!pc) return;
        pc->connect([this, weak](const JsonData&) {
          auto gate = weak.lock();
          if (!gate) return;
          gate->request("gate.gateHandler.queryEntry", JsonData::object({{"uid", 1}}),
                        [this](const JsonData& reply) { OnQueryEntry(reply); });
        });
      },
      [this] {
        if (InitSocketFail) InitSocketFail();
      });
}

void NetworkManager::OnQueryEntry(const JsonData& reply) {
  Debug::LogWarning("onQuery");
  auto arg = platform::ParseJson(reply.value("arg", std::string()));
  if (!arg || !arg->is_object()) throw std::runtime_error("the gate reply is not a JSON object");
  const JsonData& a = *arg;
  if (!IsCode200(a.contains("code") ? &a["code"] : nullptr)) return;
  if (!a.contains("preNum")) throw std::runtime_error("the gate reply has no \"preNum\"");
  const int preNum = ToInt(a["preNum"], "preNum");
  if (preNum > 0) {
    Util::CallMethod("LoginCtrl", "QueueupHandle", preNum);
    return;
  }
  if (!a.contains("host") || !a["host"].is_string()) throw std::runtime_error("the gate reply's \"host\" is not text");
  if (!a.contains("port")) throw std::runtime_error("the gate reply has no \"port\"");
  EnterConectServer(a["host"].get<std::string>(), ToInt(a["port"], "port"));
}

void NetworkManager::EnterConectServer(const std::string& host, int port) {
  Disconnect();
  Debug::LogWarning(std::string(kPrefix) + "startConnect:" + platform::LogSafe(host) + "," + std::to_string(port));
  Util::CallMethod("Network", "StartConnectServer", host, port);
  pClient = CreatePC();
  std::weak_ptr<PomeloClient> weak = pClient;
  pClient->initClient(host, port, [weak, host, port] {
    if (auto pc = weak.lock())
      pc->connect([host, port](const JsonData& user) {
        Util::CallMethod("Network", "ConnectedServer", host, port, platform::ToJson(user));
      });
  });
}

void NetworkManager::CancelQueryEntry() {
  if (pClient) pClient->notify("gate.gateHandler.cancelQueryEntry", JsonData::object());
}

void NetworkManager::testSendMgs(const std::string& message) {
  if (pClient) pClient->notify("chat.chatHandler.send", JsonData::object({{"content", message}, {"target", "*"}}));
}

void NetworkManager::request(std::string_view route, Quellnet::JsonAction action) {
  if (pClient) pClient->request(route, std::move(action));
}

void NetworkManager::request(std::string_view route, const JsonData& msg, Quellnet::JsonAction action) {
  if (pClient) pClient->request(route, msg, std::move(action));
}

void NetworkManager::request_lua(std::string_view route, const JsonData& msg, platform::lua::LuaFunction func) {
  if (!pClient) return;
  pClient->request(route, msg, [func = std::move(func)](const JsonData& reply) {
    if (func.valid()) func.Call(std::make_shared<JsonData>(reply));
  });
}

void NetworkManager::notify(std::string_view route, const JsonData& msg) {
  if (pClient) pClient->notify(route, msg);
}

void NetworkManager::on(const std::string& route, Quellnet::JsonAction action) {
  if (pClient) pClient->on(route, std::move(action));
}

void NetworkManager::Disconnect() {
  if (!pClient) return;
  auto old = std::move(pClient);
  pClient.reset();
  old->disconnect();
}

void NetworkManager::Update() {
  // Held for the poll: its callbacks may replace pClient.
  if (auto pc = pClient) pc->poll();
}

void NetworkManager::OnDestroy() { Disconnect(); }

void NetworkManager::SaveLoginDataToLocal(const std::string& name, const std::string& psw) {
  com::engine::LocalVarManager::SetString(com::engine::LocalVarConst::LoginName, name);
  com::engine::LocalVarManager::SetString(com::engine::LocalVarConst::LoginPsw, psw);
}

// ---- HTTP for Lua

NetworkManager::RequestCommonAuthCallback NetworkManager::LuaCallback(platform::lua::LuaFunction func) {
  return [func = std::move(func)](const std::string& result) {
    LogUtils::Log("HttpRequest:<" + std::to_string(result.size()) + " bytes>");
    if (func.valid()) func.Call(result);
  };
}

void NetworkManager::SendHttpRequest(const std::string& url, const std::string& keys, const std::string& values,
                                     platform::lua::LuaFunction func, int timeOut) {
  LogUtils::Log("SendHttpRequest:" + platform::LogSafe(url) + ",<values of " + std::to_string(values.size()) +
                " bytes>");
  StartCoroutine(HttpRequestGet(url, SplitCaret(keys), SplitCaret(values), LuaCallback(std::move(func)), timeOut));
}

void NetworkManager::SendHttpRequestPost(const std::string& url, const std::string& data,
                                         platform::lua::LuaFunction func, int timeOut) {
  LogUtils::Log("SendHttpRequestPost:" + platform::LogSafe(url) + ",<data of " + std::to_string(data.size()) +
                " bytes>");
  StartCoroutine(OrbisHttpRequestPost(url, data, LuaCallback(std::move(func)), timeOut));
}

platform::Routine NetworkManager::HttpRequestGet(std::string url, std::vector<std::string> keys,
                                                 std::vector<std::string> values, RequestCommonAuthCallback callback,
                                                 int timeout) {
  std::string address = url;
  const size_t pairs = std::min(keys.size(), values.size());
  for (size_t i = 0; i < pairs; ++i) address += (i == 0 ? "?" : "&") + keys[i] + "=" + values[i];
  const std::string shown = Shown(platform::LogSafe(url), address.size() - url.size());
  Debug::Log("url:" + shown);
  if (IsWebAddress(url)) {
    auto r = platform::WebRequest::Get(address, platform::WebRequest::Origin::Outside);
    r->SetCertificateHandler(std::make_shared<CertHandler>());
    r->Send();
    co_await WaitWithStall(r, timeout);
    if (!Failed(*r, shown)) {
      std::string text = r->data();
      Release(*r);
      co_await platform::NextFrame{};
      if (callback) callback(text);
      co_return;
    }
    Release(*r);
  } else {
    Debug::LogError("HttpRequestGet: only http and https addresses are sent, not " + platform::LogSafe(url));
  }
  co_await platform::WaitForSeconds{0.2};
  Debug::LogWarning("HttpRequestGet重新请求:" + shown);
  StartCoroutine(HttpRequestPost(std::move(url), std::move(keys), std::move(values), std::move(callback), timeout));
}

platform::Routine NetworkManager::HttpRequestPost(std::string url, std::vector<std::string> keys,
                                                  std::vector<std::string> values, RequestCommonAuthCallback callback,
                                                  int timeout) {
  std::string result;
  if (IsWebAddress(url)) {
    platform::WebRequest::Fields fields;
    for (size_t i = 0; i < std::min(keys.size(), values.size()); ++i) fields.emplace_back(keys[i], values[i]);
    auto r = platform::WebRequest::PostForm(url, fields, platform::WebRequest::Origin::Outside);
    r->Send();
    co_await WaitWithStall(r, timeout);
    if (!Failed(*r, platform::LogSafe(url)))
      result = r->data();
    else
      Debug::LogWarning("HttpRequestPost失败:" + platform::LogSafe(url));
    Release(*r);
  } else {
    Debug::LogError("HttpRequestPost: only http and https addresses are sent, not " + platform::LogSafe(url));
  }
  co_await platform::NextFrame{};
  if (callback) callback(result);
}

platform::Routine NetworkManager::OrbisHttpRequestPost(std::string url, std::string data,
                                                       RequestCommonAuthCallback callback, int timeout) {
  Debug::LogWarning("上报信息：<" + std::to_string(data.size()) + " bytes>");
  platform::Result<JsonData> json = platform::ParseJson(data);
  if (!json) {
    Debug::LogError("OrbisHttpRequestPost: the data for " + platform::LogSafe(url) + " is not JSON; nothing is sent");
    co_return;
  }
  std::string result;
  if (IsWebAddress(url)) {
    auto r = platform::WebRequest::Post(url, platform::ToJson(*json), "application/json",
                                        platform::WebRequest::Origin::Outside);
    r->Send();
    co_await WaitWithStall(r, timeout);
    if (!Failed(*r, platform::LogSafe(url)))
      result = r->data();
    else
      Debug::LogWarning("HttpRequestPost失败:" + platform::LogSafe(url));
    Release(*r);
  } else {
    Debug::LogError("OrbisHttpRequestPost: only http and https addresses are sent, not " + platform::LogSafe(url));
  }
  co_await platform::NextFrame{};
  if (callback) callback(result);
}

}  // namespace Corvane
