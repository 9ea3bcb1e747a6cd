/*
 * Fetches a resource package as one zip and unpacks it into the persistent folder, step by step:
 * clear the folder, ask for the length, download, unpack, finish. Each step is a coroutine that
 * ends by calling CheckNext, which starts either the next step or the same one again. The head
 * request passes its result on in totalZipLength, which the download needs. HttpDownLoad wraps a
 * background worker and reports its end only when it is polled, so the callbacks run within the
 * game's frames. The package version is stored only in the last step, after which Callback lets
 * the start go on.
 */
#include "boot/DownloadPakage.h"

#include <cmath>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "boot/ClientUpdate.h"
#include "boot/Engine.h"
#include "boot/ServerCfg.h"
#include "boot/StartGameView.h"
#include "engine_utils/Tools.h"
#include "framework/Tools.h"
#include "platform/core/Application.h"
#include "platform/core/Parse.h"
#include "platform/core/Text.h"
#include "platform/core/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/web/WebRequest.h"
#include "settings/Debug.h"
#include "settings/GameConsts.h"
#include "settings/GameDefine.h"

namespace fs = std::filesystem;

namespace {

// Limits how many files are deleted in one frame, so that a full folder does not freeze the
// screen.
constexpr size_t kDeletesPerFrame = 10;
constexpr double kRetrySeconds = 1.0;

}  // namespace

// ---- HttpDownLoad

void HttpDownLoad::DownLoad(std::string url, std::string savePath, int64_t totalLength, std::function<void()> callBack,
                            std::function<void()> failCallBack) {
  // Flags and callbacks are set before the worker starts, so a Poll right afterwards sees the
  // state of this download and not of the last.
  isStop_ = false;
  delivered_ = false;
  callBack_ = std::move(callBack);
  failCallBack_ = std::move(failCallBack);
  worker_.Start(std::move(url), std::move(savePath), totalLength);
}

void HttpDownLoad::Close() {
  // From here on Poll reports nothing, even if the worker had already finished.
  isStop_ = true;
  worker_.Stop();
}

// Has to be called regularly by the owner. It reports the end at most once for each DownLoad,
// through one of the two callbacks.
void HttpDownLoad::Poll() {
  if (delivered_ || isStop_) return;
  const auto state = worker_.state();
  if (state == platform::RangedDownload::State::Done) {
    // Set before the call, so that a callback which polls again does not report twice.
    delivered_ = true;
    if (callBack_) callBack_();
  } else if (state == platform::RangedDownload::State::Failed) {
    delivered_ = true;
    if (failCallBack_) failCallBack_();
  }
}

// ---- DownloadPakage

void DownloadPakage::Awake() {
  // Only the first component becomes the instance and takes the view; the package version is set
  // for each.
  if (!instance_) {
    instance_ = this;
    view = StartGameView::Instance();
  }
  pkgVersion = ServerCfg::packageVersion;
}

void DownloadPakage::Start() { StartDown(); }

void DownloadPakage::OnDestroy() {
  // The worker is stopped first, so that it does not go on writing after the component is gone.
  CloseDownload();
  if (instance_.get() == this) instance_ = nullptr;
}

// May be called at any time and repeatedly; without a download it does nothing.
void DownloadPakage::CloseDownload() {
  if (donwload) donwload->Close();
  donwload.reset();
}

std::string DownloadPakage::GetRealText(int index) { return Engine::GetRealText(index); }

std::string DownloadPakage::GetPkgZipUrl(const std::string& name) {
  // Nothing is put between the resource address and 2018, so the address must end in a slash.
  return platform::Format("{0}2018/{1}/{2}/{3}", ServerCfg::resourceUrl, GameConsts::GetOS(), ServerCfg::version, name);
}

std::string DownloadPakage::GetSaveLocalFilePath(const std::string& name) {
  return GameConsts::PersistentDataPath() + name;
}

// The same checks and log lines as the hot update's.
bool DownloadPakage::OrbisNetError(const platform::WebRequest* request) { return ClientUpdate::OrbisNetError(request); }

double DownloadPakage::PackageMB(int64_t totalLength) {
  const float mb = static_cast<float>(totalLength) * 0.0009765625f * 0.0009765625f;
  return std::nearbyint(static_cast<double>(mb) * 1000.0) / 1000.0;
}

void DownloadPakage::StartDown() {
  zipName = GameDefine::ExtraMark() + "Pkg_" + pkgVersion + ".zip";
  downZipUrl = GetPkgZipUrl(zipName);
  // Locally the package lies directly in the resource folder under its file
  // name, whatever folders its name (or the server's version text) holds.
  saveZipPath = GetSaveLocalFilePath(fs::path(zipName).filename().string());
  saveZipDir = fs::path(saveZipPath).parent_path().string() + "/";
  Debug::Log("正在下载：" + platform::LogSafe(downZipUrl) + "\n" + platform::LogSafe(saveZipPath) + "\n" +
             platform::LogSafe(saveZipDir));
  CheckNext(DownPkgStep::None, true);
}

// With isEnterNext the step after the given one starts, otherwise the given one starts again:
// DownHead with true leads to DownZip, with false back to DownHead. Finish is not advanced any
// further.
void DownloadPakage::CheckNext(DownPkgStep step, bool isEnterNext) {
  // This also stops the step that is calling, and an unpacking it may have started. A step must
  // therefore have done all its work before it calls CheckNext.
  StopAllCoroutines();
  DownPkgStep next = step;
  if (isEnterNext && step < DownPkgStep::Finish) next = static_cast<DownPkgStep>(static_cast<int32_t>(step) + 1);
  switch (next) {
    case DownPkgStep::ClearFiles: StartCoroutine(IE_ClearFiles()); break;
    case DownPkgStep::DownHead: StartCoroutine(IE_DownHead()); break;
    case DownPkgStep::DownZip: StartCoroutine(IE_DownZip()); break;
    case DownPkgStep::DecomZip: StartCoroutine(IE_DecomZip()); break;
    case DownPkgStep::Finish: StartCoroutine(IE_Finish()); break;
    case DownPkgStep::None: break;
  }
}

// Deletes file by file with progress, then removes the folders. A file that cannot be deleted is
// logged, and the next step starts all the same.
platform::Routine DownloadPakage::IE_ClearFiles() {
  Engine::ReportMark("DownloadPakage ClearFiles");
  Debug::Log("DownloadPakage ClearFiles");
  const fs::path folder = GameConsts::PersistentDataPath();
  // A package that is already there is spared. Only the name is compared, so a file of that name
  // in a subfolder is skipped here as well, but goes with its folder below.
  const std::string keep = fs::path(saveZipPath).filename().string();
  std::error_code ec;
  // Made first, because listing a missing folder would be an error.
  fs::create_directories(folder, ec);

  // Every file below the folder, links included as themselves: a linked
  // folder is never entered, so nothing outside is deleted.
  std::vector<fs::path> files;
  for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    std::error_code kind;
    if (it->is_directory(kind) && !it->is_symlink(kind)) continue;
    if (it->path().filename() != keep) files.push_back(it->path());
  }
  if (ec) Debug::LogError("DownloadPakage ClearFiles: cannot list " + folder.string() + ": " + ec.message());

  const size_t total = files.size();
  size_t taken = 0;
  size_t done = 0;
  std::vector<fs::path> pending;
  // An empty folder skips the loop, so the division by total never meets zero. With 25 files the
  // passes take 10, 10 and 5 and show 40, 80 and 100 percent.
  while (done < total) {
    while (pending.size() < kDeletesPerFrame && taken < total) {
      const fs::path& file = files[taken++];
      std::error_code rm;
      fs::remove(file, rm);
      std::error_code probe;
      // The link itself is looked at, not its target, so a link to a missing file still counts as
      // present. If the file is gone despite the error, it is counted in the check below.
      if (rm && fs::exists(fs::symlink_status(file, probe))) {
        // Reported and counted, so that one locked file cannot hold the start.
        Debug::LogError("DownloadPakage ClearFiles: cannot delete " + file.string() + ": " + rm.message());
        ++done;
        continue;
      }
      pending.push_back(file);
    }
    // Goes backwards, so that erasing an entry does not shift those still to be looked at.
    for (size_t i = pending.size(); i-- > 0;) {
      std::error_code probe;
      if (!fs::exists(fs::symlink_status(pending[i], probe))) {
        ++done;
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
    const float percent = Vexor::Tools::GetTwoFloatValue(static_cast<float>(done) * 100.0f / static_cast<float>(total));
    if (view) view->SetTip(platform::Format("{0}{1}%", GetRealText(2), percent));
    if (done < total) co_await platform::NextFrame{};
  }

  // The folders are collected first, because deleting them during the listing would change what is
  // being listed.
  std::vector<fs::path> subfolders;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    if (it->is_directory(kind) && !it->is_symlink(kind)) subfolders.push_back(it->path());
  }
  for (const fs::path& sub : subfolders) {
    std::error_code rm;
    fs::remove_all(sub, rm);
    if (rm) Debug::LogError("DownloadPakage ClearFiles: cannot delete " + sub.string() + ": " + rm.message());
  }
  co_await platform::NextFrame{};
  CheckNext(DownPkgStep::ClearFiles, true);
}

platform::Routine DownloadPakage::IE_DownHead() {
  Engine::ReportMark("DownloadPakage DownHead");
  Debug::Log("DownloadPakage DownHead");
  auto req = platform::WebRequest::Head(downZipUrl, platform::WebRequest::Origin::Outside);
  req->Send();
  if (view) view->SetTip(GetRealText(14));
  // The time limit counts from the last change of progress, not from the start of the request, so
  // a slow answer that still moves is not cut off.
  float lastProgress = req->downloadProgress();
  double lastChange = platform::Time::time();
  while (!req->isDone() && !req->isNetworkError()) {
    co_await platform::NextFrame{};
    if (req->downloadProgress() != lastProgress) {
      lastProgress = req->downloadProgress();
      lastChange = platform::Time::time();
    }
    if (platform::Time::time() - lastChange >= DownOutTime) {
      Debug::LogWarning("head time out");
      break;
    }
  }
  // A request left by the timeout is not done, so it fails here together with network errors.
  bool failed = OrbisNetError(req.get()) || !req->isDone() || req->downloadProgress() < 1.0f;
  std::optional<int64_t> length;
  if (!failed) {
    if (req->responseCode() < 200 || req->responseCode() >= 300) {
      Debug::LogWarning("DownloadPakage DownHead: the answer is " + std::to_string(req->responseCode()));
      failed = true;
    } else if (auto header = req->GetResponseHeader("Content-Length");
               !header || !(length = platform::ParseInt64(*header)) || *length < 0) {
      Debug::LogWarning("DownloadPakage DownHead: the answer has no usable Content-Length");
      failed = true;
    }
  }
  if (failed) {
    // Waits first, so that a server that is down is not asked in every frame.
    co_await platform::WaitForSeconds{kRetrySeconds};
    Debug::LogWarning("head重新下载");
    req->Abort();
    req->Dispose();
    co_await platform::NextFrame{};
    CheckNext(DownPkgStep::DownHead, false);
    co_return;
  }
  totalZipLength = *length;
  req->Abort();
  req->Dispose();
  co_await platform::NextFrame{};
  CheckNext(DownPkgStep::DownHead, true);
}

platform::Routine DownloadPakage::IE_DownZip() {
  Engine::ReportMark("DownloadPakage DownZip");
  Debug::Log("DownloadPakage DownZip");
  // The old worker is stopped and joined before the new one opens the file.
  CloseDownload();
  // Shared with the callbacks, which belong to donwload and may outlive this routine when
  // CheckNext stops it.
  auto over = std::make_shared<bool>(false);
  auto failed = std::make_shared<bool>(false);
  donwload = std::make_unique<HttpDownLoad>();
  donwload->DownLoad(
      downZipUrl, saveZipPath, totalZipLength, [over] { *over = true; },
      [over, failed] {
        *over = true;
        *failed = true;
      });
  const double size = PackageMB(totalZipLength);
  float lastProgress = 0;
  double lastChange = platform::Time::time();
  while (!*over) {
    co_await platform::NextFrame{};
    // The callbacks run inside this call, so over and failed can change between here and the check
    // of the time limit.
    donwload->Poll();
    const float progress = donwload->progress();
    if (progress != lastProgress) {
      lastProgress = progress;
      lastChange = platform::Time::time();
      if (view) view->SetDownloadPkgAssets(size * progress, size, progress);
    }
    // A download that has just ended is not treated as stalled, even if its progress had stood
    // still before.
    if (!*over && platform::Time::time() - lastChange > DownOutTime) {
      Debug::LogWarning("DownloadPakage DownZip: no progress for 3 s; starting again");
      *failed = true;
      break;
    }
  }
  // The error text belongs to the download object, so it is read before CloseDownload destroys
  // that.
  if (*failed && donwload && !donwload->error().empty()) {
    Debug::LogWarning("DownloadPakage DownZip: " + platform::LogSafe(donwload->error()));
  }
  CloseDownload();
  co_await platform::NextFrame{};
  // A failure starts this step again with the length already known; the head request is not
  // repeated.
  CheckNext(DownPkgStep::DownZip, !*failed);
}

platform::Routine DownloadPakage::IE_DecomZip() {
  Engine::ReportMark("DownloadPakage DecomZip");
  Debug::Log("DownloadPakage DecomZip");
  auto complete = std::make_shared<bool>(false);
  auto failed = std::make_shared<bool>(false);
  StartGameView* screen = view;
  // Unpacks in a coroutine of its own while this one waits for a flag, so the progress can be
  // drawn between frames.
  StartCoroutine(com::engine::Tools::UnZip(
      saveZipPath, saveZipDir, "",
      [complete, screen](int64_t done, int64_t total) {
        // An empty package has a total of 0; it shows as full and, as 0 equals 0, counts as
        // complete.
        if (screen) screen->SetLoading(GetRealText(15), total > 0 ? static_cast<float>(done) / total : 1.0f);
        if (done == total) *complete = true;
      },
      [failed] { *failed = true; }));
  while (!*complete && !*failed) co_await platform::NextFrame{};
  if (*complete && !*failed) {
    Engine::ReportMark("DownloadPakage DecomZip Finish");
    co_await platform::NextFrame{};
    CheckNext(DownPkgStep::DecomZip, true);
    co_return;
  }
  Engine::ReportMark("DownloadPakage DecomZip Fail");
  Debug::Log("DownloadPakage DecomZip Fail");
  // Without a screen there is no one to ask, so no further step is started.
  if (!view) co_return;
  // The player may answer long after this, when the component has been destroyed; the reference is
  // then null and the answer is ignored.
  platform::Ref<DownloadPakage> self(this);
  view->SetWindowTip(
      true, GetRealText(13),
      [self](const std::string&) {
        DownloadPakage* me = self.get();
        if (!me) return;
        Debug::Log("DownloadPakage DecomZip restart");
        // A package that does not unpack is fetched anew, not unpacked again.
        std::error_code ec;
        // Has to happen before ClearFiles starts, since that step spares the package by its name.
        fs::remove(me->saveZipPath, ec);
        me->CheckNext(DownPkgStep::ClearFiles, false);
        if (me->view) me->view->SetWindowTip(false, "", nullptr, nullptr);
      },
      [](const std::string&) { platform::Application::Quit(); });
}

platform::Routine DownloadPakage::IE_Finish() {
  co_await platform::NextFrame{};
  WriteVersionCfg();
}

// The order matters: the version is recorded first, then the zip is deleted, and the start goes on
// last, when nothing is left to do here.
void DownloadPakage::WriteVersionCfg() {
  Debug::Log("===Downloaded===");
  SaveConfig();
  std::error_code ec;
  fs::remove(saveZipPath, ec);
  Debug::Log("Downloaded SaveFile");
  if (view) view->SetLoadProgressActive(false);
  Engine::ReportMark("DownloadPakage SaveFile Finish");
  ContinueRunGame();
}

// Records the server's package version on the device under a fixed key.
void DownloadPakage::SaveConfig() { platform::PlayerPrefs::SetString("packageVersion", ServerCfg::packageVersion); }

void DownloadPakage::ContinueRunGame() {
  Debug::Log("ContinueRunGame");
  // Callback is optional; if none is set, the step ends with the log line.
  if (Callback) Callback();
}
