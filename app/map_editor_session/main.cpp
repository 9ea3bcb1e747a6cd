// map_editor_session: the map editor run headless on a script of clicks and typed
// fields (src/tools/map_editor/window/EditorScript.h), as a level designer
// would work its window. The project's template files stand as empty
// objects named after them: headless, nothing shows a model.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "platform/assets/EditorAssets.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/PlayerLoop.h"
#include "tools/map_editor/MapEditorEngine.h"
#include "tools/map_editor/window/EditorScript.h"
#include "tools/map_editor/window/MainWindowAsset.h"
#include "tools/map_editor/window/MapPreview.h"
#include "tools/map_editor/window/UIMain.h"

namespace {

constexpr const char* kUsage =
    "usage: map_editor_session --data <application data folder> --script <file>\n"
    "  --data    the editor's application data folder (the project's \"Assets\")\n"
    "  --script  the session: one action a line (click, type, choose, toggle, slide, open, rename,\n"
    "            duplicate, delete, cell, ground, part, scroll, frames, expect-tip)\n";

int Usage(const std::string& problem) {
  if (!problem.empty()) std::fprintf(stderr, "map_editor_session: %s\n", problem.c_str());
  std::fputs(kUsage, stderr);
  return 2;
}

int Fail(const std::string& what) {
  std::fprintf(stderr, "map_editor_session: %s\n", what.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string data, script;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if ((arg == "--data" || arg == "--script") && i + 1 < argc) {
      (arg == "--data" ? data : script) = argv[++i];
      continue;
    }
    return Usage("unknown or incomplete option " + std::string(arg));
  }
  if (data.empty() || script.empty()) return Usage("--data and --script are needed");
  std::ifstream in(script, std::ios::binary);
  if (!in) return Fail("cannot read the script " + script);
  std::stringstream text;
  text << in.rdbuf();

  namespace fs = std::filesystem;
  using namespace Vexor::MapEditor;
  platform::Application::dataPath = data;
  // Project paths ("Assets/...") are answered only below the project, and
  // only for files that exist.
  const fs::path project = fs::path(data).parent_path();
  std::map<std::string, std::shared_ptr<platform::GameObject>, std::less<>> templates;
  platform::EditorAssets::SetSource([&](std::string_view path) -> platform::Object* {
    if (path.rfind("Assets/", 0) != 0 || path.find("..") != std::string_view::npos) return nullptr;
    if (auto it = templates.find(path); it != templates.end()) return it->second.get();
    std::error_code ec;
    if (!fs::is_regular_file(project / fs::path(std::string(path)), ec)) return nullptr;
    auto tpl = platform::GameObject::CreateDetached(fs::path(std::string(path)).stem().string());
    return templates.emplace(std::string(path), std::move(tpl)).first->second.get();
  });
  ShipMapEditorWindowAssets();
  InstallMapEditorWindow();
  InstallMapPreview();

  platform::FixedStepDriver driver(1.0 / 60.0);
  auto* engine = platform::GameObject::Create("MapEditor")->AddComponent<MapEditorEngine>();
  driver.Step();
  if (!engine->startError().empty()) return Fail(engine->startError());
  UIMain* window = UIMain::Instance();
  if (window == nullptr) return Fail("the editor window did not open");
  const platform::Status s = RunEditorScript(*window, text.str(), [&driver] { driver.Step(); });
  if (!s) return Fail(s.error().message());
  return 0;
}
