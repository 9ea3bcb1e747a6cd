// client: the headless player. Builds the first scene (the start component
// below its parent, "UIRoot" with "Container_Load", the main camera and the
// UI camera) and runs the player loop in real time at the target frame rate.
// The options, their defaults and the exit status: Options.cpp, or
// `client --help`.
//
// Before the start, the run needs a settings file with a usable
// "credentialKey" and a streaming-assets folder holding the client's OS
// folder: without them the start could only retry for ever, so each is one
// error on standard error and exit status 1, and the first two (and an
// input script given with --input) are checked before any folder is made.

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/client/FirstScene.h"
#include "app/client/Options.h"
#include "boot/ClientServices.h"
#include "boot/StartGameView.h"
#include "engine_utils/LocalVarManager.h"
#include "lua_host/Facade.h"
#include "lua_host/GameManager.h"
#include "platform/core/Application.h"
#include "platform/core/Files.h"
#include "platform/core/Input.h"
#include "platform/core/Log.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "settings/GameConsts.h"
#include "settings/GameDefine.h"
#include "settings/Settings.h"

namespace fs = std::filesystem;

namespace {

int UsageError(const std::string& message) {
  std::cerr << "client: " << message << "\n" << client_app::UsageText();
  return 2;
}

int Failure(const std::string& message) {
  std::cerr << "client: " << message << "\n";
  return 1;
}

bool IsFolder(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// Presses "yes" on the boot screen's questions that the updates ask.
void AcceptUpdateQuestions() {
  StartGameView* view = StartGameView::Instance();
  auto shown = [](const platform::Ref<platform::Transform>& part) {
    return part && part->gameObject()->activeInHierarchy();
  };
  if (shown(view->updateTipTr) && view->updateOk) view->updateOk->Click();
  if (shown(view->windowTipTr) && view->windowTipOk) view->windowTipOk->Click();
}

bool MainEntered() {
  auto* gm = AppFacade::Instance()->GetManager<Corvane::GameManager>(ManagerName::Game);
  return gm != nullptr && gm->initialize;
}

}  // namespace

int main(int argc, char** argv) {
  const client_app::ParsedOptions parsed = client_app::ParseOptions(argc, argv);
  if (!parsed.error.empty()) return UsageError(parsed.error);
  const client_app::Options& o = parsed.options;
  if (o.help) {
    std::cout << client_app::HelpText();
    return 0;
  }

  std::string settingsFile;
  if (o.settings) {
    settingsFile = *o.settings;
  } else {
    std::error_code ec;
    const fs::path beside = fs::path(argv[0]).parent_path() / "client-settings.json";
    if (!fs::is_regular_file(beside, ec)) {
      return Failure("no settings file: give --settings <file>, or put one at " + beside.string() +
                     " (see client --help; scripts/demo writes one for the demo's servers)");
    }
    settingsFile = beside.string();
  }
  if (auto r = BuildSettings::Load(settingsFile); !r) return Failure(r.error().message());
  if (std::string problem = com::engine::LocalVarManager::CredentialKeyProblem(); !problem.empty()) {
    return Failure(settingsFile + ": " + problem +
                   "; it keys the remembered login password and must be 32 hexadecimal digits");
  }
  std::vector<platform::TimedInput> inputScript;
  if (o.input) {
    platform::Result<std::string> text = platform::ReadWholeFile(*o.input);
    if (!text) return Failure("the input script " + *o.input + " cannot be read: " + text.error().message());
    platform::Result<std::vector<platform::TimedInput>> script = platform::ParseInputScript(*text);
    if (!script) return Failure(*o.input + ": " + script.error().message());
    inputScript = std::move(*script);
  }

  std::error_code ec;
  const fs::path root = fs::absolute(o.root, ec);
  // Looked for before UseFolders, which makes the default one (empty) where
  // this names it.
  const fs::path streaming = o.streaming ? fs::absolute(*o.streaming, ec) : root / "data" / "StreamingAssets";
  if (!IsFolder(streaming)) {
    return Failure("the streaming assets folder " + streaming.string() +
                   " does not exist: give --streaming <dir> (a build packs the demo game's into"
                   " <build>/demo/streaming)");
  }

  platform::Application::UseFolders(root.string());
  if (o.persistent) platform::Application::persistentDataPath = fs::absolute(*o.persistent, ec).string();
  platform::Application::streamingAssetsPath = streaming.string();
  if (o.appVersion) platform::Application::version = *o.appVersion;
  if (!IsFolder(GameConsts::StreamingAssetsUrl())) {
    return Failure("the streaming assets folder " + streaming.string() + " holds no " + GameConsts::GetOS() +
                   "/, where the client's bundles are");
  }
  platform::PlayerPrefs::Reload();
  if (o.edition) platform::PlayerPrefs::SetString(GameDefine::PrefsLanguageKey, std::to_string(*o.edition));

  // The player's whole log is one stream, in the order it was written.
  platform::LogSink::SetConsoleStdoutOnly(true);
  InstallClientServices();
  if (!client_app::BuildFirstScene()) return 1;
  if (!inputScript.empty()) platform::Input::Play(std::move(inputScript));

  long long frame = 0;
  const double start = platform::Time::realtimeSinceStartup();
  bool limitHit = false;
  platform::PlayerLoop::RunRealtime([&] {
    if (platform::Application::quitRequested) return false;
    if (o.untilEnter && MainEntered()) return false;
    if (o.acceptUpdates) AcceptUpdateQuestions();
    if ((o.frames && frame >= *o.frames) ||
        (o.seconds && platform::Time::realtimeSinceStartup() - start >= *o.seconds)) {
      limitHit = true;
      return false;
    }
    ++frame;
    return true;
  });

  const bool entered = MainEntered();
  const bool quit = platform::Application::quitRequested;
  platform::PlayerLoop::Reset();
  if (o.untilEnter && !entered) {
    std::cerr << "client: stopped after " << frame << " frames before \"Main.Enter\" was called"
              << (limitHit ? " (limit reached)" : "") << "\n";
    return 1;
  }
  if (o.untilQuit && !quit) {
    std::cerr << "client: stopped after " << frame << " frames before the game asked to quit"
              << (limitHit ? " (limit reached)" : "") << "\n";
    return 1;
  }
  std::cout << "client: clean exit after " << frame << " frames\n";
  return 0;
}
