// client: the headless player. Builds the first scene (the start component
// below its parent, "UIRoot" with "Container_Load", the main camera and the
// UI camera) and runs the player loop in real time at the target frame rate.
//
//   client [--settings <file>] [--root <dir>] [--persistent <dir>] [--streaming <dir>]
//          [--app-version <x.y.z>] [--edition <app type>] [--frames <n>] [--seconds <s>]
//          [--until-enter]
//
// --root puts all engine folders below one directory (default: ./client-data);
// --persistent and --streaming then replace those two. Without --settings the
// file "client-settings.json" beside the executable is read when it exists.
// --edition stores the edition on the device before the start, as the
// in-house builds' edition switch does (1 is the in-house edition, whose
// configuration comes from the LAN host over http).
// --until-enter ends the run once Lua's "Main.Enter" has been called; with a
// frame or time limit as well, reaching the limit first is a failure.
//
// Every log line goes to standard output; the command line's own errors go
// to standard error.
//
// Exit status: 0 clean run, 1 the run failed (bad settings, the limit came
// before "Main.Enter"), 2 bad command line.

#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "app/client/FirstScene.h"
#include "boot/ClientServices.h"
#include "lua_host/Facade.h"
#include "lua_host/GameManager.h"
#include "platform/core/Application.h"
#include "platform/core/Log.h"
#include "platform/core/Parse.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Time.h"
#include "platform/storage/PlayerPrefs.h"
#include "settings/GameDefine.h"
#include "settings/Settings.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: client [--settings <file>] [--root <dir>] [--persistent <dir>] [--streaming <dir>]\n"
    "              [--app-version <x.y.z>] [--edition <app type>] [--frames <n>] [--seconds <s>]\n"
    "              [--until-enter]\n";

struct Options {
  std::optional<std::string> settings;
  std::string root = "client-data";
  std::optional<std::string> persistent;
  std::optional<std::string> streaming;
  std::optional<std::string> appVersion;
  std::optional<int32_t> edition;
  std::optional<long long> frames;
  std::optional<double> seconds;
  bool untilEnter = false;
};

int UsageError(const std::string& message) {
  std::cerr << "client: " << message << "\n" << kUsage;
  return 2;
}

bool MainEntered() {
  auto* gm = AppFacade::Instance()->GetManager<Corvane::GameManager>(ManagerName::Game);
  return gm != nullptr && gm->initialize;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    if (a == "--until-enter") {
      o.untilEnter = true;
    } else if (a == "--help" || a == "-h") {
      std::cout << kUsage;
      return 0;
    } else if (!value(v)) {
      return UsageError(a.starts_with("--") ? a + " needs a value" : "unknown argument " + a);
    } else if (a == "--settings") {
      o.settings = v;
    } else if (a == "--root") {
      o.root = v;
    } else if (a == "--persistent") {
      o.persistent = v;
    } else if (a == "--streaming") {
      o.streaming = v;
    } else if (a == "--app-version") {
      o.appVersion = v;
    } else if (a == "--edition") {
      auto n = platform::ParseInt32(v);
      if (!n || *n <= 0) return UsageError("--edition needs a positive whole number");
      o.edition = *n;
    } else if (a == "--frames") {
      auto n = platform::ParseInt64(v);
      if (!n || *n <= 0) return UsageError("--frames needs a positive whole number");
      o.frames = *n;
    } else if (a == "--seconds") {
      auto s = platform::ParseDouble(v);
      if (!s || !(*s > 0)) return UsageError("--seconds needs a positive number");
      o.seconds = *s;
    } else {
      return UsageError("unknown option " + a);
    }
  }

  std::string settingsFile;
  if (o.settings) {
    settingsFile = *o.settings;
  } else {
    std::error_code ec;
    const fs::path beside = fs::path(argv[0]).parent_path() / "client-settings.json";
    if (fs::is_regular_file(beside, ec)) settingsFile = beside.string();
  }
  if (!settingsFile.empty()) {
    if (auto r = BuildSettings::Load(settingsFile); !r) {
      std::cerr << "client: " << r.error() << "\n";
      return 1;
    }
  }

  std::error_code ec;
  platform::Application::UseFolders(fs::absolute(o.root, ec).string());
  if (o.persistent) platform::Application::persistentDataPath = fs::absolute(*o.persistent, ec).string();
  if (o.streaming) platform::Application::streamingAssetsPath = fs::absolute(*o.streaming, ec).string();
  if (o.appVersion) platform::Application::version = *o.appVersion;
  platform::PlayerPrefs::Reload();
  if (o.edition) platform::PlayerPrefs::SetString(GameDefine::PrefsLanguageKey, std::to_string(*o.edition));

  // The player's whole log is one stream, in the order it was written.
  platform::LogSink::SetConsoleStdoutOnly(true);
  InstallClientServices();
  if (!client_app::BuildFirstScene()) return 1;

  long long frame = 0;
  const double start = platform::Time::realtimeSinceStartup();
  bool limitHit = false;
  platform::PlayerLoop::RunRealtime([&] {
    if (platform::Application::quitRequested) return false;
    if (o.untilEnter && MainEntered()) return false;
    if ((o.frames && frame >= *o.frames) ||
        (o.seconds && platform::Time::realtimeSinceStartup() - start >= *o.seconds)) {
      limitHit = true;
      return false;
    }
    ++frame;
    return true;
  });

  const bool entered = MainEntered();
  platform::PlayerLoop::Reset();
  if (o.untilEnter && !entered) {
    std::cerr << "client: stopped after " << frame << " frames before \"Main.Enter\" was called"
              << (limitHit ? " (limit reached)" : "") << "\n";
    return 1;
  }
  std::cout << "client: clean exit after " << frame << " frames\n";
  return 0;
}
