// Corvane::Util::DownloadTexture: a picture from the resource server's
// "images/" folder, fetched by a routine on the start-up driver's component.

#include <memory>
#include <string>

#include "lua_host/HostLinks.h"
#include "lua_host/Util.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include "platform/web/WebRequest.h"
#include "settings/Debug.h"

namespace Corvane {

using com::engine::massload::LoaderItem;
using com::engine::massload::LoadCompleteDelegate;

namespace {

constexpr int kAttempts = 5;
constexpr double kStallSeconds = 5.0;
constexpr double kRetryPause = 1.0;

// The address is built from a server's value and Lua's text: the web
// request would also read local files, so only http and https go out.
bool WebAddress(const std::string& address) {
  auto starts = [&](std::string_view scheme) {
    if (address.size() < scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i) {
      char c = address[i];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c != scheme[i]) return false;
    }
    return true;
  };
  return starts("http://") || starts("https://");
}

void Deliver(const std::string& url, const std::string* bytes, const LoadCompleteDelegate& cb) {
  auto item = std::make_shared<LoaderItem>();
  item->path = url;
  if (bytes != nullptr) item->bytes = *bytes;
  if (cb) cb(item);
}

platform::Routine Download(std::string url, LoadCompleteDelegate cb) {
  Debug::Log("_download start url = " + url);
  const std::string address = HostLinks::Read(HostLinks::Installed().resourceUrl) + "images/" + url;
  if (!WebAddress(address)) {
    Debug::LogError("DownloadTexture: only http and https addresses are fetched, not " + address);
    Deliver(url, nullptr, cb);
    co_return;
  }
  int attemptsLeft = kAttempts;
  std::shared_ptr<platform::WebRequest> request = platform::WebRequest::Get(address);
  request->Send();
  while (true) {
    double stall = 0;
    float progress = 0;
    while (!request->isDone() && !request->isNetworkError()) {
      if (platform::Time::deltaTime() > 0) stall += platform::Time::deltaTime();
      if (request->downloadProgress() != progress) {
        stall = 0;
        progress = request->downloadProgress();
      } else if (stall >= kStallSeconds) {
        break;
      }
      co_await platform::NextFrame{};
    }
    const int64_t code = request->responseCode();
    if (code == 404) {
      Debug::LogError("地址不存在");
    } else if (request->isNetworkError()) {
      Debug::LogError("网络错误，请检查网络连接");
    } else if (!request->isDone() || request->downloadProgress() < 1) {
      // stalled
    } else if (code < 200 || code >= 300) {
      Debug::LogError("DownloadTexture: the answer " + std::to_string(code) + " is no picture");
    } else {
      break;
    }
    if (--attemptsLeft == 0) break;
    request->Abort();
    request->Dispose();
    co_await platform::WaitForSeconds{kRetryPause};
    Debug::LogWarning("重新下载");
    request = platform::WebRequest::Get(address);
    request->Send();
  }
  Deliver(url, attemptsLeft > 0 ? &request->data() : nullptr, cb);
  request->Dispose();
  co_await platform::NextFrame{};
}

}  // namespace

void Util::DownloadTexture(const std::string& url, LoadCompleteDelegate cb) {
  platform::MonoBehaviour* host = HostLinks::Read(HostLinks::Installed().routineHost);
  if (host == nullptr) host = Lua();
  if (host == nullptr) {
    Debug::LogError("DownloadTexture: nothing hosts the download of " + url);
    Deliver(url, nullptr, cb);
    return;
  }
  host->StartCoroutine(Download(url, std::move(cb)));
}

}  // namespace Corvane
