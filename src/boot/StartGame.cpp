// Engine's start chain: StartGame and the steps it runs after the server
// configuration, up to the Lua start. ReadConfig lives in ReadConfig.cpp.

#include <memory>
#include <string>

#include "boot/ChainSteps.h"
#include "boot/Engine.h"
#include "boot/ServerCfg.h"
#include "boot/SetLanguageView.h"
#include "boot/StallTimer.h"
#include "boot/StartGameView.h"
#include "framework/Tools.h"
#include "lua_host/Facade.h"
#include "lua_host/SDK.h"
#include "platform/core/GlobalState.h"
#include "platform/core/SystemInfo.h"
#include "platform/core/Text.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/web/WebRequest.h"
#include "settings/Debug.h"
#include "settings/DebugConsts.h"
#include "settings/GameDefine.h"

namespace {

constexpr double kReportStallSeconds = 5.0;

std::string ChannelId() { return SDK::Instance ? SDK::Instance->GetChannel() : std::string("1010"); }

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

ChainSteps& TheChainSteps() {
  static ChainSteps steps;
  return steps;
}

namespace {
// The steps later components provided are forgotten.
[[maybe_unused]] const bool kChainStepsResetRegistered =
    platform::GlobalState::Register("Engine chain steps", [] { TheChainSteps() = ChainSteps{}; });
}  // namespace

void Engine::SetPackageDownloadStep(StepAdder adder) { TheChainSteps().packageDownload = std::move(adder); }
void Engine::SetHotUpdateStep(StepAdder adder) { TheChainSteps().hotUpdate = std::move(adder); }
void Engine::SetInputHandlerStep(std::function<void(platform::GameObject&)> adder) {
  TheChainSteps().inputHandler = std::move(adder);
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

platform::Routine Engine::RequestRunApp() {
  // The login address comes from the server's configuration: http(s) only.
  auto req = platform::WebRequest::PostForm(
      DebugConsts::LoginUrl() + "/firstRunApp",
      {{"deviceid", platform::SystemInfo::deviceUniqueIdentifier()}, {"channelId", ChannelId()}},
      platform::WebRequest::Origin::Outside);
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

platform::Routine Engine::CheckDownloadPkg() {
  Debug::Log("CheckDownloadPkg");
  if (!GameDefine::IsDownloadPackage()) co_return;
  StartGameView::Instance()->SetTip(GetRealText(2));
  co_await platform::WaitForSeconds{0.2};
  const std::string local = platform::PlayerPrefs::GetString("packageVersion", "");
  const std::string server = ServerCfg::packageVersion;
  Debug::Log("localPkgVersion = " + platform::LogSafe(local) + "   serverpkgVersion = " + platform::LogSafe(server));
  if (local == server) co_return;
  co_await RunProvidedStep(TheChainSteps().packageDownload, *this, "The whole-package download");
}

platform::Routine Engine::CheckUpdate() {
  if (!DebugConsts::HotFix || ServerCfg::hotFix != "1") co_return;
  StartGameView::Instance()->SetTip(GetRealText(2));
  co_await platform::WaitForSeconds{0.2};
  co_await RunProvidedStep(TheChainSteps().hotUpdate, *this, "The hot update");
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
  if (TheChainSteps().inputHandler) TheChainSteps().inputHandler(*gameObject());
  AppFacade::Instance()->StartUp();
}
