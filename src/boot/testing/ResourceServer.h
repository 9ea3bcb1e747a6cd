#pragma once
// Test-only: a resource server on 127.0.0.1 (a free port) serving files from
// memory under "/res/", one request per connection, with faults that can be
// switched on per file: 404, 500, a stall mid-body, a dropped connection, a
// body shorter than the file, a HEAD answer without a length, and byte
// ranges honoured or ignored. It records every request it saw.
//
// Written on plain sockets rather than a server library: the hot update's
// list addresses carry two "?" (a time query appended twice), which the
// library the other tests use refuses as a bad request, and the faults need
// control of every byte sent.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace boot_test {

enum class Fault {
  None,
  NotFound,     // 404 with a body
  ServerError,  // 500 with the file as its body
  Stall,        // half the body (HEAD: nothing), then nothing until the client goes away
  Drop,         // half the body, then the connection closes
  ShortBody,    // a complete answer ten bytes short of the file
  IgnoreRange,  // the whole file with 200 whatever Range asks
  NoLength,     // HEAD answered without a Content-Length
  Trickle,      // the body in chunks of 4 KiB, 5 ms apart
};

class ResourceServer {
 public:
  struct Hit {
    std::string method, path, query, range;
  };

  ResourceServer() = default;
  ~ResourceServer() { Stop(); }
  ResourceServer(const ResourceServer&) = delete;
  ResourceServer& operator=(const ResourceServer&) = delete;

  void Start() {
    listen_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listen_ < 0) throw std::runtime_error("resource server: no socket");
    const int one = 1;
    ::setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (::bind(listen_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listen_, 64) != 0 ||
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
      throw std::runtime_error("resource server: cannot listen on 127.0.0.1");
    }
    port_ = ntohs(addr.sin_port);
    acceptor_ = std::thread([this] { AcceptLoop(); });
  }

  void Stop() {
    stopping_ = true;
    if (acceptor_.joinable()) acceptor_.join();
    std::list<Worker> workers;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      workers.swap(workers_);
    }
    for (auto& w : workers) w.thread.join();
    if (listen_ >= 0) ::close(listen_);
    listen_ = -1;
  }

  int port() const { return port_; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // The resource address of the server configuration.
  std::string ResourceUrl() const { return Url("/res/"); }

  // A file under "/res/" (path relative to it).
  void Put(const std::string& path, std::string bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    files_[path] = std::move(bytes);
  }
  void Remove(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    files_.erase(path);
  }
  // The next `times` requests of the path (of `method` only, when given)
  // meet the fault; times < 0: all of them.
  void FailNext(const std::string& path, Fault fault, int times = 1, const std::string& method = "") {
    std::lock_guard<std::mutex> lock(mutex_);
    faults_[path] = {fault, times, method};
  }
  // Calls `hook` (on a server thread) when a GET arrives, before the request
  // is answered; the hook may Put, Remove or FailNext for that very request.
  void OnRequest(std::function<void(const std::string& path)> hook) {
    std::lock_guard<std::mutex> lock(mutex_);
    hook_ = std::move(hook);
  }

  std::vector<Hit> Hits() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return hits_;
  }
  int Count(const std::string& path, const std::string& method = "GET") const {
    int n = 0;
    for (const Hit& h : Hits()) n += h.path == path && h.method == method;
    return n;
  }
  void ClearHits() {
    std::lock_guard<std::mutex> lock(mutex_);
    hits_.clear();
  }

 private:
  struct Pending {
    Fault fault = Fault::None;
    int times = 0;
    std::string method;
  };

  static std::string Decode(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
      if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
          std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
        out += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
        i += 2;
      } else {
        out += s[i];
      }
    }
    return out;
  }

  static bool SendAll(int fd, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
      const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += static_cast<size_t>(n);
    }
    return true;
  }

  void AcceptLoop() {
    while (!stopping_) {
      pollfd p{listen_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const int fd = ::accept4(listen_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      std::lock_guard<std::mutex> lock(mutex_);
      // Finished connections are joined as new ones come.
      for (auto it = workers_.begin(); it != workers_.end();) {
        if (it->done->load()) {
          it->thread.join();
          it = workers_.erase(it);
        } else {
          ++it;
        }
      }
      auto done = std::make_shared<std::atomic<bool>>(false);
      workers_.push_back({std::thread([this, fd, done] {
                            Handle(fd);
                            ::close(fd);
                            done->store(true);
                          }),
                          done});
    }
  }

  void Handle(int fd) {
    std::string head;
    char buf[4096];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536 && !stopping_) {
      pollfd p{fd, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
      if (n <= 0) return;
      head.append(buf, static_cast<size_t>(n));
    }
    const size_t lineEnd = head.find("\r\n");
    if (lineEnd == std::string::npos) return;
    const std::string line = head.substr(0, lineEnd);
    const size_t sp1 = line.find(' ');
    const size_t sp2 = line.rfind(' ');
    if (sp1 == std::string::npos || sp2 <= sp1) return;
    const std::string method = line.substr(0, sp1);
    const std::string target = line.substr(sp1 + 1, sp2 - sp1 - 1);
    std::string range;
    for (size_t at = lineEnd + 2; at < head.size();) {
      const size_t end = head.find("\r\n", at);
      if (end == std::string::npos || end == at) break;
      const std::string h = head.substr(at, end - at);
      std::string name = h.substr(0, h.find(':'));
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (name == "range") {
        range = h.substr(h.find(':') + 1);
        while (!range.empty() && range.front() == ' ') range.erase(0, 1);
      }
      at = end + 2;
    }
    const size_t q = target.find('?');
    const std::string rawPath = target.substr(0, q);
    const std::string query = q == std::string::npos ? "" : Decode(target.substr(q + 1));
    if (rawPath.rfind("/res/", 0) != 0) {
      SendAll(fd, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
      return;
    }
    const std::string path = Decode(rawPath.substr(5));
    std::function<void(const std::string&)> hook;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      hits_.push_back({method, path, query, range});
      hook = hook_;
    }
    if (hook && method == "GET") hook(path);
    std::optional<std::string> bytes;
    Fault fault = Fault::None;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (auto it = files_.find(path); it != files_.end()) bytes = it->second;
      if (auto it = faults_.find(path);
          it != faults_.end() && it->second.times != 0 && (it->second.method.empty() || it->second.method == method)) {
        fault = it->second.fault;
        if (it->second.times > 0) --it->second.times;
      }
    }
    Answer(fd, method, range, bytes, fault);
  }

  void Answer(int fd, const std::string& method, const std::string& range, const std::optional<std::string>& bytes,
              Fault fault) {
    auto reply = [&](const std::string& status, const std::string& headers, const std::string& body) {
      SendAll(fd, "HTTP/1.1 " + status + "\r\nConnection: close\r\n" + headers +
                      "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + (method == "HEAD" ? "" : body));
    };
    if (fault == Fault::NotFound || !bytes) return reply("404 Not Found", "", "not found");
    if (fault == Fault::ServerError) return reply("500 Internal Server Error", "", *bytes);
    if (method == "HEAD") {
      if (fault == Fault::Stall) {
        // No answer at all until the client gives up.
        for (int i = 0; i < 2000 && !stopping_; ++i) {
          pollfd p{fd, POLLIN, 0};
          char c;
          if (::poll(&p, 1, 5) > 0 && ::recv(fd, &c, 1, 0) <= 0) break;
        }
        return;
      }
      if (fault == Fault::NoLength) {
        SendAll(fd, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
        return;
      }
      return reply("200 OK", "Accept-Ranges: bytes\r\n", *bytes);
    }
    size_t start = 0;
    std::string status = "200 OK";
    std::string headers = "Accept-Ranges: bytes\r\n";
    if (!range.empty() && fault != Fault::IgnoreRange && range.rfind("bytes=", 0) == 0 && range.back() == '-') {
      start = std::stoull(range.substr(6, range.size() - 7));
      if (start >= bytes->size()) {
        return reply("416 Range Not Satisfiable", "Content-Range: bytes */" + std::to_string(bytes->size()) + "\r\n",
                     "");
      }
      status = "206 Partial Content";
      headers += "Content-Range: bytes " + std::to_string(start) + "-" + std::to_string(bytes->size() - 1) + "/" +
                 std::to_string(bytes->size()) + "\r\n";
    }
    std::string body = bytes->substr(start);
    if (fault == Fault::ShortBody) {
      body.resize(body.size() > 10 ? body.size() - 10 : 0);
      return reply(status, headers, body);
    }
    if (fault == Fault::Trickle) {
      if (!SendAll(fd, "HTTP/1.1 " + status + "\r\nConnection: close\r\n" + headers +
                           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n")) {
        return;
      }
      for (size_t at = 0; at < body.size() && !stopping_; at += 4096) {
        if (!SendAll(fd, body.substr(at, 4096))) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
      }
      return;
    }
    if (fault == Fault::Stall || fault == Fault::Drop) {
      SendAll(fd, "HTTP/1.1 " + status + "\r\nConnection: close\r\n" + headers +
                      "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body.substr(0, body.size() / 2));
      // Half sent: hold until the client goes away (or the server stops), or close now.
      for (int i = 0; fault == Fault::Stall && i < 2000 && !stopping_; ++i) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 5) > 0) {
          char c;
          if (::recv(fd, &c, 1, 0) <= 0) break;
        }
      }
      return;
    }
    reply(status, headers, body);
  }

  int listen_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
  mutable std::mutex mutex_;
  struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> done;
  };
  std::list<Worker> workers_;
  std::map<std::string, std::string> files_;
  std::map<std::string, Pending> faults_;
  std::vector<Hit> hits_;
  std::function<void(const std::string&)> hook_;
};

}  // namespace boot_test
