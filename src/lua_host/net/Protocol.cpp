#include "lua_host/net/Protocol.h"

#include "lua_host/net/NetSettings.h"
#include "lua_host/net/PomeloClient.h"
#include "platform/core/Text.h"
#include "settings/Debug.h"

namespace Quellnet {

using platform::JsonData;

namespace {

std::span<const uint8_t> Bytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

std::string Text(const std::vector<uint8_t>& b) { return std::string(b.begin(), b.end()); }

// "code" as a number or a text that converts to 200.
bool IsCode200(const JsonData& code) {
  if (code.is_number_integer() || code.is_number_unsigned()) return code.get<int64_t>() == 200;
  if (code.is_number_float()) return code.get<double>() == 200.0;
  if (code.is_string()) return code.get<std::string>() == "200";
  return false;
}

int Seconds(const JsonData* v) {
  if (v == nullptr || v->is_null()) return 0;
  if (v->is_number()) {
    double d = v->get<double>();
    return d > 0 && d < 2e6 ? static_cast<int>(d) : 0;
  }
  if (v->is_string()) {
    try {
      return std::max(0, std::min(std::stoi(v->get<std::string>()), 2000000));
    } catch (const std::exception&) {
      return 0;
    }
  }
  return 0;
}

const JsonData* Member(const JsonData& o, const char* key) {
  auto it = o.find(key);
  return it == o.end() ? nullptr : &*it;
}

}  // namespace

std::string HandShakeService::RequestBody(const JsonData& user) {
  JsonData sys = JsonData::object();
  sys["version"] = std::string(Version);
  sys["type"] = std::string(Type);
  JsonData body = JsonData::object();
  body["sys"] = std::move(sys);
  body["user"] = user.is_null() ? JsonData::object() : user;
  return platform::ToJson(body);
}

void HandShakeService::request(const JsonData& user, JsonAction callback) {
  callback_ = std::move(callback);
  protocol_->send(PackageType::PKG_HANDSHAKE, Bytes(RequestBody(user)));
}

Protocol::Protocol(PomeloClient& pc, std::shared_ptr<asio::ip::tcp::socket> socket)
    : pc_(pc),
      transporter_(std::make_unique<Transporter>(
          std::move(socket), [this](std::vector<uint8_t> frame) { processMessage(std::move(frame)); },
          [this](const std::string& why) { pc_.onDisconnect(why); }, NetSettings::MaxFrameBytes())),
      handshake_(this) {}

Protocol::~Protocol() { close(); }

std::shared_ptr<MessageProtocol> Protocol::messageProtocol() const {
  std::lock_guard<std::mutex> lock(mpLock_);
  return messageProtocol_;
}

std::shared_ptr<HeartBeatService> Protocol::heartBeatService() const {
  std::lock_guard<std::mutex> lock(mpLock_);
  return heartBeatService_;
}

void Protocol::start(const JsonData& user, JsonAction callback) {
  transporter_->start();
  handshake_.request(user, std::move(callback));
  ProtocolState expected = ProtocolState::start;
  state_.compare_exchange_strong(expected, ProtocolState::handshaking);
}

void Protocol::send(PackageType type) {
  if (state() == ProtocolState::closed) return;
  transporter_->send(PackageProtocol::encode(type));
}

void Protocol::send(PackageType type, std::span<const uint8_t> body) {
  if (state() == ProtocolState::closed) return;
  transporter_->send(PackageProtocol::encode(type, body));
}

void Protocol::send(std::string_view route, uint32_t id, const JsonData& msg) {
  auto mp = messageProtocol();
  if (state() != ProtocolState::working || !mp) return;
  transporter_->send(PackageProtocol::encode(PackageType::PKG_DATA, mp->encode(route, id, msg)));
}

void Protocol::processMessage(std::vector<uint8_t> frame) {
  try {
    Package pkg = PackageProtocol::decode(frame);
    switch (pkg.type) {
      case PackageType::PKG_HANDSHAKE: {
        if (state() != ProtocolState::handshaking) return;
        auto reply = platform::ParseJson(Text(pkg.body));
        if (!reply || !reply->is_object()) throw ProtocolError("the handshake reply is not a JSON object");
        pc_.processHandshakeData(std::move(*reply));
        state_.store(ProtocolState::working);
        return;
      }
      case PackageType::PKG_HEARTBEAT: {
        if (state() != ProtocolState::working) return;
        if (auto hb = heartBeatService()) hb->resetTimeout();
        if (!pkg.body.empty()) pc_.processHeartBeatData(Text(pkg.body));
        return;
      }
      case PackageType::PKG_DATA: {
        if (state() != ProtocolState::working) return;
        if (auto hb = heartBeatService()) hb->resetTimeout();
        auto mp = messageProtocol();
        if (!mp) {
          Debug::LogWarning("[Net] a data package came before the handshake was done; dropped");
          return;
        }
        if (auto msg = mp->decode(pkg.body)) pc_.processMessage(std::move(*msg));
        return;
      }
      case PackageType::PKG_KICK:
        pc_.onDisconnect("the server kicked the connection");
        close();
        return;
      default: return;
    }
  } catch (const std::exception& e) {
    pc_.onDisconnect(std::string("a package from the server cannot be read: ") + e.what());
  }
}

bool Protocol::processHandshakeData(const JsonData& reply) {
  auto fail = [](const std::string& why) {
    Debug::LogError("Handshake error! Please check your handshake config. (" + platform::LogSafe(why) + ")");
    return false;
  };
  const JsonData* code = Member(reply, "code");
  const JsonData* sys = Member(reply, "sys");
  if (code == nullptr || sys == nullptr || !IsCode200(*code)) return fail("no code 200 and sys in the reply");
  if (!sys->is_object()) return fail("\"sys\" is not an object");
  const JsonData empty = JsonData::object();
  const JsonData* dict = Member(*sys, "dict");
  if (dict != nullptr && !dict->is_object()) return fail("\"sys\".\"dict\" is not an object");
  const JsonData* server = &empty;
  const JsonData* client = &empty;
  if (const JsonData* protos = Member(*sys, "protos"); protos != nullptr && !protos->is_null()) {
    if (!protos->is_object()) return fail("\"sys\".\"protos\" is not an object");
    server = Member(*protos, "server");
    client = Member(*protos, "client");
    if (server == nullptr || client == nullptr) return fail("\"sys\".\"protos\" lacks \"server\" or \"client\"");
  }
  const JsonData* user = Member(reply, "user");
  if (user != nullptr && !user->is_object()) return fail("\"user\" is not an object");

  std::shared_ptr<MessageProtocol> mp;
  try {
    mp = std::make_shared<MessageProtocol>(dict ? *dict : empty, *server, *client);
  } catch (const ProtocolError& e) {
    return fail(e.what());
  }
  auto hb = std::make_shared<HeartBeatService>(Seconds(Member(*sys, "heartbeat")) * 1000);
  hb->start();
  {
    std::lock_guard<std::mutex> lock(mpLock_);
    messageProtocol_ = std::move(mp);
    heartBeatService_ = hb;
  }
  send(PackageType::PKG_HANDSHAKE_ACK);
  ProtocolState expected = ProtocolState::handshaking;
  state_.compare_exchange_strong(expected, ProtocolState::working);
  if (user != nullptr) pc_.setServerTime(platform::ToJson(*user));
  handshake_.invokeCallback(user != nullptr ? *user : empty);
  return true;
}

void Protocol::close() {
  state_.store(ProtocolState::closed);
  transporter_->close();
  if (auto hb = heartBeatService()) hb->stop();
}

}  // namespace Quellnet
