#include "platform/web/WebRequest.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <curl/curl.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include "platform/core/Application.h"
#include "platform/core/Files.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Log.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Text.h"
#include "platform/web/CertificateHandler.h"

namespace platform {

namespace {

constexpr const char* kAborted = "Request aborted";

// Progress below this while a request runs: 1 means done and nothing else.
const float kBelowOne = std::nextafter(1.0f, 0.0f);

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

bool StartsWithIgnoreCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && EqualsIgnoreCase(s.substr(0, prefix.size()), prefix);
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
    s.remove_suffix(1);
  return s;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string PercentDecode(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      int hi = HexValue(s[i + 1]), lo = HexValue(s[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>((hi << 4) | lo);
        i += 2;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

// curl's URL parser refuses spaces and control bytes. Callers build addresses
// by concatenation (a cache-busting date-time query holds spaces), so those
// bytes, and non-ASCII ones, are escaped here; everything else, '%' included,
// is passed as written.
std::string EscapeForCurl(std::string_view url) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(url.size());
  for (char ch : url) {
    auto b = static_cast<unsigned char>(ch);
    if (b <= 0x20 || b >= 0x7F) {
      out += '%';
      out += kDigits[b >> 4];
      out += kDigits[b & 0xF];
    } else {
      out += ch;
    }
  }
  return out;
}

// application/x-www-form-urlencoded, as browsers write it.
void FormEncode(std::string_view s, std::string& out) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  for (char ch : s) {
    auto b = static_cast<unsigned char>(ch);
    if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '-' || b == '.' ||
        b == '_' || b == '*') {
      out += ch;
    } else if (b == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kDigits[b >> 4];
      out += kDigits[b & 0xF];
    }
  }
}

// The file a request reads itself, or nothing for an address curl fetches.
// Plain paths and file:// addresses name local files; so does Android's
// "jar:file://<package>!/assets/..." form, which maps into the streaming
// assets the way Application::ResolveFilePath maps "<package>!assets/...".
std::optional<std::string> LocalPathOf(std::string_view url) {
  bool jar = StartsWithIgnoreCase(url, "jar:");
  std::string_view rest = jar ? url.substr(4) : url;

  size_t sep = rest.find("://");
  bool hasScheme = sep != std::string_view::npos && sep >= 2 && std::isalpha(static_cast<unsigned char>(rest[0])) &&
                   std::all_of(rest.begin(), rest.begin() + static_cast<std::ptrdiff_t>(sep), [](char c) {
                     return std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.';
                   });
  if (!hasScheme) {
    if (jar) return std::nullopt;  // "jar:" needs a file:// inside
    return Application::ResolveFilePath(url);
  }
  if (!EqualsIgnoreCase(rest.substr(0, sep), "file")) return std::nullopt;

  std::string_view path = rest.substr(sep + 3);
  if (StartsWithIgnoreCase(path, "localhost/")) path.remove_prefix(9);
  std::string decoded = PercentDecode(path);
  if (jar) {
    size_t bang = decoded.find("!/");
    if (bang != std::string::npos) decoded.erase(bang + 1, 1);
  }
  return Application::ResolveFilePath(decoded);
}

bool HeaderTextIsSafe(std::string_view s) { return s.find_first_of("\r\n") == std::string_view::npos; }

std::string HostOf(const std::string& url) {
  std::string host;
  if (CURLU* u = curl_url()) {
    char* h = nullptr;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_HOST, &h, 0) == CURLUE_OK)
      host = h;
    curl_free(h);
    curl_url_cleanup(u);
  }
  return host;
}

// The TLS hook: the request's certificate handler after OpenSSL's own chain
// check (against the system's authorities or SetTrustedAuthorities' file).
struct TlsHook {
  std::shared_ptr<CertificateHandler> handler;
  std::string host;
};

int VerifyWithHandler(X509_STORE_CTX* ctx, void* arg) {
  auto* hook = static_cast<TlsHook*>(arg);
  CertificateData data;
  data.host = hook->host;
  data.chainTrusted = X509_verify_cert(ctx) == 1;
  auto addDer = [&](X509* cert) {
    int n = i2d_X509(cert, nullptr);
    if (n <= 0) return;
    std::string der(static_cast<size_t>(n), '\0');
    auto* out = reinterpret_cast<unsigned char*>(der.data());
    i2d_X509(cert, &out);
    data.chain.push_back(std::move(der));
  };
  if (X509* leaf = X509_STORE_CTX_get0_cert(ctx)) addDer(leaf);
  if (STACK_OF(X509)* sent = X509_STORE_CTX_get0_untrusted(ctx))
    for (int i = 0; i < sk_X509_num(sent); ++i)
      if (sk_X509_value(sent, i) != X509_STORE_CTX_get0_cert(ctx)) addDer(sk_X509_value(sent, i));
  const bool trusted = data.chainTrusted;
  bool accepted = false;
  try {
    accepted = hook->handler->ValidateCertificate(data);
  } catch (...) {
    accepted = false;
  }
  if (!accepted && trusted) X509_STORE_CTX_set_error(ctx, X509_V_ERR_APPLICATION_VERIFICATION);
  return trusted && accepted ? 1 : 0;
}

CURLcode OnSslContext(CURL*, void* sslctx, void* arg) {
  auto* hook = static_cast<TlsHook*>(arg);
  auto* ctx = static_cast<SSL_CTX*>(sslctx);
  if (hook->handler) SSL_CTX_set_cert_verify_callback(ctx, &VerifyWithHandler, hook);
  return CURLE_OK;
}

bool IsHttps(std::string_view url) { return StartsWithIgnoreCase(url, "https://"); }
bool IsHttp(std::string_view url) { return StartsWithIgnoreCase(url, "http://") || IsHttps(url); }

// The status of a status line ("HTTP/1.1 302 Found"), or 0.
int StatusOf(std::string_view statusLine) {
  size_t space = statusLine.find(' ');
  if (space == std::string_view::npos || statusLine.size() < space + 4) return 0;
  int code = 0;
  for (char c : statusLine.substr(space + 1, 3)) {
    if (c < '0' || c > '9') return 0;
    code = code * 10 + (c - '0');
  }
  return code;
}

std::string TooLarge(uint64_t limit) { return "Answer larger than " + std::to_string(limit) + " bytes"; }

constexpr const char* kOutsideRefused = "Refused address: an address from outside must be http or https";
constexpr const char* kDowngradeRefused = "Refused redirect from https to http";

// The PEM file of SetTrustedAuthorities; empty: the system's authorities.
std::string& TrustedAuthorities() {
  static std::string file;
  return file;
}
[[maybe_unused]] const bool kResetRegistered =
    GlobalState::Register("WebRequest trusted authorities", [] { TrustedAuthorities().clear(); });

}  // namespace

struct WebRequest::Transfer {
  enum class Stage { Idle, Running, Deferred };
  Stage stage = Stage::Idle;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  char errorBuffer[CURL_ERROR_SIZE] = {};
  std::string statusLine;
  TlsHook tls;
  // For a request that completes on the next poll without curl.
  std::optional<std::string> localPath;
  // Why the request failed when curl has no word for it: a transfer that
  // could not start, a refused address or redirect, an answer over the limit.
  std::string failure;
};

// The one curl multi handle of the process, polled once per frame from the
// player loop's early-update phase. It holds plain pointers: a request takes
// itself out when it ends, is aborted, disposed or destroyed.
class WebRequestSystem {
 public:
  static WebRequestSystem& Get() {
    // Never destroyed: requests held by other statics may still end after
    // main returns, and the player loop's hook outlives nothing it points to.
    static WebRequestSystem* system = new WebRequestSystem;
    return *system;
  }

  void Start(WebRequest& r) {
    auto& t = *(r.transfer_ = std::make_unique<WebRequest::Transfer>());
    EnsureHook();
    if (r.origin_ == WebRequest::Origin::Outside && !WebRequest::FetchesFromOutside(r.url_)) {
      t.failure = kOutsideRefused;
      Defer(r);
      return;
    }
    t.localPath = LocalPathOf(r.url_);
    if (t.localPath) {
      Defer(r);
      return;
    }
    t.easy = curl_easy_init();
    if (t.easy == nullptr) {
      t.failure = "Cannot create a transfer";
      Defer(r);
      return;
    }
    Configure(r);
    CURLMcode added = curl_multi_add_handle(multi_, t.easy);
    if (added != CURLM_OK) {
      t.failure = curl_multi_strerror(added);
      Defer(r);
      return;
    }
    t.stage = WebRequest::Transfer::Stage::Running;
    running_.push_back(&r);
  }

  // Takes a request out of the poll; its state is left as it is.
  void Stop(WebRequest& r) {
    auto* t = r.transfer_.get();
    if (t == nullptr) return;
    if (t->stage == WebRequest::Transfer::Stage::Running) {
      // Reading the status before the handle leaves keeps what arrived.
      RefreshRunning(r);
      curl_multi_remove_handle(multi_, t->easy);
      std::erase(running_, &r);
    } else if (t->stage == WebRequest::Transfer::Stage::Deferred) {
      std::erase(deferred_, &r);
    }
    t->stage = WebRequest::Transfer::Stage::Idle;
  }

  void Release(WebRequest& r) {
    Stop(r);
    auto* t = r.transfer_.get();
    if (t == nullptr) return;
    if (t->easy != nullptr) curl_easy_cleanup(t->easy);
    if (t->headers != nullptr) curl_slist_free_all(t->headers);
    r.transfer_.reset();
  }

 private:
  WebRequestSystem() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    multi_ = curl_multi_init();
  }

  // PlayerLoop::Reset drops every hook, ours included; the token dies with the
  // last copy of the hook, and the next Send puts a new hook in.
  void EnsureHook() {
    if (!hookToken_.expired()) return;
    auto token = std::make_shared<char>();
    hookToken_ = token;
    PlayerLoop::AddHook(LoopPhase::EarlyUpdate, [this, token] {
      (void)token;
      Poll();
    });
  }

  void Defer(WebRequest& r) {
    r.transfer_->stage = WebRequest::Transfer::Stage::Deferred;
    deferred_.push_back(&r);
  }

  void Configure(WebRequest& r) {
    auto& t = *r.transfer_;
    CURL* e = t.easy;
    std::string url = EscapeForCurl(r.url_);
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, &r);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &WebRequestSystem::OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &r);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &WebRequestSystem::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, &r);
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 32L);
    // Local files are read by the request itself; curl only speaks HTTP, so
    // no redirect can turn a download into a read of the device's files.
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect never lowers the scheme: what began over TLS stays on TLS.
    // Later hops are checked as their answers arrive (OnHeader).
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, IsHttps(r.url_) ? "https" : "http,https");
    // TLS peer and host verification are curl's defaults and stay on.
    t.tls.handler = r.certificateHandler_;
    if (t.tls.handler) {
      t.tls.host = HostOf(url);
      curl_easy_setopt(e, CURLOPT_SSL_CTX_FUNCTION, &OnSslContext);
      curl_easy_setopt(e, CURLOPT_SSL_CTX_DATA, &t.tls);
      // The handler sees every chain: no connection or TLS session of an
      // earlier request, checked without it, is taken up again.
      curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
      curl_easy_setopt(e, CURLOPT_SSL_SESSIONID_CACHE, 0L);
    }
    if (!TrustedAuthorities().empty()) curl_easy_setopt(e, CURLOPT_CAINFO, TrustedAuthorities().c_str());
    if (r.maxBodyBytes_ > 0 && r.method_ != "HEAD")
      curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxBodyBytes_));

    if (r.method_ == "HEAD") {
      curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else if (r.hasBody_) {
      curl_easy_setopt(e, CURLOPT_POST, 1L);
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.requestBody_.size()));
      // The body stays in the request, unchanged, while the transfer runs.
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, r.requestBody_.data());
    } else {
      curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    }

    for (const auto& [name, value] : r.requestHeaders_) {
      // "Name;" is curl's way of sending a header with an empty value.
      std::string line = value.empty() ? name + ";" : name + ": " + value;
      t.headers = curl_slist_append(t.headers, line.c_str());
    }
    // A body waits for no "100 Continue": servers that never send one would
    // stall every larger post by a second.
    if (r.hasBody_) t.headers = curl_slist_append(t.headers, "Expect:");
    if (t.headers != nullptr) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
  }

  static size_t OnBody(char* data, size_t size, size_t count, void* user) {
    auto* r = static_cast<WebRequest*>(user);
    size_t n = size * count;
    // An answer that never announced its length is stopped at the limit.
    if (r->maxBodyBytes_ > 0 && r->body_.size() + n > r->maxBodyBytes_) {
      r->transfer_->failure = TooLarge(r->maxBodyBytes_);
      std::string().swap(r->body_);
      return 0;  // ends the transfer
    }
    r->body_.append(data, n);
    r->downloaded_ += n;
    return n;
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
    auto* r = static_cast<WebRequest*>(user);
    size_t n = size * count;
    std::string_view line = Trim(std::string_view(data, n));
    auto& t = *r->transfer_;
    if (line.starts_with("HTTP/")) {
      // A new response (after a redirect or a "100 Continue"): only the last one counts.
      r->responseHeaders_.clear();
      t.statusLine = line;
    } else if (size_t colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
      std::string_view name = Trim(line.substr(0, colon));
      std::string_view value = Trim(line.substr(colon + 1));
      if (EqualsIgnoreCase(name, "Location") && IsLowering(t, value)) {
        t.failure = kDowngradeRefused;
        return 0;  // ends the transfer before curl follows
      }
      r->responseHeaders_.emplace_back(std::string(name), std::string(value));
      // The body's room at once, rather than growing it chunk by chunk (up
      // to a size that can only be a claim, never a reason to allocate).
      constexpr uint64_t kReserveLimit = 64u << 20;
      if (r->method_ != "HEAD" && EqualsIgnoreCase(name, "Content-Length")) {
        uint64_t length = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), length);
        if (ec == std::errc() && end == value.data() + value.size() && length <= kReserveLimit)
          r->body_.reserve(length);
      }
    }
    return n;
  }

  // Whether a redirect answer sends a request that is on https now to plain
  // http. A relative target keeps the scheme.
  static bool IsLowering(const WebRequest::Transfer& t, std::string_view location) {
    const int status = StatusOf(t.statusLine);
    if (status < 300 || status > 399 || !StartsWithIgnoreCase(location, "http:")) return false;
    char* current = nullptr;
    curl_easy_getinfo(t.easy, CURLINFO_EFFECTIVE_URL, &current);
    return current != nullptr && IsHttps(current);
  }

  void Poll() {
    // Requests sent during this poll (none today) would wait for the next one.
    std::vector<WebRequest*> deferred;
    deferred.swap(deferred_);
    for (WebRequest* r : deferred) {
      r->transfer_->stage = WebRequest::Transfer::Stage::Idle;
      CompleteWithoutCurl(*r);
    }

    if (running_.empty()) return;
    int stillRunning = 0;
    curl_multi_perform(multi_, &stillRunning);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &queued)) {
      if (msg->msg != CURLMSG_DONE) continue;
      CURL* easy = msg->easy_handle;
      CURLcode result = msg->data.result;
      char* priv = nullptr;
      curl_easy_getinfo(easy, CURLINFO_PRIVATE, &priv);
      Finish(*reinterpret_cast<WebRequest*>(priv), result);
    }
    for (WebRequest* r : running_) RefreshRunning(*r);
  }

  static void RefreshRunning(WebRequest& r) {
    CURL* e = r.transfer_->easy;
    long code = 0;
    if (curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &code) == CURLE_OK) r.responseCode_ = code;
    curl_off_t length = -1;
    if (r.method_ != "HEAD" && curl_easy_getinfo(e, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK &&
        length > 0) {
      r.progress_ =
          std::min(static_cast<float>(static_cast<double>(r.downloaded_) / static_cast<double>(length)), kBelowOne);
    }
  }

  void Finish(WebRequest& r, CURLcode result) {
    auto& t = *r.transfer_;
    Stop(r);
    if (result == CURLE_FILESIZE_EXCEEDED && t.failure.empty()) t.failure = TooLarge(r.maxBodyBytes_);
    if (result != CURLE_OK && !t.failure.empty()) {
      r.networkError_ = true;
      r.error_ = t.failure;
      std::string().swap(r.body_);
    } else if (result != CURLE_OK) {
      r.networkError_ = true;
      r.error_ = t.errorBuffer[0] != '\0' ? std::string(t.errorBuffer) : std::string(curl_easy_strerror(result));
    } else if (r.responseCode_ >= 400) {
      r.error_ = t.statusLine.empty() ? "HTTP " + std::to_string(r.responseCode_) : t.statusLine;
    }
    r.done_ = true;
  }

  static void CompleteWithoutCurl(WebRequest& r) {
    auto& t = *r.transfer_;
    if (!t.localPath) {
      r.networkError_ = true;
      r.error_ = t.failure;
      r.done_ = true;
      return;
    }
    const std::string& path = *t.localPath;
    Result<std::string> bytes = ReadWholeFile(path, static_cast<std::size_t>(r.maxBodyBytes_));
    if (!bytes) {
      r.networkError_ = true;
      const std::error_code& code = bytes.error().code();
      r.error_ = "Cannot read file '" + path + "': " +
                 (code == std::errc::file_too_large ? "larger than " + std::to_string(r.maxBodyBytes_) + " bytes"
                                                    : code.message());
    } else {
      // A local read that worked answers like a server that had the file.
      r.body_ = std::move(*bytes);
      r.responseCode_ = 200;
      r.downloaded_ = r.body_.size();
    }
    r.done_ = true;
  }

  CURLM* multi_ = nullptr;
  std::vector<WebRequest*> running_;
  std::vector<WebRequest*> deferred_;
  std::weak_ptr<void> hookToken_;
};

// ---- WebRequest

WebRequest::WebRequest(std::string method, std::string url, Origin origin)
    : method_(std::move(method)), url_(std::move(url)), origin_(origin) {}

WebRequest::~WebRequest() {
  if (transfer_) WebRequestSystem::Get().Release(*this);
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, Origin origin) {
  return std::shared_ptr<WebRequest>(new WebRequest("GET", std::move(url), origin));
}

std::shared_ptr<WebRequest> WebRequest::Head(std::string url, Origin origin) {
  return std::shared_ptr<WebRequest>(new WebRequest("HEAD", std::move(url), origin));
}

std::shared_ptr<WebRequest> WebRequest::PostForm(std::string url, const Fields& fields, Origin origin) {
  std::string body;
  for (const auto& [name, value] : fields) {
    if (!body.empty()) body += '&';
    FormEncode(name, body);
    body += '=';
    FormEncode(value, body);
  }
  return Post(std::move(url), std::move(body), "application/x-www-form-urlencoded", origin);
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::string body, std::string contentType,
                                             Origin origin) {
  std::shared_ptr<WebRequest> r(new WebRequest("POST", std::move(url), origin));
  r->requestBody_ = std::move(body);
  r->hasBody_ = true;
  if (!contentType.empty()) r->SetRequestHeader("Content-Type", std::move(contentType));
  return r;
}

std::optional<std::string> WebRequest::LocalFileOf(std::string_view url) { return LocalPathOf(url); }

bool WebRequest::FetchesFromOutside(std::string_view url) { return IsHttp(url); }

void WebRequest::SetTrustedAuthorities(std::string pemFile) { TrustedAuthorities() = std::move(pemFile); }

void WebRequest::SetMaxBodyBytes(uint64_t limit) {
  if (sent_) {
    LogSink::Write(LogType::Warning, "WebRequest: a body limit set after Send is ignored (" + LogSafe(url_) + ")");
    return;
  }
  maxBodyBytes_ = limit;
}

void WebRequest::SetRequestHeader(std::string name, std::string value) {
  if (sent_) {
    LogSink::Write(LogType::Warning,
                   "WebRequest: header '" + LogSafe(name) + "' set after Send is ignored (" + LogSafe(url_) + ")");
    return;
  }
  if (name.empty() || !HeaderTextIsSafe(name) || !HeaderTextIsSafe(value) || name.find(':') != std::string::npos) {
    LogSink::Write(LogType::Error, "WebRequest: header '" + LogSafe(name) + "' is not a valid header and is not sent");
    return;
  }
  for (auto& [n, v] : requestHeaders_) {
    if (EqualsIgnoreCase(n, name)) {
      v = std::move(value);
      return;
    }
  }
  requestHeaders_.emplace_back(std::move(name), std::move(value));
}

void WebRequest::Send() {
  if (sent_ || done_ || disposed_) {
    const char* why = disposed_ ? "disposed" : sent_ ? "sent already" : "aborted";
    LogSink::Write(LogType::Warning, std::string("WebRequest: Send on a request that was ") + why + " is ignored (" +
                                         LogSafe(url_) + ")");
    return;
  }
  sent_ = true;
  WebRequestSystem::Get().Start(*this);
}

void WebRequest::Abort() {
  if (done_) return;  // a finished request keeps its outcome
  if (transfer_) WebRequestSystem::Get().Stop(*this);
  done_ = true;
  networkError_ = true;
  error_ = kAborted;
}

void WebRequest::Dispose() {
  if (sent_ && !done_) Abort();
  if (transfer_) WebRequestSystem::Get().Release(*this);
  disposed_ = true;
  std::string().swap(requestBody_);
}

std::optional<std::string> WebRequest::GetResponseHeader(std::string_view name) const {
  std::optional<std::string> out;
  for (const auto& [n, v] : responseHeaders_) {
    if (!EqualsIgnoreCase(n, name)) continue;
    // Repeated fields read as one, comma-joined, as HTTP defines them.
    if (out) {
      *out += ", ";
      *out += v;
    } else {
      out = v;
    }
  }
  return out;
}

}  // namespace platform
