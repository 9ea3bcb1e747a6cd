// battle_anim_preview: plays one cut-scene of a weapon file headless on the
// preview's fixture stage and prints its timeline, one line per log line of
// the playback with the game time since Play.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Files.h"
#include "platform/core/Log.h"
#include "platform/core/Parse.h"
#include "tools/battle_anim/BattleAniData.h"
#include "tools/battle_anim/testing/PreviewHost.h"

using namespace Vexor::BattleAniEditor;

namespace {

constexpr const char* kUsage =
    "usage: battle_anim_preview --weapon <file> [--cutscene <id>] [--frame <seconds>]\n"
    "       battle_anim_preview --help\n"
    "\n"
    "  --weapon <file>     a whole-weapon JSON file\n"
    "  --cutscene <id>     the cut-scene to play (default: the weapon's first)\n"
    "  --frame <seconds>   the length of one frame of game time (default 0.1)\n"
    "\n"
    "Plays the cut-scene on a fixture stage until it ends and prints its\n"
    "timeline: \"<seconds>\\t<line>\" for every warning and error line. Exit\n"
    "status: 0 played to its end, 1 the file or the playback failed, 2 bad\n"
    "command line.\n";

int BadCommandLine(const std::string& why) {
  std::fprintf(stderr, "battle_anim_preview: %s\n%s", why.c_str(), kUsage);
  return 2;
}

int Fail(const std::string& why) {
  std::fprintf(stderr, "battle_anim_preview: %s\n", why.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string weaponFile;
  std::optional<int32_t> cutSceneId;
  // frameSeconds keeps its default unless --frame is given.
  testing::HeadlessOptions options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // Steps i onto the next argument and returns it, so the loop's own ++i then passes over it. At
    // the end of the command line it returns nothing and leaves i alone, which each caller reports
    // as a missing value.
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) return std::nullopt;
      return std::string(argv[++i]);
    };
    if (arg == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    } else if (arg == "--weapon") {
      auto v = value();
      if (!v || v->empty()) return BadCommandLine("--weapon needs a file");
      weaponFile = *v;
    } else if (arg == "--cutscene") {
      auto v = value();
      // A value that does not parse leaves cutSceneId empty, which further down would mean the
      // first cut-scene; the check right after keeps a typo from playing the wrong one.
      cutSceneId = v ? platform::ParseInt32(*v) : std::nullopt;
      if (!cutSceneId) return BadCommandLine("--cutscene needs a cut-scene id (an integer)");
    } else if (arg == "--frame") {
      auto v = value();
      const std::optional<double> frame = v ? platform::ParseDouble(*v) : std::nullopt;
      // Written as a negated range so that NaN is refused too: both comparisons with NaN are
      // false, while "below 0.001 or above 1" would let it through. The ends 0.001 and 1 are
      // accepted.
      if (!frame || !(*frame >= 0.001 && *frame <= 1)) return BadCommandLine("--frame needs seconds from 0.001 to 1");
      options.frameSeconds = *frame;
    } else {
      return BadCommandLine("unknown option '" + std::string(arg) + "'");
    }
  }
  if (weaponFile.empty()) return BadCommandLine("no --weapon given");

  // The timeline is the output; the engine's own console echo would repeat it.
  platform::LogSink::SetConsoleOutput(false);
  // A weapon file is a few hundred kilobytes; anything near this is not one.
  constexpr std::size_t kMaxWeaponFileBytes = 64u << 20;
  // The limit comes to 64 * 1,048,576 = 67,108,864 bytes.
  auto text = platform::ReadWholeFile(weaponFile, kMaxWeaponFileBytes);
  if (!text) return Fail(text.error().message());
  auto weapon = BattleAniWeaponData::Deserialize(*text);
  if (weapon == nullptr) return Fail("'" + weaponFile + "' is not a weapon file");
  const BattleAniData* chosen = nullptr;
  for (const auto& a : weapon->aniDatas) {
    // Without --cutscene the first cut-scene that is present is taken; with it, the first whose id
    // matches. Empty slots are passed over in both cases.
    if (a != nullptr && (!cutSceneId || a->id == *cutSceneId)) {
      chosen = a.get();
      break;
    }
  }
  if (chosen == nullptr)
    return Fail(cutSceneId ? "the weapon has no cut-scene " + std::to_string(*cutSceneId)
                           : "the weapon has no cut-scene");

  const testing::HeadlessResult result = testing::PlayHeadless(*weapon, *chosen, options);
  // Printed even when the playback did not reach its end, so the lines up to the failure can still
  // be read.
  for (const std::string& line : result.timeline) std::printf("%s\n", line.c_str());
  // Puts the timeline out before Fail writes to stderr, so the two come in order when both go to
  // the same place.
  std::fflush(stdout);
  if (!result.ended) return Fail(result.error);
  return 0;
}
