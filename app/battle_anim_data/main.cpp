// battle_anim_data: the battle-animation data side without the preview.
// Reads the weapons of a project folder (the export split, or the whole
// files with --whole), lists them, and writes the three-file export of one.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/core/Parse.h"
#include "platform/storage/ProjectFolder.h"
#include "tools/battle_anim/BattleAniData.h"
#include "tools/battle_anim/ExportData.h"

using namespace Vexor::BattleAniEditor;

namespace {

constexpr const char* kUsage =
    "usage: battle_anim_data --project <dir> [--whole] [--export <weapon id>]\n"
    "       battle_anim_data --help\n"
    "\n"
    "  --project <dir>  the project folder the data folders are relative to\n"
    "                   (Assets/Data/battleaniexport/..., Assets/Data/battleanidata/)\n"
    "  --whole          read the whole-weapon files instead of the export split\n"
    "  --export <id>    write the three export files of the weapon with that id\n"
    "                   (into folders that must exist)\n"
    "\n"
    "Lists each weapon read: id, name, cut-scenes, events. Files that are not\n"
    "valid JSON are reported and left out. Exit status: 0 done, 1 the data could\n"
    "not be read or written, 2 bad command line.\n";

struct Options {
  std::string project;
  bool whole = false;
  // Empty means list only; any integer, 0 included, asks for an export.
  std::optional<int32_t> exportId;
};

// Returns the exit status so that main can report and leave in one statement. The usage text
// follows the reason here, while Fail prints the reason alone.
int BadCommandLine(const std::string& why) {
  std::fprintf(stderr, "battle_anim_data: %s\n%s", why.c_str(), kUsage);
  return 2;
}

int Fail(const std::string& why) {
  std::fprintf(stderr, "battle_anim_data: %s\n", why.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Takes the argument after the current one and moves i onto it, so the loop does not read it
    // again as an option. With --export at i = 3 it returns argv[4] and the loop goes on at 5. It
    // does not look at the text: in "--project --whole" the folder is "--whole".
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--project") {
      auto v = value();
      if (!v || v->empty()) return BadCommandLine("--project needs a folder");
      o.project = *v;
    } else if (arg == "--whole") {
      o.whole = true;
    } else if (arg == "--export") {
      auto v = value();
      // A missing value and one that is not an integer, such as x1, both end as an empty optional
      // and share one message.
      std::optional<int32_t> id = v ? platform::ParseInt32(*v) : std::nullopt;
      if (!id) return BadCommandLine("--export needs a weapon id (an integer)");
      o.exportId = id;
    } else {
      return BadCommandLine("unknown option '" + std::string(arg) + "'");
    }
  }
  if (o.project.empty()) return BadCommandLine("no --project given");

  std::error_code ec;
  // With ec the check does not throw; a path that is a file or can't be examined also ends here.
  if (!std::filesystem::is_directory(o.project, ec)) return Fail("project folder '" + o.project + "' does not exist");
  const platform::ProjectFolder project(o.project);

  auto weapons = o.whole ? BattleAniWeaponData::ReadDataOld(project) : BattleAniWeaponData::ReadData(project);
  if (!weapons) return Fail("cannot read the weapons: " + weapons.error().message());

  // Points into *weapons, which owns the weapon and lives until main returns.
  const BattleAniWeaponData* chosen = nullptr;
  for (const auto& w : *weapons) {
    size_t events = 0;
    // An empty cut-scene slot adds no events, yet it still counts in the cut-scenes column through
    // aniDatas.size().
    for (const auto& a : w->aniDatas) events += a ? a->events.size() : 0;
    std::printf("%d\t%s\t%zu cut-scenes\t%zu events\n", w->id, w->name.c_str(), w->aniDatas.size(), events);
    // If two weapons carry the same id, the first one read is exported.
    if (o.exportId && w->id == *o.exportId && chosen == nullptr) chosen = w.get();
  }
  if (!o.exportId) return 0;
  if (chosen == nullptr) return Fail("no weapon with the id " + std::to_string(*o.exportId) + " was read");
  // The listing is already printed at this point, so a failed export still leaves it on stdout;
  // the "exported" line appears only after ExportWeapon succeeded.
  if (platform::Status s = ExportWeapon(project, *chosen); !s) return Fail(s.error().message());
  std::printf("exported weapon %d\n", chosen->id);
  return 0;
}
