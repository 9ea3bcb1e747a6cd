#pragma once
// The preview's headless host: what a developer tool does around `Play`,
// without a window. It builds the stage kit for one weapon (its templates
// under the weapon's paths, with every clip, effect and sound the cut-scene
// names), fills the Lua configuration maps, calls `Play` and steps frames of
// game time until "PlayEnd", recording the playback's timeline.

#include <string>
#include <vector>

#include "tools/battle_anim/BattleAniData.h"

namespace Vexor::BattleAniEditor::testing {

struct HeadlessOptions {
  double frameSeconds = 0.1;
  double maxSeconds = 120;  // a playback still running then is a failure
  int32_t playHurtAniType = 0;
  int32_t playMissAniType = 0;
  bool isPlayDeadAni = true;
  bool isOpenBgm = true;
  int32_t battleAniBgmType = 0;
  bool isOpenBalckUI = true;
};

struct HeadlessResult {
  bool ended = false;  // "PlayEnd" was reached
  std::string error;   // why it did not start or end; empty when it ended
  // "<game seconds since Play, two decimals>\t<line>" for every warning and
  // error line from the call of Play to its end, in order; after each frame's
  // lines, what else it changed: "music|sound|voice <call>" for the calls on
  // the player's audio sources and "effect <name> on <parent>" for each
  // effect instance that appeared.
  std::vector<std::string> timeline;
};

// Runs in a fresh world and leaves a fresh world behind (GlobalState::Reset
// before and after).
HeadlessResult PlayHeadless(const BattleAniWeaponData& weapon, const BattleAniData& cutScene,
                            const HeadlessOptions& options = {});

}  // namespace Vexor::BattleAniEditor::testing
