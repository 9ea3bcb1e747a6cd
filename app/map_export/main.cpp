// map_export: the grid files of a map project, without the editor's window.
// It starts the editor's engine on the project's application data folder the
// way the editor does (the map config script, the map files, the template
// folders) and runs the export the window's export command runs, writing
// the server and the client grid file together.
//
//   map_export --data <application data folder> [--map <name>]
//
// With --map it writes only that map's client layout, "map_<name>.json"
// beside the map files. Exit status 0 written, 1 the project cannot be read
// or written (one line on standard error says what), 2 a bad command line.

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/PlayerLoop.h"
#include "tools/map_editor/MapEditorEngine.h"

namespace {

constexpr const char* kUsage =
    "usage: map_export --data <application data folder> [--map <name>]\n"
    "  --data  the editor's application data folder (the project's \"Assets\"); the maps are read\n"
    "          from <data>/../Assets/Data/mapdata/ and the grid files written to its server/ and\n"
    "          client/ folders, which must exist\n"
    "  --map   write only this map's client layout, map_<name>.json beside the map files\n";

int Usage(const std::string& problem) {
  if (!problem.empty()) std::fprintf(stderr, "map_export: %s\n", problem.c_str());
  std::fputs(kUsage, stderr);
  return 2;
}

int Fail(const std::string& what) {
  std::fprintf(stderr, "map_export: %s\n", what.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string data, map;
  bool mapGiven = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if ((arg == "--data" || arg == "--map") && i + 1 < argc) {
      (arg == "--data" ? data : map) = argv[++i];
      mapGiven = mapGiven || arg == "--map";
      continue;
    }
    if (arg == "--data" || arg == "--map") return Usage(std::string(arg) + " needs a value");
    return Usage("unknown option " + std::string(arg));
  }
  if (data.empty()) return Usage("--data is missing");

  platform::Application::dataPath = data;
  platform::Application::isEditor = true;
  int status = 0;
  {
    auto* engine = platform::GameObject::Create("map_export")->AddComponent<Vexor::MapEditor::MapEditorEngine>();
    const platform::Status init = engine->Init();
    if (!init) {
      status = Fail(init.error().message());
    } else {
      for (const auto& skipped : engine->skippedFiles())
        std::fprintf(stderr, "map_export: skipped %s: %s\n", skipped.path.c_str(), skipped.reason.c_str());
      if (mapGiven) {
        const auto one = engine->GetMapData(map);
        if (one == nullptr) {
          status = Fail("no map named \"" + map + "\"");
        } else if (const platform::Status s = engine->ExportClientMapData(*one); !s) {
          status = Fail(s.error().message());
        } else {
          std::printf("wrote the client layout of \"%s\"\n", map.c_str());
        }
      } else if (const platform::Status s = engine->ExportGridFiles(); !s) {
        status = Fail(s.error().message());
      } else {
        std::printf("%zu maps\nwrote %s\nwrote %s\n", engine->mapDatas.size(), engine->exportFilePath.c_str(),
                    engine->exportClientFilePath.c_str());
      }
    }
  }
  platform::PlayerLoop::Reset();
  return status;
}
