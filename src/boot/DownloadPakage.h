#pragma once
// The whole-package download: replaces the downloadable resources with one
// package zip from the resource server when the edition downloads packages
// and the stored "packageVersion" differs from the server's. The start adds
// it to "Engine", sets Callback and waits; the hot update follows.
//
// Five steps, one routine at a time: empty the resource folder (keeping a
// partly downloaded package of this version), ask for the package's length
// (HEAD), download it with resume on a background thread, unpack it into the
// resource folder, store the package version. A failed length request or
// download repeats itself; a failed unpacking asks the player, and yes starts
// again from the emptying with the package fetched anew.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GlobalState.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/web/RangedDownload.h"

namespace platform {
class WebRequest;
}
class StartGameView;

// One resumable download; the worker runs on its own thread and the outcome
// is delivered on the main thread by Poll, which the owner calls once a frame.
class HttpDownLoad {
 public:
  HttpDownLoad() = default;
  ~HttpDownLoad() { Close(); }
  HttpDownLoad(const HttpDownLoad&) = delete;
  HttpDownLoad& operator=(const HttpDownLoad&) = delete;

  float progress() const { return worker_.progress(); }
  bool isDone() const { return worker_.state() == platform::RangedDownload::State::Done; }
  bool isStop() const { return isStop_; }

  // Starts the worker and returns at once; totalLength is a byte count.
  void DownLoad(std::string url, std::string savePath, int64_t totalLength, std::function<void()> callBack,
                std::function<void()> failCallBack);
  // Stops the worker and waits for it; its outcome is no longer delivered.
  void Close();
  // Main thread, once a frame: runs the completion or failure callback once
  // the worker has ended.
  void Poll();
  std::string error() const { return worker_.error(); }

 private:
  platform::RangedDownload worker_;
  std::function<void()> callBack_;
  std::function<void()> failCallBack_;
  bool isStop_ = false;
  bool delivered_ = false;
};

class DownloadPakage : public platform::MonoBehaviour {
 public:
  enum class DownPkgStep : int32_t { None = 0, ClearFiles = 1, DownHead = 2, DownZip = 3, DecomZip = 4, Finish = 5 };

  static constexpr float DownOutTime = 3.0f;

  static DownloadPakage* Instance() { return instance_.get(); }

  StartGameView* view = nullptr;
  std::function<void()> Callback;
  std::string pkgVersion = "1.0.0";
  int64_t totalZipLength = 0;
  std::string zipName;
  std::string downZipUrl;
  std::string saveZipPath;
  std::string saveZipDir;
  std::unique_ptr<HttpDownLoad> donwload;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void StartDown();
  void CheckNext(DownPkgStep step, bool isEnterNext);
  platform::Routine IE_ClearFiles();
  platform::Routine IE_DownHead();
  platform::Routine IE_DownZip();
  platform::Routine IE_DecomZip();
  platform::Routine IE_Finish();
  void WriteVersionCfg();
  void SaveConfig();
  void ContinueRunGame();
  static std::string GetRealText(int index);
  static std::string GetPkgZipUrl(const std::string& name);
  static std::string GetSaveLocalFilePath(const std::string& name);
  // 404 ("地址不存在") and network errors ("网络错误，请检查网络连接") are true.
  static bool OrbisNetError(const platform::WebRequest* request);
  // totalLength bytes in MB: single precision, rounded to three decimals.
  static double PackageMB(int64_t totalLength);

  // Forgets the instance. platform::GlobalState::Reset() runs it; a test may
  // also run it alone mid-test.
  static void ResetStatics() { instance_ = nullptr; }

 private:
  void CloseDownload();
  static inline platform::Ref<DownloadPakage> instance_;
  static inline const bool resetRegistered_ = platform::GlobalState::Register("DownloadPakage", &ResetStatics);
};
