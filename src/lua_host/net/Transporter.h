#pragma once
// Socket reads and writes of one connection, and the cutting of the byte
// stream into frames. Reads and write completions run on the client's socket
// thread; sends come from any thread and go out whole, in call order.

#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <asio.hpp>

namespace Quellnet {

enum class TransportState { readHead = 1, readBody = 2, closed = 3 };

// The fixed read buffer of a connection.
struct StateObject {
  static constexpr size_t BufferSize = 1024;
  std::array<uint8_t, BufferSize> buffer{};
};

class Transporter {
 public:
  static constexpr int HeadLength = 4;
  using FrameHandler = std::function<void(std::vector<uint8_t> frame)>;
  // The connection ended (end of stream, a read error, a frame past the
  // limit); the text says why.
  using DisconnectHandler = std::function<void(const std::string& why)>;

  Transporter(std::shared_ptr<asio::ip::tcp::socket> socket, FrameHandler messageProcesser,
              DisconnectHandler onDisconnect, size_t maxFrameBytes);

  // Starts the read loop (posted to the socket thread).
  void start();
  // Queues one whole frame; dropped once closed.
  void send(std::vector<uint8_t> frame);
  // Feeds received bytes through the frame reassembly (socket thread; the
  // tests and the fuzz target call it directly).
  void processBytes(const uint8_t* data, size_t n);
  void close() { transportState_.store(TransportState::closed); }
  TransportState state() const { return transportState_.load(); }

 private:
  void receive();
  void writeNext();
  void deliver();

  std::shared_ptr<asio::ip::tcp::socket> socket_;
  FrameHandler messageProcesser_;
  DisconnectHandler onDisconnect_;
  size_t maxFrameBytes_;
  StateObject stateObject_;
  std::atomic<TransportState> transportState_{TransportState::readHead};

  std::array<uint8_t, HeadLength> headBuffer_{};
  size_t headOffset_ = 0;
  std::vector<uint8_t> buffer_;
  size_t bufferOffset_ = 0;
  size_t pkgLength_ = 0;

  std::mutex lock_;  // the write queue
  std::deque<std::vector<uint8_t>> writes_;
  bool onSending_ = false;
};

}  // namespace Quellnet
