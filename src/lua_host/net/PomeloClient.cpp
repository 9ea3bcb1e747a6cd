#include "lua_host/net/PomeloClient.h"

#include <iostream>

#include "lua_host/net/NetSettings.h"
#include "lua_host/net/Protocol.h"
#include "platform/core/Text.h"
#include "settings/Debug.h"

namespace Quellnet {

using platform::JsonData;

const char* NameOf(NetWorkState state) {
  switch (state) {
    case NetWorkState::CLOSED: return "CLOSED";
    case NetWorkState::CONNECTING: return "CONNECTING";
    case NetWorkState::CONNECTED: return "CONNECTED";
    case NetWorkState::DISCONNECTED: return "DISCONNECTED";
    case NetWorkState::TIMEOUT: return "TIMEOUT";
    case NetWorkState::ERROR: return "ERROR";
  }
  return "UNKNOWN";
}

std::shared_ptr<PomeloClient> PomeloClient::Create(bool isAsynCallBack, ScriptBridge bridge) {
  return std::shared_ptr<PomeloClient>(new PomeloClient(isAsynCallBack, std::move(bridge)));
}

PomeloClient::PomeloClient(bool isAsynCallBack, ScriptBridge bridge)
    : eventManager_(std::make_unique<EventManager>()), isAsynCallBack_(isAsynCallBack), bridge_(std::move(bridge)) {
  work_.emplace(asio::make_work_guard(io_));
  ioThread_ = std::thread([this] {
    for (;;) {
      try {
        io_.run();
        return;
      } catch (const std::exception& e) {
        Debug::LogError("[Net] socket thread: " + platform::LogSafe(e.what()));
      }
    }
  });
}

PomeloClient::~PomeloClient() {
  Dispose(true);
  work_.reset();
  io_.stop();
  if (ioThread_.joinable()) ioThread_.join();
  std::lock_guard<std::recursive_mutex> lock(guard_);
  protocol_.reset();
  if (socket_) {
    asio::error_code ec;
    socket_->close(ec);
  }
}

int PomeloClient::AddNetWorkStateListener(StateListener listener) {
  std::lock_guard<std::recursive_mutex> lock(guard_);
  listeners_[nextListener_] = std::move(listener);
  return nextListener_++;
}

void PomeloClient::RemoveNetWorkStateListener(int id) {
  std::lock_guard<std::recursive_mutex> lock(guard_);
  listeners_.erase(id);
}

void PomeloClient::initClient(const std::string& host, int port, Action callback, Action failCallback) {
  {
    std::lock_guard<std::mutex> lock(timeoutMutex_);
    connectSignalled_ = false;
    connectReported_ = false;
  }
  {
    std::lock_guard<std::recursive_mutex> lock(guard_);
    eventManager_ = std::make_unique<EventManager>();
  }
  NetWorkChanged(NetWorkState::CONNECTING);

  auto failNow = [&](const std::string& why) {
    Debug::LogError("initClient Fail " + platform::LogSafe(why));
    Dispose();
    NetWorkChanged(NetWorkState::DISCONNECTED);
    if (failCallback) failCallback();
  };
  std::string why;
  if (!NetSettings::AesKey(&why)) return failNow(why);
  if (port <= 0 || port > 65535) return failNow("the port " + std::to_string(port) + " is not 1 to 65535");

  asio::ip::tcp::endpoint endpoint;
  std::shared_ptr<asio::ip::tcp::socket> sock;
  try {
    asio::error_code literal;
    auto address = asio::ip::make_address(host, literal);
    if (!literal) {
      endpoint = {address, static_cast<uint16_t>(port)};
      Debug::Log("[Net] " + platform::LogSafe(host) + " is an address");
    } else {
      asio::ip::tcp::resolver resolver(io_);
      auto results = resolver.resolve(host, std::to_string(port));
      bool first = true;
      for (const auto& r : results) {
        Debug::Log("[Net] " + platform::LogSafe(host) + " resolves to " + r.endpoint().address().to_string());
        if (first) endpoint = r.endpoint();
        first = false;
      }
      if (first) return failNow("the host " + host + " has no address");
    }
    Debug::Log(endpoint.address().is_v6() ? "Connect InterNetworkV6" : "Connect InterNetwork");
    sock = std::make_shared<asio::ip::tcp::socket>(io_);
    sock->open(endpoint.protocol());
  } catch (const asio::system_error& e) {
    return failNow(e.what());
  }
  {
    std::lock_guard<std::recursive_mutex> lock(guard_);
    socket_ = sock;
  }

  asio::post(io_, [this, sock, endpoint, callback, failCallback] {
    sock->async_connect(endpoint, [this, sock, callback, failCallback](const asio::error_code& ec) {
      bool reported = false;
      if (!disposed()) {
        if (!ec) {
          // Requests are small and wait for their answers: no Nagle delay.
          asio::error_code ignored;
          sock->set_option(asio::ip::tcp::no_delay(true), ignored);
          auto protocol = std::make_shared<Protocol>(*this, sock);
          {
            std::lock_guard<std::recursive_mutex> lock(guard_);
            protocol_ = protocol;
          }
          NetWorkChanged(NetWorkState::CONNECTED);
          if (callback) Enqueue(callback);
        } else {
          Debug::LogError("BeginConnect Fail " + ec.message());
          Dispose();
          NetWorkChanged(NetWorkState::DISCONNECTED);
          if (failCallback) Enqueue(failCallback);
        }
        reported = true;
      }
      {
        std::lock_guard<std::mutex> lock(timeoutMutex_);
        connectSignalled_ = true;
        connectReported_ = reported;
      }
      timeoutEvent_.notify_all();
    });
  });

  std::unique_lock<std::mutex> lock(timeoutMutex_);
  if (!timeoutEvent_.wait_for(lock, std::chrono::milliseconds(timeoutMSec), [this] { return connectSignalled_; }))
    return;  // still CONNECTING; a later completion reports through poll
  const NetWorkState s = netWorkState();
  const bool reported = connectReported_;
  lock.unlock();
  // The connect callback has reported a failure already: the attempt is over
  // once, not twice.
  if (s != NetWorkState::CONNECTED && s != NetWorkState::ERROR && !reported) {
    Dispose();
    NetWorkChanged(NetWorkState::DISCONNECTED);
  }
}

bool PomeloClient::connect() { return connect(JsonData::object(), JsonAction{}); }
bool PomeloClient::connect(const JsonData& user) { return connect(user, JsonAction{}); }
bool PomeloClient::connect(JsonAction handshakeCallback) {
  return connect(JsonData::object(), std::move(handshakeCallback));
}

bool PomeloClient::connect(const JsonData& user, JsonAction handshakeCallback) {
  try {
    std::shared_ptr<Protocol> p;
    {
      std::lock_guard<std::recursive_mutex> lock(guard_);
      p = protocol_;
    }
    if (!p || disposed()) throw std::runtime_error("connect: there is no connection to shake hands on");
    p->start(user, std::move(handshakeCallback));
    return true;
  } catch (const std::exception& e) {
    std::cout << e.what() << std::endl;
    return false;
  }
}

void PomeloClient::request(std::string_view route, JsonAction action) { request(route, emptyMsg_, std::move(action)); }

void PomeloClient::request(std::string_view route, const JsonData& msg, JsonAction action) {
  std::lock_guard<std::recursive_mutex> lock(guard_);
  if (!protocol_) return;
  if (reqId == 0 || reqId >= 0x80000000u) reqId = 1;
  eventManager_->AddCallBack(reqId, msg, std::move(action));
  try {
    protocol_->send(route, reqId, msg);
  } catch (...) {
    eventManager_->RemoveCallBack(reqId);
    throw;
  }
  ++reqId;
}

void PomeloClient::notify(std::string_view route, const JsonData& msg) {
  std::lock_guard<std::recursive_mutex> lock(guard_);
  if (protocol_) protocol_->send(route, 0, msg);
}

void PomeloClient::on(const std::string& eventName, JsonAction action) {
  std::lock_guard<std::recursive_mutex> lock(guard_);
  eventManager_->AddOnEvent(eventName, std::move(action));
}

void PomeloClient::poll() {
  auto self = shared_from_this();  // a callback may drop the last outside reference
  std::lock_guard<std::recursive_mutex> lock(guard_);
  while (!msgQueue_.empty()) {
    Item item = std::move(msgQueue_.front());
    msgQueue_.pop_front();
    Deliver(item);
  }
  if (handshakeArg_) {
    JsonData reply = std::move(*handshakeArg_);
    handshakeArg_.reset();
    if (protocol_ && !disposed() && !protocol_->processHandshakeData(reply)) {
      Dispose();
      NetWorkChanged(NetWorkState::DISCONNECTED);
    }
  }
  if (heartBeatArg_) {
    std::string text = std::move(*heartBeatArg_);
    heartBeatArg_.reset();
    setServerTime(text);
  }
  if (protocol_ && !disposed()) {
    auto hb = protocol_->heartBeatService();
    if (hb && hb->takeDue()) sendHeartBeat();
  }
}

void PomeloClient::sendHeartBeat() {
  auto hb = protocol_->heartBeatService();
  if (hb->computeTimeout() > 2 * hb->interval) {
    Debug::LogWarning("[Net] nothing from the server for " + std::to_string(hb->timeout) + " ms (heartbeat every " +
                      std::to_string(hb->interval) + " ms); closing the connection");
    Dispose();
    NetWorkChanged(NetWorkState::DISCONNECTED);
    return;
  }
  std::string body;
  if (auto args = heartBeatBody()) body = platform::ToJson(*args);
  protocol_->send(PackageType::PKG_HEARTBEAT,
                  std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(body.data()), body.size()));
}

void PomeloClient::disconnect() {
  Dispose();
  NetWorkChanged(NetWorkState::DISCONNECTED);
}

void PomeloClient::Dispose() { Dispose(true); }

void PomeloClient::Dispose(bool disposing) {
  if (disposing) DisposeNow();
}

bool PomeloClient::DisposeNow() {
  if (disposed_.exchange(true)) return false;
  std::shared_ptr<Protocol> p;
  {
    std::lock_guard<std::recursive_mutex> lock(guard_);
    p = protocol_;
    eventManager_->Dispose();
  }
  if (p) p->close();
  CloseSocket();
  return true;
}

void PomeloClient::CloseSocket() {
  std::shared_ptr<asio::ip::tcp::socket> sock;
  {
    std::lock_guard<std::recursive_mutex> lock(guard_);
    sock = socket_;
  }
  if (!sock) return;
  auto close = [sock] {
    asio::error_code ec;
    sock->shutdown(asio::ip::tcp::socket::shutdown_both, ec);  // a failing shutdown still closes
    sock->close(ec);
  };
  if (OnSocketThread())
    close();
  else
    asio::post(io_, close);
}

void PomeloClient::NetWorkChanged(NetWorkState state) {
  netWorkState_.store(state);
  if (OnSocketThread())
    Enqueue(state);
  else
    NotifyListeners(state);
}

void PomeloClient::NotifyListeners(NetWorkState state) {
  std::map<int, StateListener> listeners;
  {
    std::lock_guard<std::recursive_mutex> lock(guard_);
    listeners = listeners_;
  }
  for (auto& [id, l] : listeners) l(state);
}

void PomeloClient::Enqueue(Item item) {
  std::lock_guard<std::recursive_mutex> lock(guard_);
  msgQueue_.push_back(std::move(item));
}

void PomeloClient::Deliver(Item& item) {
  if (auto* m = std::get_if<Message>(&item)) {
    eventCallBack(*m);
  } else if (auto* s = std::get_if<NetWorkState>(&item)) {
    NotifyListeners(*s);
  } else if (auto* a = std::get_if<Action>(&item)) {
    (*a)();
  }
}

void PomeloClient::eventCallBack(const Message& msg) {
  if (msg.type == MessageType::MSG_RESPONSE) {
    eventManager_->InvokeCallBack(msg.id, msg.route, msg.strData);
  } else if (msg.type == MessageType::MSG_PUSH) {
    eventManager_->InvokeOnEvent(msg.route, msg.strData);
    if (bridge_.receivePush) bridge_.receivePush(NetEventArgs(msg.route, msg.strData));
  }
}

void PomeloClient::processMessage(Message msg) {
  // Queued whatever isAsynCallBack says: handing a message over on the socket
  // thread would run callbacks and Lua off the main thread.
  (void)isAsynCallBack_;
  Enqueue(std::move(msg));
}

void PomeloClient::processHandshakeData(JsonData reply) {
  std::lock_guard<std::recursive_mutex> lock(guard_);
  handshakeArg_ = std::move(reply);
}

void PomeloClient::processHeartBeatData(std::string text) {
  std::lock_guard<std::recursive_mutex> lock(guard_);
  heartBeatArg_ = std::move(text);  // a newer text replaces one not yet delivered
}

void PomeloClient::onDisconnect(const std::string& why) {
  if (!DisposeNow()) return;
  Debug::LogWarning("[Net] connection ended: " + platform::LogSafe(why));
  NetWorkChanged(NetWorkState::DISCONNECTED);
}

std::optional<JsonData> PomeloClient::heartBeatBody() {
  if (!bridge_.heartBeatArgs) return std::nullopt;
  auto body = bridge_.heartBeatArgs();
  if (body && body->is_object()) return body;
  return std::nullopt;
}

void PomeloClient::setServerTime(const std::string& text) {
  if (bridge_.setServerTime) bridge_.setServerTime(text);
}

}  // namespace Quellnet
