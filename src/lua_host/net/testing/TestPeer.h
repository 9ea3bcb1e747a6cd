#pragma once
// Test-only: an in-process game server of our own on a loopback port, for
// what a well-behaved server never does. It accepts connections one after
// another, collects the client's frames, and sends whatever bytes the test
// gives it (frames, envelopes, garbage, cut frames).

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "lua_host/net/MessageProtocol.h"
#include "lua_host/net/Package.h"
#include "lua_host/net/testing/NetTestSupport.h"

namespace net_test {

using namespace std::chrono_literals;

class TestPeer {
 public:
  explicit TestPeer(bool ipv6 = false) : ipv6_(ipv6) {
    listen_ = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM, 0);
    if (listen_ < 0) throw std::runtime_error("peer: no socket");
    int one = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (ipv6) {
      sockaddr_in6 a{};
      a.sin6_family = AF_INET6;
      a.sin6_addr = in6addr_loopback;
      Bind(reinterpret_cast<sockaddr*>(&a), sizeof a);
      port_ = ntohs(a.sin6_port);
    } else {
      sockaddr_in a{};
      a.sin_family = AF_INET;
      a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      Bind(reinterpret_cast<sockaddr*>(&a), sizeof a);
      port_ = ntohs(a.sin_port);
    }
    thread_ = std::thread([this] { Run(); });
  }
  ~TestPeer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    CloseConnection();
    ::close(listen_);
  }
  TestPeer(const TestPeer&) = delete;
  TestPeer& operator=(const TestPeer&) = delete;

  int port() const { return port_; }
  std::string host() const { return ipv6_ ? "::1" : "127.0.0.1"; }

  bool WaitConnected(std::chrono::milliseconds limit = 5s) {
    std::unique_lock<std::mutex> lock(mutex_);
    return cv_.wait_for(lock, limit, [this] { return conn_ >= 0; });
  }
  int accepted() const { return accepted_.load(); }

  // The next whole frame from the client.
  std::optional<Quellnet::Package> NextFrame(std::chrono::milliseconds limit = 5s) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (!cv_.wait_for(lock, limit, [this] { return !frames_.empty(); })) return std::nullopt;
    auto f = std::move(frames_.front());
    frames_.pop_front();
    return Quellnet::PackageProtocol::decode(f);
  }
  // The next frame of this type, skipping others (heartbeats, say).
  std::optional<Quellnet::Package> NextOf(Quellnet::PackageType type, std::chrono::milliseconds limit = 5s) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
      auto f = NextFrame(std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()));
      if (f && f->type == type) return f;
    }
    return std::nullopt;
  }
  // True once the client closed its side.
  bool WaitClientClosed(std::chrono::milliseconds limit = 5s) {
    std::unique_lock<std::mutex> lock(mutex_);
    return cv_.wait_for(lock, limit, [this] { return clientClosed_; });
  }

  void Send(const std::vector<uint8_t>& bytes) {
    int fd = conn_.load();
    size_t done = 0;
    while (fd >= 0 && done < bytes.size()) {
      ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
      if (n <= 0) return;
      done += static_cast<size_t>(n);
    }
  }
  // Each byte in a write of its own, with a pause so that the client reads them apart.
  void SendByteByByte(const std::vector<uint8_t>& bytes) {
    for (uint8_t b : bytes) {
      Send({b});
      std::this_thread::sleep_for(1ms);
    }
  }
  void SendFrame(Quellnet::PackageType type, const std::vector<uint8_t>& body = {}) {
    Send(Quellnet::PackageProtocol::encode(type, body));
  }
  void SendHandshake(std::string_view json) { SendFrame(Quellnet::PackageType::PKG_HANDSHAKE, Bytes(json)); }
  // A data package around a message, in the envelope (flags 3, the test key).
  static std::vector<uint8_t> DataFrame(const std::vector<uint8_t>& message) {
    auto sealed = Quellnet::MessageProtocol::AesEncrypt(Quellnet::MessageProtocol::Compress(message), kKey);
    sealed.insert(sealed.begin(), 3);
    return Quellnet::PackageProtocol::encode(Quellnet::PackageType::PKG_DATA, sealed);
  }
  void SendMessage(const std::vector<uint8_t>& message) { Send(DataFrame(message)); }
  static std::vector<uint8_t> Response(uint32_t id, std::string_view body) {
    std::vector<uint8_t> m{0x04};
    while (id >= 0x80) {
      m.push_back(static_cast<uint8_t>(id | 0x80));
      id >>= 7;
    }
    m.push_back(static_cast<uint8_t>(id));
    m.insert(m.end(), body.begin(), body.end());
    return m;
  }
  static std::vector<uint8_t> Push(std::string_view route, std::string_view body) {
    std::vector<uint8_t> m{0x06, static_cast<uint8_t>(route.size())};
    m.insert(m.end(), route.begin(), route.end());
    m.insert(m.end(), body.begin(), body.end());
    return m;
  }

  void CloseConnection() {
    int fd = conn_.exchange(-1);
    if (fd >= 0) {
      ::shutdown(fd, SHUT_RDWR);
      ::close(fd);
    }
  }

 private:
  void Bind(sockaddr* a, socklen_t len) {
    if (::bind(listen_, a, len) != 0 || ::listen(listen_, 4) != 0 || ::getsockname(listen_, a, &len) != 0)
      throw std::runtime_error("peer: cannot listen on loopback");
  }

  void Run() {
    std::vector<uint8_t> pending;
    while (!stop_) {
      int fd = conn_.load();
      pollfd p{fd >= 0 ? fd : listen_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      if (fd < 0) {
        int c = ::accept(listen_, nullptr, nullptr);
        if (c < 0) continue;
        pending.clear();
        {
          std::lock_guard<std::mutex> lock(mutex_);
          conn_ = c;
          clientClosed_ = false;
          ++accepted_;
        }
        cv_.notify_all();
        continue;
      }
      uint8_t buf[4096];
      ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) {
        {
          std::lock_guard<std::mutex> lock(mutex_);
          clientClosed_ = true;
        }
        cv_.notify_all();
        // Keep the descriptor until the test closes it, but stop reading.
        while (!stop_ && conn_.load() == fd) std::this_thread::sleep_for(5ms);
        continue;
      }
      pending.insert(pending.end(), buf, buf + n);
      while (pending.size() >= 4) {
        size_t len = static_cast<size_t>(pending[1]) << 16 | static_cast<size_t>(pending[2]) << 8 | pending[3];
        if (pending.size() < 4 + len) break;
        std::lock_guard<std::mutex> lock(mutex_);
        frames_.emplace_back(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(4 + len));
        pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(4 + len));
        cv_.notify_all();
      }
    }
  }

  bool ipv6_;
  int listen_ = -1;
  int port_ = 0;
  std::atomic<int> conn_{-1};
  std::atomic<int> accepted_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable cv_;
  std::deque<std::vector<uint8_t>> frames_;
  bool clientClosed_ = false;
};

}  // namespace net_test
