#include "boot/Engine.h"

#include <array>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "assets/LoaderHelp.h"
#include "assets/MassLoader.h"
#include "assets/Loaders.h"
#include "assets/UrlHelp.h"
#include "boot/LanguageContrl.h"
#include "boot/ServerCfg.h"
#include "boot/SetLanguageView.h"
#include "boot/StallTimer.h"
#include "boot/StartGameView.h"
#include "lua_host/Facade.h"
#include "lua_host/SDK.h"
#include "platform/core/Messages.h"
#include "platform/core/SystemInfo.h"
#include "framework/Tools.h"
#include "platform/assets/AssetBundle.h"
#include "platform/assets/Instantiate.h"
#include "platform/core/Application.h"
#include "platform/core/Screen.h"
#include "platform/core/Text.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/crash/CrashReport.h"
#include "platform/toolkit/UICamera.h"
#include "platform/json/Json.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/web/WebRequest.h"
#include "settings/Debug.h"
#include "settings/DebugConsts.h"
#include "settings/EngineHost.h"
#include "settings/GameConsts.h"
#include "settings/GameDefine.h"
#include "settings/LogUtils.h"
#include "settings/Settings.h"

namespace fs = std::filesystem;
using namespace com::engine::massload;

namespace {

constexpr std::array<std::string_view, 15> kBootTexts = {
    "获取服务器配置...", "正在检查内容",       "进入游戏",       "加载游戏资源（不耗流量）",
    "进入游戏中，请等待...", "正在下载",         "初始化客户端...", "正在退出游戏!",
    "开始更新",         "已取消更新!",         "更新完成",       "网络异常是否重试？",
    "加载失败是否重试？", "正在下载资源包",     "正在解压资源包"};

constexpr std::string_view kBundleVersionKey = "bundleVersionStr";
constexpr std::string_view kDefaultBundleVersion = "1.2.1";
constexpr size_t kWipeFilesPerFrame = 10;
constexpr double kReportStallSeconds = 5.0;

// The crash-report service's application id: ten hexadecimal digits handed
// out by the service, so a setting of the installation.
constexpr TextSetting kCrashAppIdKey{"crashReportAppId", ""};

struct Steps {
  Engine::StepAdder packageDownload;
  Engine::StepAdder hotUpdate;
  std::function<void(platform::GameObject&)> inputHandler;
};

Steps& TheSteps() {
  static Steps steps;
  return steps;
}


std::string ChannelId() { return SDK::Instance ? SDK::Instance->GetChannel() : std::string("1010"); }

}  // namespace

bool Engine::IS_DEBUG() { return LogSwitch::IS_DEBUG.load(std::memory_order_relaxed); }
void Engine::set_IS_DEBUG(bool on) { LogSwitch::IS_DEBUG.store(on, std::memory_order_relaxed); }

std::string Engine::GetRealText(int index) {
  if (index < 1 || index > static_cast<int>(kBootTexts.size())) return {};
  return LanguageContrl::Instance()->GetRealText(kBootTexts[static_cast<size_t>(index - 1)]);
}

void Engine::ReportMark(const std::string&) {}
void Engine::ReportMarkAndMsg(const std::string&, const std::string&) {}

void Engine::SetPackageDownloadStep(StepAdder adder) { TheSteps().packageDownload = std::move(adder); }
void Engine::SetHotUpdateStep(StepAdder adder) { TheSteps().hotUpdate = std::move(adder); }
void Engine::SetInputHandlerStep(std::function<void(platform::GameObject&)> adder) {
  TheSteps().inputHandler = std::move(adder);
}

void Engine::ResetToStart() {
  runChainOnStart_ = true;
  TheSteps() = Steps{};
  instance_ = nullptr;
}

void Engine::Awake() {
  instance_ = this;
  platform::Messages::Register<Engine>("MsgFromSDK", &Engine::MsgFromSDK);
  EngineHost::Register(gameObject());
  LogUtils::SetFilterSource([]() -> std::optional<std::string> {
    Engine* e = instance();
    return e ? e->LogTagFilter : std::nullopt;
  });
}

void Engine::Start() {
  if (runChainOnStart_) Init();
}

void Engine::OnDestroy() {
  if (instance_.get() == this) instance_ = nullptr;
}

std::string Engine::GetReadTxtFileName(const std::string& fileName) {
  if (GameDefine::IsAssetsEncryption && !fileName.ends_with(GameConsts::DEC_TXT_END)) {
    return fileName + std::string(GameConsts::DEC_TXT_END);
  }
  return fileName;
}

bool Engine::IsInnerHighVersion(const std::string& persistentVersionStr, const std::string& innerVersionStr) {
  if (persistentVersionStr.empty() || innerVersionStr.empty()) return false;
  auto split = [](std::string_view text) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
      const size_t dot = text.find('.', start);
      parts.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
      if (dot == std::string_view::npos) break;
      start = dot + 1;
    }
    return parts;
  };
  const auto p = split(persistentVersionStr);
  const auto a = split(innerVersionStr);
  if (p.size() != 3 || a.size() != 3) return false;
  for (size_t i = 0; i < 3; ++i) {
    const int32_t pv = Vexor::Tools::StrToInt(p[i], 0);
    const int32_t av = Vexor::Tools::StrToInt(a[i], 0);
    if (pv != av) return av > pv;
  }
  return false;
}

bool Engine::isLiuHaiScreen() {
  const int longSide = std::max(platform::Screen::width, platform::Screen::height);
  const int shortSide = std::min(platform::Screen::width, platform::Screen::height);
  if (shortSide <= 0) return false;
  return static_cast<double>(longSide) / shortSide >= 1.98;
}

void Engine::RetryLater(const std::string& what, std::function<void()> again) {
  Debug::LogError(what + " did not load; asking again in 1 s");
  Engine* engine = instance();
  if (!engine) return;
  struct Retry {
    static platform::Routine After(std::function<void()> again) {
      co_await platform::WaitForSeconds{1.0};
      again();
    }
  };
  engine->StartCoroutine(Retry::After(std::move(again)));
}

void Engine::CreateUIView(const std::string& viewName, ViewAction action, std::function<void()> failed) {
  LoaderHelp::LoadAB(
      UrlHelp::GetViewUrl(viewName),
      [viewName, action = std::move(action)](const LoaderItemPtr& item) {
        platform::GameObject* obj = dynamic_cast<platform::GameObject*>(item->asset.get());
        platform::AssetBundle* bundle = obj ? nullptr : dynamic_cast<platform::AssetBundle*>(item->asset.get());
        if (!obj && !bundle) bundle = item->assetAb.get();
        platform::GameObject* view = StartCreatePanel(viewName, bundle, obj);
        if (action) action(view);
      },
      UnLoadType::Part, false,
      failed ? LoadFailureDelegate([failed](const LoaderItemPtr&) { failed(); }) : LoadFailureDelegate{}, {}, false,
      LoadLevel::LEVEL_200);
}

platform::GameObject* Engine::StartCreatePanel(const std::string& viewName, platform::AssetBundle* bundle,
                                               platform::GameObject* obj) {
  if (!obj && bundle) obj = bundle->LoadAsset<platform::GameObject>(viewName);
  if (!obj) {
    Debug::LogError("StartCreatePanel: the view " + viewName + " is not in its bundle");
    return nullptr;
  }
  platform::GameObject* parent = platform::GameObject::Find("UIRoot/Container_Load");
  platform::GameObject* go = platform::Instantiate(obj, parent ? parent->transform() : nullptr);
  if (!go) return nullptr;
  go->set_name(viewName);
  go->transform()->set_localScale(platform::Vector3{1, 1, 1});
  go->transform()->set_localPosition(platform::Vector3{0, 0, 0});
  return go;
}

void Engine::Exit() {
  if (SDK::Instance) SDK::Instance->OnExit();
}

void Engine::QuitApplication() { platform::Application::Quit(); }

void Engine::Init() {
  PirntPath();
  InitSkorr();
  if (SDK::Instance) SDK::Instance->Init();
  LanguageContrl::Instance()->Init();
  if (auto* root = platform::GameObject::Find("UIRoot")) {
    UIRootGo = root;
    platform::Object::DontDestroyOnLoad(root);
    platform::toolkit::UICamera::SetUIRoot(root);
  }
  platform::GameObject* pool = platform::GameObject::Create("container_effect");
  pool->set_layer(platform::LayerMask::NameToLayer("Default"));
  platform::Object::DontDestroyOnLoad(pool);
  effectPool = pool;
  MassLoader::Instance()->init();
  StartCoroutine(StartGame());
}

platform::Routine Engine::StartGame() {
  co_await platform::EndOfFrame{};
  StartGameView* view = StartGameView::Instance();
  view->InitGUI();
  while (view->step != StartGameView::StartStep::CheckUpdate) co_await platform::NextFrame{};
  co_await platform::WaitForSeconds{0.2};

  co_await ServerCfg::Request();
  while (ServerCfg::data.empty()) co_await platform::NextFrame{};

  view->SetTip(GetRealText(2));
  co_await ReadConfig();
  co_await platform::WaitForSeconds{0.2};
  co_await platform::NextFrame{};

  co_await RequestRunApp();
  co_await platform::NextFrame{};

  view->RefreshProgress();
  co_await CheckDownloadPkg();
  co_await CheckUpdate();
  co_await platform::NextFrame{};
  co_await platform::NextFrame{};

  if (GameDefine::IsUseMultLanguage) {
    SetLanguageView* picker = SetLanguageView::Instance();
    picker->InitGUI();
    while (picker->step != SetLanguageView::SetStep::Saved) co_await platform::NextFrame{};
  }
  co_await LoadingGameResource();
}

namespace {

// Runs a step that a later component provides and waits for its `done`. A
// build without that component logs it and goes on rather than holding the
// boot screen with nothing on it.
platform::Routine RunProvidedStep(Engine::StepAdder adder, Engine& engine, const char* what) {
  if (!adder) {
    Debug::LogError(std::string(what) + " is needed but this build has none; the start goes on without it");
    co_return;
  }
  auto finished = std::make_shared<bool>(false);
  adder(*engine.gameObject(), [finished] { *finished = true; });
  while (!*finished) co_await platform::NextFrame{};
}

}  // namespace

platform::Routine Engine::CheckDownloadPkg() {
  Debug::Log("CheckDownloadPkg");
  if (!GameDefine::IsDownloadPackage()) co_return;
  StartGameView::Instance()->SetTip(GetRealText(2));
  co_await platform::WaitForSeconds{0.2};
  const std::string local = platform::PlayerPrefs::GetString("packageVersion", "");
  const std::string server = ServerCfg::packageVersion;
  Debug::Log("localPkgVersion = " + local + "   serverpkgVersion = " + server);
  if (local == server) co_return;
  co_await RunProvidedStep(TheSteps().packageDownload, *this, "The whole-package download");
}

platform::Routine Engine::CheckUpdate() {
  if (!DebugConsts::HotFix || ServerCfg::hotFix != "1") co_return;
  StartGameView::Instance()->SetTip(GetRealText(2));
  co_await platform::WaitForSeconds{0.2};
  co_await RunProvidedStep(TheSteps().hotUpdate, *this, "The hot update");
}

platform::Routine Engine::LoadingGameResource() {
  StartGameView* view = StartGameView::Instance();
  view->SetTip(GetRealText(3));
  co_await platform::WaitForSeconds{0.3};
  view->InitLoadGui();
  view->SetLoadGameResource(0);
  co_await platform::EndOfFrame{};
  co_await StartCorvane();
}

platform::Routine Engine::StartCorvane() {
  co_await platform::EndOfFrame{};
  if (TheSteps().inputHandler) TheSteps().inputHandler(*gameObject());
  AppFacade::Instance()->StartUp();
}

void Engine::MsgFromSDK(const std::string& msg) {
  // Through the gate, and never with the data: login results travel in it.
  Debug::Log("Engine MsgFromSDK MSG 111: " + std::to_string(msg.size()) + " bytes");
  auto doc = platform::ParseJson(msg);
  if (!doc || !doc->is_object()) {
    Debug::LogWarning("Engine MsgFromSDK: not a JSON object; dropped");
    return;
  }
  const std::string mark = Vexor::Tools::FixJsonDataToString(&*doc, "mark", "");
  std::string data;
  if (mark == "InitSuccess") {
    data = Vexor::Tools::FixJsonDataToString(&*doc, "data", "");
  } else {
    auto it = doc->find("data");
    if (it == doc->end()) {
      Debug::LogWarning("Engine MsgFromSDK " + mark + ": no data; dropped");
      return;
    }
    data = platform::ToJson(*it);
  }
  Debug::Log("Engine MsgFromSDK 222:" + mark);
  // Held for the call: a handler may replace the facade or its dispatcher.
  std::shared_ptr<SDK> sdk = SDK::Instance;
  std::shared_ptr<SDKCallback> callback = sdk ? sdk->sdkCallbackCtrl : nullptr;
  if (callback) callback->MsgFromSDK(mark, data);
}

void Engine::PirntPath() {
  using platform::Application;
  Debug::Log(std::string(platform::NameOf(Application::platform)));
  Debug::Log("dataPath---" + Application::dataPath);
  Debug::Log("streamingAssetsPath---" + Application::streamingAssetsPath);
  Debug::Log("persistentDataPath---" + Application::persistentDataPath);
  Debug::Log("temporaryCachePath---" + Application::temporaryCachePath);
  Debug::Log("GameConsts.StreamingAssetsPath---" + GameConsts::StreamingAssetsPath());
  Debug::Log(std::string(26, '-'));
}

void Engine::InitSkorr() {
  using platform::crash::CrashReport;
  CrashReport::SetDebugMode(true);
  CrashReport::Start(kCrashAppIdKey.Get());
  CrashReport::EnableExceptionHandler();
}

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
    const std::string folder = platform::Application::persistentDataPath + "/" + GameConsts::GetOS();
    Debug::LogFormat("【清除本地文件】{0},当前版本{1},包体版本{2}", folder, stored, app);
    co_await WipeDownloads(folder, app);
  }

  version.clear();
  std::error_code ec;
  if (fs::is_regular_file(platform::Application::ResolveFilePath(persistentPath), ec)) co_await ReadVersionFrom(persistentPath, persistentUrl);
  if (version.empty() && fs::is_regular_file(platform::Application::ResolveFilePath(streamingPath), ec)) {
    co_await ReadVersionFrom(streamingPath, streamingUrl);
  }
  if (version.empty()) version = app;
  appVersion = app;

  if (GameDefine::IsForceDebug) DebugConsts::PrintLog = true;
  set_IS_DEBUG(DebugConsts::PrintLog);
  co_await platform::NextFrame{};
}

platform::Routine Engine::ReadVersionFrom(std::string path, std::string url) {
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
      text = AssetBundleLoader::GetAbDc(req->data(), false);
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
  Debug::Log(text);
  auto doc = platform::ParseJson(text);
  if (!doc) {
    Debug::LogError("ReadConfig Fail!!!");
    co_return;
  }
  version = Vexor::Tools::FixJsonDataToString(&*doc, "version", platform::Application::version);
}

platform::Routine Engine::WipeDownloads(std::string folder, std::string appVersion) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    platform::PlayerPrefs::SetString(kBundleVersionKey, appVersion);
    co_return;
  }
  std::vector<fs::path> files;
  std::vector<fs::path> dirs;
  try {
    Vexor::Tools::GetDir(folder, files, dirs);
  } catch (const fs::filesystem_error& e) {
    Debug::LogError(std::string("【清除本地文件】cannot list the folder: ") + e.what());
  }
  const size_t total = files.size();
  size_t taken = 0;
  size_t done = 0;
  std::vector<fs::path> pending;
  while (done < total) {
    while (pending.size() < kWipeFilesPerFrame && taken < total) {
      const fs::path& file = files[taken++];
      std::error_code rm;
      fs::remove(file, rm);
      // A file that stays would hold the boot screen for good; it is
      // reported and counted so that the start goes on.
      std::error_code probe;
      if (rm && fs::exists(fs::symlink_status(file, probe))) {
        Debug::LogError("【清除本地文件】cannot delete " + file.string() + ": " + rm.message());
        ++done;
        continue;
      }
      pending.push_back(file);
    }
    for (size_t i = pending.size(); i-- > 0;) {
      std::error_code ex;
      if (!fs::exists(fs::symlink_status(pending[i], ex))) {
        ++done;
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
        const float percent = Vexor::Tools::GetTwoFloatValue(static_cast<float>(done) * 100.0f / total);
        StartGameView::Instance()->SetTip(platform::Format("{0}{1}%", GetRealText(2), percent));
      }
    }
    if (done < total) co_await platform::NextFrame{};
  }
  std::vector<fs::path> subdirs;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code kind;
    if (it->is_directory(kind) && !it->is_symlink(kind)) subdirs.push_back(it->path());
  }
  if (ec) Debug::LogError("【清除本地文件】cannot list " + folder + ": " + ec.message());
  for (const fs::path& dir : subdirs) {
    std::error_code rm;
    fs::remove_all(dir, rm);
    if (rm) Debug::LogError("【清除本地文件】cannot delete " + dir.string() + ": " + rm.message());
  }
  co_await platform::NextFrame{};
  platform::PlayerPrefs::SetString(kBundleVersionKey, appVersion);
}

platform::Routine Engine::RequestRunApp() {
  auto req = platform::WebRequest::PostForm(
      DebugConsts::LoginUrl() + "/firstRunApp",
      {{"deviceid", platform::SystemInfo::deviceUniqueIdentifier()}, {"channelId", ChannelId()}});
  req->Send();
  co_await WaitWithStallTimer(req, kReportStallSeconds);
  const bool failed = Vexor::Tools::OrbisNetError(req.get()) || !req->isDone() || req->downloadProgress() < 1.0f;
  req->Abort();
  req->Dispose();
  if (failed) {
    Debug::LogWarning("RequestRunApp Fail");
    co_return;
  }
  co_await platform::NextFrame{};
  Debug::LogWarning("RequestRunApp Success");
}
