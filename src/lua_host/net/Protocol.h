#pragma once
// The protocol state of one connected socket: the handshake, the decoding
// of every received frame (socket thread) and the sending of packages.

#include <atomic>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lua_host/net/EventManager.h"
#include "lua_host/net/HandShakeService.h"
#include "lua_host/net/HeartBeatService.h"
#include "lua_host/net/MessageProtocol.h"
#include "lua_host/net/Package.h"
#include "lua_host/net/Transporter.h"

namespace Quellnet {

class PomeloClient;

enum class ProtocolState { start = 1, handshaking = 2, working = 3, closed = 4 };

class Protocol {
 public:
  Protocol(PomeloClient& pc, std::shared_ptr<asio::ip::tcp::socket> socket);
  ~Protocol();

  // Starts reading and sends the handshake (main thread).
  void start(const platform::JsonData& user, JsonAction callback);
  void send(PackageType type);
  void send(PackageType type, std::span<const uint8_t> body);
  // A request (id not 0) or notify, sent only while working with the
  // handshake reply processed; otherwise dropped.
  void send(std::string_view route, uint32_t id, const platform::JsonData& msg);

  // Socket thread: one whole frame.
  void processMessage(std::vector<uint8_t> frame);
  // Main thread: the handshake reply taken out of its slot by poll. False
  // (with the reason logged) when the reply is refused.
  [[nodiscard]] bool processHandshakeData(const platform::JsonData& reply);

  void close();

  ProtocolState state() const { return state_.load(); }
  std::shared_ptr<HeartBeatService> heartBeatService() const;
  std::shared_ptr<MessageProtocol> messageProtocol() const;
  Transporter& transporter() { return *transporter_; }

 private:
  std::atomic<ProtocolState> state_{ProtocolState::start};
  PomeloClient& pc_;
  std::unique_ptr<Transporter> transporter_;
  HandShakeService handshake_;
  mutable std::mutex mpLock_;  // the two below, made on the main thread, read on the socket thread
  std::shared_ptr<HeartBeatService> heartBeatService_;
  std::shared_ptr<MessageProtocol> messageProtocol_;
};

}  // namespace Quellnet
