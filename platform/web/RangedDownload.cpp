#include "platform/web/RangedDownload.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <curl/curl.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/core/Files.h"

namespace platform {

namespace {

// What the transfer's callbacks share with the worker.
struct Transfer {
  int fd = -1;
  int64_t start = 0;  // where the file ended when the request went out
  int64_t count = 0;  // bytes in the file
  int64_t total = 0;
  long status = 0;         // of the answer whose headers were read last
  int64_t rangeFrom = -1;  // Content-Range's first byte, -1 when absent
  bool decided = false;    // the body's place in the file is fixed
  std::string failure;
  const std::atomic<bool>* stop = nullptr;
  std::atomic<float>* progress = nullptr;
  std::atomic<int64_t>* bytes = nullptr;
};

bool StartsWithNoCase(const char* s, size_t n, const char* prefix) {
  const size_t p = std::strlen(prefix);
  if (n < p) return false;
  for (size_t i = 0; i < p; ++i) {
    char c = s[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (StartsWithNoCase(data, n, "http/")) {
    // A new answer (after a redirect): only the last one counts.
    t->rangeFrom = -1;
    const char* sp = static_cast<const char*>(std::memchr(data, ' ', n));
    t->status = sp ? std::strtol(sp + 1, nullptr, 10) : 0;
  } else if (StartsWithNoCase(data, n, "content-range:")) {
    // "bytes <first>-<last>/<length>"
    std::string value(data + 14, n - 14);
    const size_t bytes = value.find("bytes");
    if (bytes != std::string::npos) {
      const char* p = value.c_str() + bytes + 5;
      while (*p == ' ') ++p;
      char* end = nullptr;
      const long long first = std::strtoll(p, &end, 10);
      if (end != p && *end == '-') t->rangeFrom = first;
    }
  }
  return n;
}

// Fixes where the body goes once its answer is known.
bool Decide(Transfer& t) {
  t.decided = true;
  if (t.status == 206) {
    if (t.rangeFrom != t.start) {
      t.failure = "the server sent bytes from " + std::to_string(t.rangeFrom) + ", not from " + std::to_string(t.start);
      return false;
    }
    return true;
  }
  if (t.status == 200) {
    // The whole file again: what was there is replaced, not appended to.
    if (::ftruncate(t.fd, 0) != 0 || ::lseek(t.fd, 0, SEEK_SET) != 0) {
      t.failure = std::string("cannot rewrite the file: ") + std::strerror(errno);
      return false;
    }
    t.count = 0;
    t.bytes->store(0);
    t.progress->store(0);
    return true;
  }
  t.failure = "the answer is " + std::to_string(t.status);
  return false;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (t->stop->load()) return 0;
  if (!t->decided && !Decide(*t)) return 0;
  if (t->count + static_cast<int64_t>(n) > t->total) {
    t->failure = "the server sent more than " + std::to_string(t->total) + " bytes";
    return 0;
  }
  if (!platform::WriteAll(t->fd, std::string_view(data, n))) {
    t->failure = std::string("cannot write the file: ") + std::strerror(errno);
    return 0;
  }
  t->count += static_cast<int64_t>(n);
  t->bytes->store(t->count);
  t->progress->store(static_cast<float>(t->count) / static_cast<float>(t->total));
  return n;
}

}  // namespace

std::string RangedDownload::error() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return error_;
}

void RangedDownload::Fail(std::string why) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    error_ = std::move(why);
  }
  state_.store(State::Failed);
}

void RangedDownload::Start(std::string url, std::string savePath, int64_t totalLength) {
  Stop();
  stop_.store(false);
  progress_.store(0);
  bytes_.store(0);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    error_.clear();
  }
  state_.store(State::Running);
  thread_ = std::thread([this, url = std::move(url), savePath = std::move(savePath), totalLength]() mutable {
    Run(std::move(url), std::move(savePath), totalLength);
  });
}

void RangedDownload::Stop() {
  stop_.store(true);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (multi_ != nullptr) curl_multi_wakeup(static_cast<CURLM*>(multi_));
  }
  if (thread_.joinable()) thread_.join();
}

void RangedDownload::Run(std::string url, std::string savePath, int64_t totalLength) {
  static const bool initialised = (curl_global_init(CURL_GLOBAL_DEFAULT), true);
  (void)initialised;
  if (totalLength < 0) return Fail("the expected length is negative");

  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(savePath).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  if (ec) return Fail("cannot create " + folder.string() + ": " + ec.message());
  const int fd = ::open(savePath.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) return Fail("cannot open " + savePath + ": " + std::strerror(errno));
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};

  off_t length = ::lseek(fd, 0, SEEK_END);
  if (length < 0) return Fail("cannot read the length of " + savePath + ": " + std::strerror(errno));
  if (length > totalLength) {
    // More than the download: not a part of it.
    if (::ftruncate(fd, 0) != 0 || ::lseek(fd, 0, SEEK_SET) != 0) {
      return Fail("cannot empty " + savePath + ": " + std::strerror(errno));
    }
    length = 0;
  }
  bytes_.store(length);
  if (length == totalLength) {
    progress_.store(1.0f);
    state_.store(State::Done);
    return;
  }

  Transfer t;
  t.fd = fd;
  t.start = length;
  t.count = length;
  t.total = totalLength;
  t.stop = &stop_;
  t.progress = &progress_;
  t.bytes = &bytes_;

  CURL* easy = curl_easy_init();
  CURLM* multi = curl_multi_init();
  if (easy == nullptr || multi == nullptr) {
    if (easy) curl_easy_cleanup(easy);
    if (multi) curl_multi_cleanup(multi);
    return Fail("cannot create a transfer");
  }
  char errorBuffer[CURL_ERROR_SIZE] = {};
  const std::string range = std::to_string(length) + "-";
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(easy, CURLOPT_RANGE, range.c_str());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 32L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
  curl_multi_add_handle(multi, easy);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    multi_ = multi;
  }

  CURLcode result = CURLE_OK;
  bool finished = false;
  while (!stop_.load()) {
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK) break;
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
      if (msg->msg == CURLMSG_DONE) {
        result = msg->data.result;
        finished = true;
      }
    }
    if (finished) break;
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    multi_ = nullptr;
  }
  curl_multi_remove_handle(multi, easy);
  curl_easy_cleanup(easy);
  curl_multi_cleanup(multi);

  if (stop_.load()) return Fail("stopped");
  // An answer without a body (a 416, a 404 with nothing in it) decides here.
  if (finished && result == CURLE_OK && !t.decided && t.count != totalLength && !Decide(t)) return Fail(t.failure);
  if (!t.failure.empty()) return Fail(t.failure);
  if (!finished || result != CURLE_OK) {
    return Fail(errorBuffer[0] != '\0' ? std::string(errorBuffer) : std::string(curl_easy_strerror(result)));
  }
  if (t.count != totalLength) {
    return Fail("the answer ended after " + std::to_string(t.count) + " of " + std::to_string(totalLength) + " bytes");
  }
  if (::fdatasync(fd) != 0) return Fail("cannot flush " + savePath + ": " + std::strerror(errno));
  state_.store(State::Done);
}

}  // namespace platform
