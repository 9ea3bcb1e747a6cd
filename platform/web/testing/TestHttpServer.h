#pragma once
// Test-only helpers for code that sends web requests: a real HTTP or HTTPS
// server (cpp-httplib) on 127.0.0.1 with an ephemeral port, a gate for
// handlers that play a stalled server, and frame drivers that wait for
// requests. Link the CMake target platform_web_testing.

#include <httplib.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

#include "platform/core/PlayerLoop.h"
#include "platform/web/WebRequest.h"
#include "platform/web/testing/TestCertificate.h"

namespace platform::testing {

// Handlers wait here to hold a response back. The server opens the gate when
// it stops, so a waiting handler never holds up a test's teardown.
class Gate {
 public:
  // True once opened; false if `limit` passed first.
  bool Wait(std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    std::unique_lock<std::mutex> lock(mutex_);
    return cv_.wait_for(lock, limit, [this] { return open_; });
  }
  void Open() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      open_ = true;
    }
    cv_.notify_all();
  }

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool open_ = false;
};

class TestHttpServer {
 public:
  TestHttpServer() : server_(std::make_unique<httplib::Server>()) {}
  // An HTTPS server presenting the certificate (give its authority to
  // WebRequest::SetTrustedAuthorities).
  explicit TestHttpServer(const TestCertificate& tls)
      : server_(std::make_unique<httplib::SSLServer>(tls.certFile.c_str(), tls.keyFile.c_str())), tls_(true) {
    if (!server_->is_valid()) throw std::runtime_error("test server: the certificate does not load");
  }
  ~TestHttpServer() { Stop(); }
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  // Register handlers here before Start.
  httplib::Server& server() { return *server_; }
  Gate& gate() { return gate_; }

  void Start() {
    // One request per connection: a kept-alive connection would hold stop()
    // for the whole keep-alive timeout.
    server_->set_keep_alive_max_count(1);
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("test server: cannot bind 127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() only stops a server that has started running.
    for (int i = 0; i < 5000 && !server_->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (!server_->is_running()) throw std::runtime_error("test server: did not start");
  }

  void Stop() {
    gate_.Open();
    if (thread_.joinable()) {
      server_->stop();
      thread_.join();
    }
  }

  int port() const { return port_; }
  std::string Url(std::string_view path) const {
    return (tls_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_) + std::string(path);
  }

  // A loopback port that nothing listens on (bound, read back, closed), for
  // refused connections.
  static int UnusedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) throw std::runtime_error("test server: no socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
      ::close(fd);
      throw std::runtime_error("test server: cannot pick a port");
    }
    ::close(fd);
    return ntohs(addr.sin_port);
  }

 private:
  std::unique_ptr<httplib::Server> server_;
  bool tls_ = false;
  Gate gate_;
  std::thread thread_;
  int port_ = 0;
};

// Steps frames until pred() holds, pausing a millisecond of real time per
// frame so that loopback traffic can move; false after maxFrames.
inline bool RunFramesUntil(FixedStepDriver& driver, const std::function<bool()>& pred, int maxFrames = 5000) {
  for (int i = 0; i < maxFrames; ++i) {
    driver.Step();
    if (pred()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

inline bool RunUntilDone(FixedStepDriver& driver, const WebRequest& request, int maxFrames = 5000) {
  return RunFramesUntil(
      driver, [&] { return request.isDone(); }, maxFrames);
}

}  // namespace platform::testing
