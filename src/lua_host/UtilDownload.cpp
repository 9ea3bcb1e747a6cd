// Corvane::Util::DownloadTexture: a picture from the resource server's
// "images/" folder, fetched by a routine on the start-up driver's component.

#include <memory>
#include <string>

#include "lua_host/HostLinks.h"
#include "lua_host/Util.h"
#include "platform/core/Routine.h"
#include "platform/core/Text.h"
#include "platform/core/Time.h"
#include "platform/web/WebRequest.h"
#include "settings/Debug.h"

namespace Corvane {

using com::engine::massload::LoadCompleteDelegate;
using com::engine::massload::LoaderItem;

namespace {

constexpr int kAttempts = 5;
constexpr double kStallSeconds = 5.0;
constexpr double kRetryPause = 1.0;

void Deliver(const std::string& url, const std::string* bytes, const LoadCompleteDelegate& cb) {
  auto item = std::make_shared<LoaderItem>();
  item->path = url;
  if (bytes != nullptr) item->bytes = *bytes;
  if (cb) cb(item);
}

platform::Routine Download(std::string url, LoadCompleteDelegate cb) {
  Debug::Log("_download start url = " + platform::LogSafe(url));
  const std::string address = HostLinks::Read(HostLinks::Installed().resourceUrl) + "images/" + url;
  // The address is built from a server's value and Lua's text: an outside
  // address, which goes out only over http or https.
  if (!platform::WebRequest::FetchesFromOutside(address)) {
    Debug::LogError("DownloadTexture: only http and https addresses are fetched, not " + platform::LogSafe(address));
    Deliver(url, nullptr, cb);
    co_return;
  }
  int attemptsLeft = kAttempts;
  std::shared_ptr<platform::WebRequest> request =
      platform::WebRequest::Get(address, platform::WebRequest::Origin::Outside);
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
    request = platform::WebRequest::Get(address, platform::WebRequest::Origin::Outside);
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
    Debug::LogError("DownloadTexture: nothing hosts the download of " + platform::LogSafe(url));
    Deliver(url, nullptr, cb);
    return;
  }
  host->StartCoroutine(Download(url, std::move(cb)));
}

}  // namespace Corvane
