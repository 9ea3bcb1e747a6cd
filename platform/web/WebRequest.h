#pragma once
// The engine's web request. A request is made by one of the factories, sent
// with Send(), and advanced once per frame by the player loop (its
// early-update phase); it never completes inside the call that sends it.
// Addresses may be http(s)://, file:// or plain file paths. TLS certificates
// are always verified.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

class CertificateHandler;

class WebRequest : public std::enable_shared_from_this<WebRequest> {
 public:
  using Fields = std::vector<std::pair<std::string, std::string>>;

  static std::shared_ptr<WebRequest> Get(std::string url);
  static std::shared_ptr<WebRequest> Head(std::string url);
  // application/x-www-form-urlencoded body from the fields, in order.
  static std::shared_ptr<WebRequest> PostForm(std::string url, const Fields& fields);
  // A raw body with its content type.
  static std::shared_ptr<WebRequest> Post(std::string url, std::string body, std::string contentType);

  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  void SetRequestHeader(std::string name, std::string value);
  // Asked during the TLS handshake of an https request; it can only refuse
  // (CertificateHandler.h). Set before Send.
  void SetCertificateHandler(std::shared_ptr<CertificateHandler> handler) { certificateHandler_ = std::move(handler); }
  void Send();
  // Ends the transfer; the request reads as done with the error "Request aborted".
  void Abort();
  // Releases the transfer and its buffers; the state stays readable.
  void Dispose();

  const std::string& url() const { return url_; }
  const std::string& method() const { return method_; }
  bool isDone() const { return done_; }
  bool isNetworkError() const { return networkError_; }
  // A finished HTTP exchange with a status of 400 or more.
  bool isHttpError() const { return done_ && !networkError_ && responseCode_ >= 400; }
  const std::string& error() const { return error_; }
  int64_t responseCode() const { return responseCode_; }
  // 0 before any byte, exactly 1 once done.
  float downloadProgress() const { return done_ ? 1.0f : progress_; }
  uint64_t downloadedBytes() const { return downloaded_; }
  const std::string& data() const { return body_; }  // bytes, may hold zeros
  std::optional<std::string> GetResponseHeader(std::string_view name) const;
  const std::vector<std::pair<std::string, std::string>>& responseHeaders() const { return responseHeaders_; }

 private:
  friend class WebRequestSystem;
  WebRequest(std::string method, std::string url);

  std::string method_;
  std::string url_;
  std::vector<std::pair<std::string, std::string>> requestHeaders_;
  std::string requestBody_;
  bool hasBody_ = false;
  std::shared_ptr<CertificateHandler> certificateHandler_;

  bool sent_ = false;
  bool disposed_ = false;
  bool done_ = false;
  bool networkError_ = false;
  std::string error_;
  int64_t responseCode_ = 0;
  float progress_ = 0;
  uint64_t downloaded_ = 0;
  std::string body_;
  std::vector<std::pair<std::string, std::string>> responseHeaders_;

  struct Transfer;
  std::unique_ptr<Transfer> transfer_;
};

}  // namespace platform
