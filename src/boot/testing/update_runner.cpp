// A client process that runs only the hot update, for the test that kills it
// part-way: the engine folders below --root, the server configuration's
// resource address and version from the command line, "Engine" holding the
// local version, and the player's "yes" given as soon as the update asks.
// Logs to standard output; exit status 0 once the update's callback ran, 1
// when --seconds of game time passed first, 2 for a bad command line.
//
//   update_runner --root <dir> --resource-url <url> --version <x.y.z> --local-version <x.y.z> [--seconds <s>]

#include <chrono>
#include <iostream>
#include <string>
#include <thread>

#include "boot/ClientUpdate.h"
#include "boot/Engine.h"
#include "boot/ServerCfg.h"
#include "boot/UpdateSteps.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/PlayerLoop.h"
#include "platform/core/Time.h"
#include "platform/storage/PlayerPrefs.h"

namespace {

platform::Routine RunUpdate(Engine* engine, bool* done) {
  co_await engine->CheckUpdate();
  *done = true;
}

}  // namespace

int main(int argc, char** argv) {
  std::string root, url, version, local;
  double seconds = 120;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string a = argv[i], v = argv[i + 1];
    if (a == "--root")
      root = v;
    else if (a == "--resource-url")
      url = v;
    else if (a == "--version")
      version = v;
    else if (a == "--local-version")
      local = v;
    else if (a == "--seconds")
      seconds = std::stod(v);
    else
      return 2;
  }
  if (root.empty() || url.empty() || version.empty() || local.empty()) return 2;

  platform::LogSink::SetConsoleStdoutOnly(true);
  platform::Application::UseFolders(root);
  platform::PlayerPrefs::Reload();
  ServerCfg::resourceUrl = url;
  ServerCfg::version = version;
  ServerCfg::hotFix.assign(1, '1');  // (assigning the literal trips a false -Wrestrict of GCC 12)
  Engine::set_runChainOnStart(false);
  Engine* engine = platform::GameObject::Create("Engine")->AddComponent<Engine>();
  engine->version = local;
  InstallUpdateSteps();

  bool done = false;
  bool answered = false;
  engine->StartCoroutine(RunUpdate(engine, &done));
  platform::FixedStepDriver driver(1.0 / 60);
  while (!done && platform::Time::time() < seconds) {
    driver.Step();
    ClientUpdate* update = ClientUpdate::Instance();
    if (!answered && update && update->needUpdateSize > 0) {
      answered = true;
      update->OnUpdateOk("");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  std::cout << (done ? "update_runner: done" : "update_runner: out of time") << std::endl;
  return done ? 0 : 1;
}
