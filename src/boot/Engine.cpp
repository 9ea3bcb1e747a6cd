/*
 * Brings the game up: it registers the engine object, sets up the services the boot needs and then
 * starts the StartGame routine. Awake makes the instance, the SDK message entry and the log filter
 * available, and Start runs Init unless the chain was switched off. Messages from the SDK arrive
 * as JSON text in MsgFromSDK, which checks them and hands them to the SDK's callback object. The
 * rest are small helpers for boot texts, version comparison and screen shape.
 */
#include "boot/Engine.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "assets/MassLoader.h"
#include "boot/LanguageContrl.h"
#include "framework/Tools.h"
#include "lua_host/SDK.h"
#include "platform/core/Application.h"
#include "platform/core/Messages.h"
#include "platform/core/Screen.h"
#include "platform/core/Text.h"
#include "platform/crash/CrashReport.h"
#include "platform/json/Json.h"
#include "platform/toolkit/UICamera.h"
#include "settings/Debug.h"
#include "settings/EngineHost.h"
#include "settings/GameConsts.h"
#include "settings/GameDefine.h"
#include "settings/LogUtils.h"
#include "settings/Settings.h"

using namespace com::engine::massload;

namespace {

// The position is the identifier: GetRealText counts from 1, so 13 gives "加载失败是否重试？". Add new
// texts at the end and raise the size with them; inserting one would shift the number of each text
// after it.
constexpr std::array<std::string_view, 15> kBootTexts = {"获取服务器配置...",
                                                         "正在检查内容",
                                                         "进入游戏",
                                                         "加载游戏资源（不耗流量）",
                                                         "进入游戏中，请等待...",
                                                         "正在下载",
                                                         "初始化客户端...",
                                                         "正在退出游戏!",
                                                         "开始更新",
                                                         "已取消更新!",
                                                         "更新完成",
                                                         "网络异常是否重试？",
                                                         "加载失败是否重试？",
                                                         "正在下载资源包",
                                                         "正在解压资源包"};

// The crash-report service's application id: ten hexadecimal digits handed
// out by the service, so a setting of the installation.
constexpr TextSetting kCrashAppIdKey{"crashReportAppId", ""};

}  // namespace

// Relaxed order is enough because the flag stands alone: no other data is published through it.
bool Engine::IS_DEBUG() { return LogSwitch::IS_DEBUG.load(std::memory_order_relaxed); }
void Engine::set_IS_DEBUG(bool on) { LogSwitch::IS_DEBUG.store(on, std::memory_order_relaxed); }

// Numbers outside 1 to 15 give an empty string instead of reading past the table.
std::string Engine::GetRealText(int index) {
  if (index < 1 || index > static_cast<int>(kBootTexts.size())) return {};
  return LanguageContrl::Instance()->GetRealText(kBootTexts[static_cast<size_t>(index - 1)]);
}

void Engine::ReportMark(const std::string&) {}
void Engine::ReportMarkAndMsg(const std::string&, const std::string&) {}

// Forgets the instance and arms the chain again, so the next Engine to start runs Init.
void Engine::ResetToStart() {
  runChainOnStart_ = true;
  instance_ = nullptr;
}

void Engine::Awake() {
  instance_ = this;
  platform::Messages::Register<Engine>("MsgFromSDK", &Engine::MsgFromSDK);
  EngineHost::Register(gameObject());
  // The filter looks the instance up on each call instead of capturing this, so after the engine
  // is gone it returns no filter rather than reading a destroyed object.
  LogUtils::SetFilterSource([]() -> std::optional<std::string> {
    Engine* e = instance();
    return e ? e->LogTagFilter : std::nullopt;
  });
}

void Engine::Start() {
  if (runChainOnStart_) Init();
}

void Engine::OnDestroy() {
  // A newer Engine may already have taken the place in its Awake; the late end of an old one must
  // not clear it.
  if (instance_.get() == this) instance_ = nullptr;
}

// Adds the suffix only when encryption is on and the name lacks it, so passing a result in again
// changes nothing.
std::string Engine::GetReadTxtFileName(const std::string& fileName) {
  if (GameDefine::IsAssetsEncryption && !fileName.ends_with(GameConsts::DEC_TXT_END)) {
    return fileName + std::string(GameConsts::DEC_TXT_END);
  }
  return fileName;
}

// True only when the inner version is strictly higher. Parts are compared as numbers from the left
// and the first difference decides: 1.9.0 against 1.10.0 is true, since 10 > 9, where a text
// comparison would say otherwise. Equal versions, an empty one, or one without exactly three parts
// give false.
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
    // Empty parts are kept, so "1.0." counts as three parts and "1.0" as two. The parts are views
    // into the caller's strings and must not outlive them.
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

// Uses the long side over the short one, so rotating the screen changes nothing: 2160 x 1080 gives
// 2.0 and is true, 1920 x 1080 gives about 1.78 and is false. A size of zero returns false before
// the division.
bool Engine::isLiuHaiScreen() {
  const int longSide = std::max(platform::Screen::width, platform::Screen::height);
  const int shortSide = std::min(platform::Screen::width, platform::Screen::height);
  if (shortSide <= 0) return false;
  return static_cast<double>(longSide) / shortSide >= 1.98;
}

void Engine::Exit() {
  if (SDK::Instance) SDK::Instance->OnExit();
}

void Engine::QuitApplication() { platform::Application::Quit(); }

// The order matters: crash reporting is on before the SDK, the texts and the loader are set up,
// and StartGame comes last because it builds on them. UIRoot may be absent and is then skipped. It
// and the effect pool are kept across scene loads.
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
    // For this mark, data is read as plain text and may be absent, which gives an empty string.
    // For other marks a missing data drops the message, and the value is passed on as JSON text:
    // {"mark":"X","data":{"a":1}} delivers {"a":1}.
    data = Vexor::Tools::FixJsonDataToString(&*doc, "data", "");
  } else {
    auto it = doc->find("data");
    if (it == doc->end()) {
      Debug::LogWarning("Engine MsgFromSDK " + platform::LogSafe(mark) + ": no data; dropped");
      return;
    }
    data = platform::ToJson(*it);
  }
  Debug::Log("Engine MsgFromSDK 222:" + platform::LogSafe(mark));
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
