// Engine::ReadConfig: the app-upgrade wipe when the installed app is newer
// than the downloads, the resource version from "config.txt" and the log
// gate's switch.

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "assets/Loaders.h"
#include "boot/AppUpgradeWipe.h"
#include "boot/Engine.h"
#include "boot/StartGameView.h"
#include "framework/Tools.h"
#include "platform/core/Application.h"
#include "platform/core/Text.h"
#include "platform/json/Json.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/web/WebRequest.h"
#include "settings/Debug.h"
#include "settings/DebugConsts.h"
#include "settings/GameConsts.h"
#include "settings/GameDefine.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kBundleVersionKey = "bundleVersionStr";
constexpr std::string_view kDefaultBundleVersion = "1.2.1";

// Reads "version" from one copy of "config.txt" into `version`; a copy that
// does not load, decipher or parse leaves it empty.
platform::Routine ReadVersionFrom(std::string path, std::string url, std::string& version) {
  Debug::LogWarning("ReadConfig:" + url);
  auto req = platform::WebRequest::Get(url);
  req->Send();
  // Named, and capturing no owner: GCC 12 destroys a temporary awaitable's
  // captures twice.
  platform::WebRequest* pending = req.get();
  platform::WaitUntil loaded{[pending] { return pending->isDone(); }};
  co_await loaded;
  std::string text;
  bool ok = !req->isNetworkError() && !req->isHttpError();
  if (ok && GameDefine::IsAssetsEncryption) {
    try {
      text = com::engine::massload::AssetBundleLoader::GetAbDc(req->data(), false);
    } catch (const std::exception& e) {
      Debug::LogError("ReadConfig: " + path + " cannot be deciphered: " + e.what());
      ok = false;
    }
  } else if (ok) {
    text = req->data();
  }
  req->Dispose();
  if (!ok) {
    Debug::LogError("ReadConfig Fail!!!");
    co_return;
  }
  Debug::Log(platform::LogSafe(text));
  auto doc = platform::ParseJson(text);
  if (!doc) {
    Debug::LogError("ReadConfig Fail!!!");
    co_return;
  }
  version = Vexor::Tools::FixJsonDataToString(&*doc, "version", platform::Application::version);
}

}  // namespace

platform::Routine Engine::ReadConfig() {
  const std::string name = GetReadTxtFileName("config.txt");
  const std::string persistentPath = GameConsts::PersistentDataPath() + name;
  const std::string persistentUrl = GameConsts::PersistentDataUrl() + name;
  const std::string streamingPath = GameConsts::StreamingAssetsPath() + name;
  const std::string streamingUrl = GameConsts::StreamingAssetsUrl() + name;

  const std::string stored = platform::PlayerPrefs::GetString(kBundleVersionKey, kDefaultBundleVersion);
  const std::string app = platform::Application::version;
  const bool wipe = IsInnerHighVersion(stored, app) && !GameDefine::IsDownloadPackage();
  Debug::LogFormat("【比较版本】当前版本{0},包体版本{1}", stored, app);
  if (wipe) {
    const std::string root = platform::Application::persistentDataPath;
    const std::string folder = root + "/" + GameConsts::GetOS();
    Debug::LogFormat("【清除本地文件】{0},当前版本{1},包体版本{2}", folder, stored, app);
    std::error_code ec;
    if (fs::is_directory(folder, ec)) {
      co_await WipeAppUpgrade(folder, root, [](float percent) {
        StartGameView::Instance()->SetTip(platform::Format("{0}{1}%", GetRealText(2), percent));
      });
      co_await platform::NextFrame{};
    }
    platform::PlayerPrefs::SetString(kBundleVersionKey, app);
  }

  version.clear();
  std::error_code ec;
  if (fs::is_regular_file(platform::Application::ResolveFilePath(persistentPath), ec)) {
    co_await ReadVersionFrom(persistentPath, persistentUrl, version);
  }
  if (version.empty() && fs::is_regular_file(platform::Application::ResolveFilePath(streamingPath), ec)) {
    co_await ReadVersionFrom(streamingPath, streamingUrl, version);
  }
  if (version.empty()) version = app;
  appVersion = app;

  if (GameDefine::IsForceDebug) DebugConsts::PrintLog = true;
  set_IS_DEBUG(DebugConsts::PrintLog);
  co_await platform::NextFrame{};
}
