#pragma once
// The engine's web request. A request is made by one of the factories, sent
// with Send(), and advanced once per frame by the player loop (its
// early-update phase); it never completes inside the call that sends it.
// Addresses may be http(s)://, file:// or plain file paths, unless they come
// from outside (see Origin). TLS certificates are always verified, and a
// redirect never leaves https for http.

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

  // Where an address came from. The client's own addresses, built from its
  // folders and settings, may name local files. An outside address (from a
  // server's answer, from Lua, from a download list) may only be http or
  // https: anything else fails as a network error and reads nothing, so no
  // answer can turn a request into a read of the device's files.
  enum class Origin { Own, Outside };

  static std::shared_ptr<WebRequest> Get(std::string url, Origin origin = Origin::Own);
  static std::shared_ptr<WebRequest> Head(std::string url, Origin origin = Origin::Own);
  // application/x-www-form-urlencoded body from the fields, in order.
  static std::shared_ptr<WebRequest> PostForm(std::string url, const Fields& fields, Origin origin = Origin::Own);
  // A raw body with its content type.
  static std::shared_ptr<WebRequest> Post(std::string url, std::string body, std::string contentType,
                                          Origin origin = Origin::Own);

  // The file a request for this address reads itself, as it opens it (a
  // file:// address percent-decoded once, a package address mapped into the
  // streaming assets), or nullopt for an address fetched over the network.
  // Callers that check a local path check this one.
  static std::optional<std::string> LocalFileOf(std::string_view url);
  // Whether a request of Origin::Outside for this address goes out (an http
  // or https address); callers that would rather not send a doomed request
  // ask first.
  [[nodiscard]] static bool FetchesFromOutside(std::string_view url);

  // The certificate authorities (a PEM file) that TLS peers are verified
  // against from now on; empty for the system's. Tests use it with an
  // authority of their own; verification itself is never turned off.
  // GlobalState::Reset puts the system's back.
  static void SetTrustedAuthorities(std::string pemFile);

  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  void SetRequestHeader(std::string name, std::string value);
  // Asked during the TLS handshake of an https request; it can only refuse
  // (CertificateHandler.h). Set before Send.
  void SetCertificateHandler(std::shared_ptr<CertificateHandler> handler) { certificateHandler_ = std::move(handler); }
  // The largest answer body taken in; a longer one (announced or sent) ends
  // the request at once as a network error, keeping nothing of it. 0, the
  // default, is no limit. Set before Send.
  void SetMaxBodyBytes(uint64_t limit);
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
  WebRequest(std::string method, std::string url, Origin origin);

  std::string method_;
  std::string url_;
  Origin origin_ = Origin::Own;
  uint64_t maxBodyBytes_ = 0;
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
