// Link stand-ins until the staging lands; removed when it does.
#include "tools/battle_anim/PlayBattleAni.h"
namespace Vexor::BattleAniEditor {
void PlayBattleAni::SetNodeZW() {}
platform::Vector3 PlayBattleAni::GetBattleZWPos(int32_t, bool) const { return {}; }
}
