#pragma once
// The preview's host for tests: a fresh world, frames of 0.1 s, the stage
// kit with the scene "B01" open, the Lua configuration maps filled, and a
// player component on its own object. `Play` takes the seventeen arguments
// from one struct of defaults so that a case names only what it changes.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/GlobalState.h"
#include "platform/core/LogCapture.h"
#include "platform/core/PlayerLoop.h"
#include "tools/battle_anim/PlayBattleAni.h"
#include "tools/battle_anim/PlayBattleAni_testing.h"
#include "tools/battle_anim/testing/StageKit.h"

namespace Vexor::BattleAniEditor::testing {

struct PlayArgs {
  bool reversedPlay = false;
  std::string zdScene;
  int32_t zdSceneID = 3;
  bool isPause = false;
  const BattleAniData* supply = nullptr;
  SuppyType suppyType = SuppyType::None;
  int32_t playHurtAniType = 0;
  int32_t playMissAniType = 0;
  bool isPlaySameLandLand = false;
  bool isPlayDeadAni = false;
  bool isOpenBgm = false;
  int32_t battleAniBgmType = 0;
  bool isOpenBalckUI = false;
  const BattleDialogData* dialog = nullptr;
  PlayBattleAni::SimulateAction simulate;
};

inline void Play(PlayBattleAni& player, const BattleAniData& data, const BattleAniWeaponData& weapon,
                 const PlayArgs& a = {}) {
  player.Play(&data, &weapon, a.reversedPlay, a.zdScene, a.zdSceneID, a.isPause, a.supply, a.suppyType,
              a.playHurtAniType, a.playMissAniType, a.isPlaySameLandLand, a.isPlayDeadAni, a.isOpenBgm,
              a.battleAniBgmType, a.isOpenBalckUI, a.dialog, a.simulate);
}

// A cut-scene with the header values given; events are added by the case.
inline std::shared_ptr<BattleAniData> CutScene(int32_t atkType = 1, int32_t atkResult = 1, bool isMeAtk = true,
                                               float totallTime = 3, int32_t id = 11) {
  auto data = std::make_shared<BattleAniData>();
  data->name = "kit cut-scene";
  data->id = id;
  data->atk_type = atkType;
  data->atk_result = atkResult;
  data->isMeAtk = isMeAtk;
  data->totallTime = totallTime;
  return data;
}

template <class E>
std::shared_ptr<E> AddEvent(BattleAniData& data, float startTime) {
  auto e = std::dynamic_pointer_cast<E>(BaseEvent::NewEvent(Value(E::kType), startTime));
  data.events.push_back(e);
  return e;
}

inline std::shared_ptr<MechaAniEvent> AddClip(BattleAniData& data, std::string clip, float startTime,
                                              int32_t mechaType = 2) {
  auto e = AddEvent<MechaAniEvent>(data, startTime);
  e->clipName = std::move(clip);
  e->mechaType = mechaType;
  return e;
}

class PreviewTest : public ::testing::Test {
 protected:
  using Access = PlayBattleAniTestAccess;

  void SetUp() override {
    platform::GlobalState::Reset();
    driver = std::make_unique<platform::FixedStepDriver>(0.1);
    kit = std::make_unique<StageKit>();
    kit->LoadScene("B01");
    host = platform::GameObject::Create("BattleAniEditor");
    player = host->AddComponent<PlayBattleAni>();
    player->scene_cfg_dic = kit->ConfigMap(StageKit::kSceneConfigs);
  }
  void TearDown() override {
    kit.reset();
    driver.reset();
    platform::GlobalState::Reset();
  }

  // Frames until the player is idle again; false when it never ends.
  [[nodiscard]] bool RunToEnd(int maxFrames = 1000) {
    return driver->RunUntil([this] { return !player->startPlayState(); }, maxFrames);
  }

  std::unique_ptr<platform::FixedStepDriver> driver;
  std::unique_ptr<StageKit> kit;
  platform::GameObject* host = nullptr;
  PlayBattleAni* player = nullptr;
  platform::LogCapture log;
};

}  // namespace Vexor::BattleAniEditor::testing
