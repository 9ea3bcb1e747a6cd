// The whole preview headless: the fixture weapon's cut-scene staged,
// prepared and played to "PlayEnd", its recorded timeline held to the
// golden file in testdata/preview.

#include "tools/battle_anim/testing/PreviewHost.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Files.h"
#include "tools/battle_anim/BattleAniData.h"
#include "tools/battle_anim/BattleAniEvents.h"

namespace Vexor::BattleAniEditor::testing {
namespace {

// Returns null when the file cannot be read, so both tests assert on the pointer before they use
// it. Each call parses the file again, and no test sees another's changes.
std::shared_ptr<BattleAniWeaponData> FixtureWeapon() {
  auto text = platform::ReadWholeFile(std::string(TESTDATA_DIR) + "/preview/weapon_7001.json");
  if (!text) return nullptr;
  return BattleAniWeaponData::Deserialize(*text);
}

// A missing golden file gives an empty list. The comparison then still fails, because the test has
// already asserted that the recorded timeline is not empty.
std::vector<std::string> GoldenLines() {
  auto text = platform::ReadWholeFile(std::string(TESTDATA_DIR) + "/preview/timeline.txt");
  std::vector<std::string> lines;
  if (!text) return lines;
  std::istringstream in(*text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(PreviewHost, TheFixtureCutScenePlaysToItsEndAsTheGoldenTimeline) {
  auto weapon = FixtureWeapon();
  ASSERT_NE(weapon, nullptr);
  ASSERT_FALSE(weapon->aniDatas.empty());
  const HeadlessResult result = PlayHeadless(*weapon, *weapon->aniDatas[0]);
  EXPECT_TRUE(result.ended) << result.error;
  ASSERT_FALSE(result.timeline.empty());
  // Cuts the time stamp off the last line, so "3.00\tPlayEnd" is compared as "\tPlayEnd".
  EXPECT_EQ(result.timeline.back().substr(result.timeline.back().find('\t')), "\tPlayEnd");
  EXPECT_EQ(result.timeline, GoldenLines());
}

TEST(PreviewHost, APlayThatStopsIsReportedNotPlayed) {
  auto weapon = FixtureWeapon();
  ASSERT_NE(weapon, nullptr);
  // The bad event goes into a copy, which leaves the weapon's own cut-scene as it was loaded.
  auto cut = weapon->aniDatas[0]->Clone();
  auto result_event = std::dynamic_pointer_cast<OtherEvent>(BaseEvent::NewEvent(999, 1.0f));
  result_event->oType = 2;
  result_event->arg = "soon";
  cut->events.push_back(result_event);
  const HeadlessResult result = PlayHeadless(*weapon, *cut);
  EXPECT_FALSE(result.ended);
  // PlayHeadless sets only fixed texts of its own, so this wording can reach the result only
  // through the PlayBattleAniError it catches.
  EXPECT_NE(result.error.find("\"soon\" is not a number"), std::string::npos) << result.error;
}

}  // namespace
}  // namespace Vexor::BattleAniEditor::testing
